/*
 * Keeps a process-wide count of start-ups and a per-thread error slot over plain POSIX calls. A
 * clean-up that finds the count at zero fills the slot, and WSAGetLastError empties it before
 * falling back to errno.
 */
#include "platform/winsock/winsock.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
std::atomic<int> startups{0};
thread_local int lastWsaError = 0;  // a WSA value set by this layer, else errno is reported
}

int WSAStartup(WORD version, WSADATA* data) {
  int major = version & 0xFF, minor = (version >> 8) & 0xFF;
  if (major < 1 || (major == 1 && minor < 1)) return WSAVERNOTSUPPORTED;
  // The major number sits in the low byte: 0x0101 is kept as asked, while 0x0003 (3.0) becomes
  // 2.2.
  WORD use = (major > 2 || (major == 2 && minor >= 2)) ? MAKEWORD(2, 2) : version;
  if (data) {
    std::memset(data, 0, sizeof *data);
    data->wVersion = use;
    data->wHighVersion = MAKEWORD(2, 2);
    std::strcpy(data->szDescription, "POSIX sockets");
    std::strcpy(data->szSystemStatus, "Running");
  }
  ++startups;
  return 0;
}

int WSACleanup() {
  int n = startups.load();
  // A failed exchange reloads n, so racing clean-ups cannot take the count below zero.
  while (n > 0 && !startups.compare_exchange_weak(n, n - 1)) {
  }
  if (n <= 0) {
    lastWsaError = WSANOTINITIALISED;
    return SOCKET_ERROR;
  }
  return 0;
}

int WSAGetLastError() {
  if (lastWsaError) {
    int e = lastWsaError;
    lastWsaError = 0;
    return e;
  }
  return errno;
}

int closesocket(SOCKET s) { return ::close(s) == 0 ? 0 : SOCKET_ERROR; }

int WinsockStartupCount() { return startups.load(); }
