// Stand-ins for the network layer's Winsock start-up until it is built (left out of the build
// once net/ is built). POSIX sockets need no start-up.
#include "app/NetEntry.h"

__attribute__((weak)) bool InitWinsock() { return true; }
__attribute__((weak)) void ShutdownWinsock() {}
