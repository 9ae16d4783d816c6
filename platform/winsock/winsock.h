// The Winsock 2 subset the game's network code is written against, over POSIX sockets.
// Sockets, addresses, select, sendto and recvfrom are the POSIX calls themselves (their
// Winsock forms take the same arguments); what Winsock adds is declared here: the start-up
// and clean-up pair, the socket type with its invalid value, closesocket and the last error.
#pragma once
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/time.h>

#include "platform/win32/win32.h"

typedef int SOCKET;
#define INVALID_SOCKET (-1)
#define SOCKET_ERROR (-1)

#ifndef MAKEWORD
#define MAKEWORD(low, high) ((WORD)(((BYTE)(low)) | (((WORD)(BYTE)(high)) << 8)))
#endif

// Documented Winsock error values the game may see.
#define WSASYSNOTREADY 10091
#define WSAVERNOTSUPPORTED 10092
#define WSANOTINITIALISED 10093

typedef struct WSAData {
  WORD wVersion;      // the version the caller will use: the lower of the asked and 2.2
  WORD wHighVersion;  // 2.2
  char szDescription[257];
  char szSystemStatus[129];
} WSADATA;

// 0 on success, WSAVERNOTSUPPORTED for a version below 1.1 (nothing is started then).
// Start-ups are counted: every successful one needs its WSACleanup.
int WSAStartup(WORD version, WSADATA* data);
// 0, or SOCKET_ERROR (last error WSANOTINITIALISED) without a matching start-up.
int WSACleanup();
// The error of the last failed call on this thread (errno or a WSA value above).
int WSAGetLastError();
int closesocket(SOCKET s);
// Number of start-ups without their clean-up (tests and shutdown checks).
int WinsockStartupCount();

// An IPv4 socket address is 16 bytes in both worlds: family, port, address, eight zeros.
static_assert(sizeof(sockaddr_in) == 16, "IPv4 socket address layout");
