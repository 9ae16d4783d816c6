/*
 * Exercises the Winsock calls on the current platform through two independent tests. One pairs
 * startups with cleanups until the count runs out, and the other sends a datagram between two
 * loopback sockets and then uses a closed one.
 */
#include <gtest/gtest.h>

#include "platform/winsock/winsock.h"

TEST(Winsock, StartupIsCountedAndReportsTheVersionInUse) {
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
  ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  EXPECT_EQ(data.wVersion, MAKEWORD(1, 1));
  // A refused version adds nothing to the count, so it stays at 2 and the third cleanup fails.
  EXPECT_EQ(WSAStartup(MAKEWORD(1, 0), &data), WSAVERNOTSUPPORTED);
  EXPECT_EQ(WinsockStartupCount(), 2);
  EXPECT_EQ(WSACleanup(), 0);
  EXPECT_EQ(WSACleanup(), 0);
  EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

TEST(Winsock, DatagramsGoThroughALoopbackSocketAndClosedSocketsFail) {
  SOCKET a = socket(AF_INET, SOCK_DGRAM, 0), b = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_NE(a, INVALID_SOCKET);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = inet_addr("127.0.0.1");
  ASSERT_EQ(bind(b, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
  // The port was left zero, so bind picks a free one; getsockname writes it into the address that
  // sendto then uses.
  socklen_t size = sizeof to;
  getsockname(b, reinterpret_cast<sockaddr*>(&to), &size);
  ASSERT_EQ(sendto(a, "ping", 4, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 4);
  fd_set set;
  FD_ZERO(&set);
  FD_SET(b, &set);
  timeval wait{10, 0};
  ASSERT_EQ(select(b + 1, &set, nullptr, nullptr, &wait), 1);
  char buffer[8] = {};
  EXPECT_EQ(recvfrom(b, buffer, sizeof buffer, 0, nullptr, nullptr), 4);
  EXPECT_STREQ(buffer, "ping");
  EXPECT_EQ(closesocket(a), 0);
  EXPECT_EQ(closesocket(b), 0);
  EXPECT_EQ(sendto(a, "x", 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), SOCKET_ERROR);
}
