// Stand-ins for the network layer's Winsock start-up until it is built (weak: the network
// layer's own definitions replace them). POSIX sockets need no start-up.
#include "app/NetEntry.h"

__attribute__((weak)) bool InitWinsock() { return true; }
__attribute__((weak)) void ShutdownWinsock() {}
