// The lobby protocol on real UDP sockets over loopback (unicast only: the client's broadcast
// target is pointed at one host at a time). Broadcast runs in NetNamespaceTest.
#include <gtest/gtest.h>

#include <unistd.h>

#include "app/Globals.h"
#include "app/Settings.h"
#include "net/NetLobby.h"
#include "net/SysLog.h"
#include "tests/net/NetTestSupport.h"

namespace {
// The bytes are copied out rather than read through a cast pointer, so the offset needs no
// alignment. The value is taken in this machine's byte order.
int32_t IntAt(const uint8_t* p, int offset) {
  int32_t v;
  std::memcpy(&v, p + offset, 4);
  return v;
}

// The hook is a plain function without arguments, so the count is shared by all sessions in the
// process. SetUp zeroes it for each Lobby test.
int joinedCount = 0;
void CountJoin() { ++joinedCount; }

// A plain UDP socket on a loopback address, for sending what a well-behaved peer would not.
struct RawPeer {
  SOCKET s = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  // Port 0 lets the system pick a free port. getsockname then writes the real one back into
  // address, so address can be used as a target or as ChosenHost.
  explicit RawPeer(const char* dotted, int port = 0) {
    address = LoopbackAddress(dotted, port);
    EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t size = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
  }
  ~RawPeer() { closesocket(s); }
  void Send(const void* bytes, size_t n, const sockaddr_in& to) {
    ::sendto(s, bytes, n, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }
  // The whole datagram buffer goes out however short the payload is, so these messages pass the
  // receiver's size check and reach the checks behind it. Use Send for wrong sizes.
  void SendMessage(uint16_t id, const void* payload, int length, const sockaddr_in& to) {
    Datagram d;
    d.Set(id, payload, length);
    Send(d.Bytes, sizeof d.Bytes, to);
  }
};

// Each side of the lobby keeps its own settings file, as two machines would.
class Lobby : public ::testing::Test {
 protected:
  std::string clientDir, hostDir;
  // UseTempStartDirectory leaves StartDirectory at the folder it made, so each profile lands in
  // the folder created just before it. The log moves along too: after SetUp both sides log into
  // the client's folder.
  void SetUp() override {
    hostDir = UseTempStartDirectory();
    WriteProfileSettings("Hana", 4, 1, 2);
    clientDir = UseTempStartDirectory();
    WriteProfileSettings("Cleo", 2, 5, 3);
    joinedCount = 0;
    NetJoinedHook = CountJoin;
  }
  void TearDown() override { NetJoinedHook = nullptr; }
  // Both sides run in one process and share StartDirectory, so this must precede any step that
  // loads or saves settings for one side. It does not move the log.
  void In(const std::string& dir) { std::snprintf(StartDirectory, sizeof StartDirectory, "%s", dir.c_str()); }
  // OwnInfo gets the sample's fixed values, not Hana's profile; these are what the client's
  // settings are compared with after a join.
  void OpenHost(NetSession& host, const char* dotted, const char* name) {
    ASSERT_TRUE(host.OpenServer(dotted, 0, name));
    host.OwnInfo = SampleHostInfo(name);
  }
  // Hosts are opened with port 0, so the port has to be read back from the socket; only the IP
  // comes from SecondAddress.
  sockaddr_in AddressOf(const NetSession& host) {
    char text[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &host.SecondAddress.sin_addr, text, sizeof text);
    return LoopbackAddress(text, BoundPort(host));
  }
  void OpenClient(NetSession& client) {
    In(clientDir);
    ASSERT_TRUE(client.OpenClient("Cleo", 0));
    ASSERT_TRUE(client.EnableBroadcast(true));
    // A client's port is taken by its first send, as a real client's first broadcast does.
    client.FirstAddress = LoopbackAddress("127.0.0.1", 9);
    ASSERT_TRUE(client.SendHostName());
  }
  // The client's "broadcast" reaches one host; both step until the answer is in.
  void Discover(NetSession& client, NetSession& host) {
    client.FirstAddress = AddressOf(host);
    size_t before = client.HostList.size();
    ASSERT_TRUE(client.SendHostName());
    // Each round ends in clientDir, which the callers rely on. The wait looks at SecondAddress and
    // not at the length of HostList, because a repeated answer adds no row. Discovering the same
    // host twice in a row could return without a step, since PollUntil tests the condition first.
    PollUntil([&] { In(hostDir); host.ServerSession(); In(clientDir); client.ClientSession(); },
              [&] { return !host.HostList.empty() && client.SecondAddress.sin_port == AddressOf(host).sin_port; });
    (void)before;
  }
};
}  // namespace

TEST(NetWire, DatagramAndLobbyRecordsAreLaidOutByteForByte) {
  Datagram d;
  HostInfo h = SampleHostInfo("Hana");
  d.Set(RM_HOST_NAME, &h, sizeof h);
  // The id takes the first two bytes, low byte first, so 2 is stored as 2, 0.
  EXPECT_EQ(d.Bytes[0], 2);
  EXPECT_EQ(d.Bytes[1], 0);
  const uint8_t* p = d.Payload();
  EXPECT_STREQ(reinterpret_cast<const char*>(p), "Hana");
  // Pairs of payload offset and expected value. The name fills bytes 0 to 51, ten integers follow
  // from 52 to 91, and the five entries of PictureOrder from 92 to 111.
  const int32_t expected[][2] = {{52, 3}, {56, 7}, {60, 2}, {64, 6}, {68, 0}, {72, 1}, {76, -1}, {80, 2},
                                 {84, 2}, {88, 11}, {92, 4}, {96, 2}, {100, 6}, {104, 1}, {108, 5}};
  for (const auto& e : expected) EXPECT_EQ(IntAt(p, e[0]), e[1]) << "offset " << e[0];
  for (int i = 112; i < 128; ++i) EXPECT_EQ(p[i], 0) << "bytes past the description are zero";

  char chat[200] = "hello";
  d.Set(RM_CHAT, chat, sizeof chat);  // a payload never runs past the datagram
  EXPECT_EQ(d.Id(), RM_CHAT);
  EXPECT_EQ(d.Bytes[0], 66);

  NetSession s;
  sockaddr_in a{};
  s.SetClientAddress(nullptr, GamePort, &a);
  EXPECT_STREQ(s.FirstName, "GameClient1");
  const uint8_t* port = reinterpret_cast<const uint8_t*>(&a.sin_port);
  // The port is in network order, high byte first: 0x41, 0x30 is 0x4130, or 16688.
  EXPECT_EQ(port[0], 0x41);
  EXPECT_EQ(port[1], 0x30);
  EXPECT_EQ(a.sin_addr.s_addr, htonl(INADDR_BROADCAST));
  s.SetClientAddress("", GamePort, &a);
  EXPECT_STREQ(s.FirstName, "") << "only a null name becomes GameClient1";

  in_addr out{};
  // The broadcast address has the same bits as INADDR_NONE, which inet_addr returns on failure, so
  // success has to be reported apart from the value.
  EXPECT_TRUE(NetSession::ParseDottedAddress("255.255.255.255", &out));
  EXPECT_EQ(out.s_addr, htonl(INADDR_BROADCAST));
  EXPECT_TRUE(NetSession::ParseDottedAddress("10.1.2.3", &out));
  EXPECT_FALSE(NetSession::ParseDottedAddress("not an address", &out));

  UseTempStartDirectory();
  // The profile must be on disk before MakeJoinRequest, which takes its values from the current
  // start directory.
  WriteProfileSettings(std::string(80, 'n').c_str(), 6, 12, 4);
  JoinRequest r = NetSession::MakeJoinRequest();
  EXPECT_EQ(std::strlen(r.Name), 51u) << "the name is cut to 51 characters and a zero";
  EXPECT_EQ(r.Picture, 6);
  EXPECT_EQ(r.Raketka, 12);
  EXPECT_EQ(r.Rang, 4);
}

// The order of the steps matters. The client lists both hosts before it joins one, so the other
// has a row to drop, and the second client lists the first host while that is still free, so the
// later busy answer has a row to remove.
TEST_F(Lobby, HostsAreListedOnceInOrderAndAJoinCopiesTheAgreedMatchToBothSides) {
  NetSession hostA, hostB, client, other;
  OpenHost(hostA, "127.0.0.1", "Hana");
  OpenHost(hostB, "127.0.0.2", "Bert");
  OpenClient(client);
  OpenClient(other);

  Discover(client, hostA);
  Discover(client, hostB);
  Discover(client, hostA);  // repeated answers add no row
  ASSERT_EQ(client.HostList.size(), 2u);
  EXPECT_STREQ(client.HostList[0].Info.Name, "Hana");
  EXPECT_STREQ(client.HostList[1].Info.Name, "Bert");
  Discover(other, hostA);
  ASSERT_EQ(other.HostList.size(), 1u);

  // The choice has to be set before the request goes out, because a join answer is accepted only
  // from ChosenHost.
  client.ChosenHost = AddressOf(hostA);
  JoinRequest request = NetSession::MakeJoinRequest();
  ASSERT_TRUE(client.SendTo(RM_JOIN, &request, sizeof request, client.ChosenHost));
  PollUntil([&] { In(hostDir); hostA.ServerSession(); In(clientDir); client.ClientSession(); },
            [&] { return client.Connected == 1; });
  ASSERT_EQ(hostA.Busy, 1);
  ASSERT_EQ(client.Connected, 1);
  EXPECT_EQ(joinedCount, 2) << "both sides tell the interface";
  EXPECT_TRUE(client.HostList.empty());
  EXPECT_STREQ(client.SecondName, "Hana");
  EXPECT_STREQ(hostA.FirstName, "Cleo");

  In(clientDir);
  Settings c;
  c.Load();
  EXPECT_STREQ(c.Player2Name, "Hana");
  // Portrait in the host's description is one higher than the saved index: 3 becomes 2.
  EXPECT_EQ(c.OpponentIndex, 2);
  EXPECT_EQ(c.Player2Raketka, 7);
  EXPECT_EQ(c.Player2Rang, 2);
  EXPECT_EQ(c.GameSelection, 6);
  EXPECT_EQ(c.NetScenerySigns[0], 0);
  EXPECT_EQ(c.NetScenerySigns[1], 1);
  EXPECT_EQ(c.NetScenerySigns[2], -1);
  EXPECT_EQ(c.NetFirstServer, 2);
  EXPECT_EQ(c.NetSets, 2);
  EXPECT_EQ(c.NetPoints, 11);
  // First and last entry of the sample's order 4, 2, 6, 1, 5.
  EXPECT_EQ(c.PictureOrder[0], 4);
  EXPECT_EQ(c.PictureOrder[4], 5);
  In(hostDir);
  Settings h;
  h.Load();
  EXPECT_STREQ(h.Player2Name, "Cleo");
  // Picture in a join request is saved as it is, unlike Portrait: Cleo's 2 stays 2.
  EXPECT_EQ(h.OpponentIndex, 2);
  EXPECT_EQ(h.Player2Raketka, 5);
  EXPECT_EQ(h.Player2Rang, 3);

  // The other host was told the client went elsewhere and drops it.
  EXPECT_TRUE(PollUntil([&] { hostB.ServerSession(); }, [&] { return hostB.HostList.empty(); }));
  // The taken host answers later broadcasts with "busy", and the other client drops it.
  In(clientDir);
  other.FirstAddress = AddressOf(hostA);
  other.SendHostName();
  EXPECT_TRUE(PollUntil([&] { In(hostDir); hostA.ServerSession(); In(clientDir); other.ClientSession(); },
                        [&] { return other.HostList.empty(); }));
  // A join request from somebody else is refused rather than left unanswered; the joined
  // client's repeated request is answered again.
  other.ChosenHost = AddressOf(hostA);
  // This is the very record the joined client sent, so only the sender's address tells the two
  // requests apart.
  other.SendTo(RM_JOIN, &request, sizeof request, other.ChosenHost);
  EXPECT_TRUE(PollUntil([&] { In(hostDir); hostA.ServerSession(); In(clientDir); other.ClientSession(); },
                        [&] { return other.Refused == 1; }));
  EXPECT_EQ(other.Connected, 0);
}

TEST_F(Lobby, HostileAndStrayDatagramsAreDroppedWithALogLine) {
  NetSession host, client;
  OpenHost(host, "127.0.0.1", "Hana");
  OpenClient(client);
  RawPeer rogue("127.0.0.5");
  sockaddr_in hostAddress = AddressOf(host);
  sockaddr_in clientAddress = LoopbackAddress("127.0.0.1", BoundPort(client));

  // Wrong sizes.
  uint8_t junk[140] = {2, 0};
  // One byte short of a full datagram of 130. The buffer starts with a valid id, so the size alone
  // is wrong.
  rogue.Send(junk, 129, hostAddress);
  rogue.Send(junk, 140, hostAddress);
  // A join request whose portrait indexes nothing.
  JoinRequest bad{};
  std::memset(bad.Name, 'x', sizeof bad.Name);  // no terminator either
  bad.Picture = 99;
  rogue.SendMessage(RM_JOIN, &bad, sizeof bad, hostAddress);
  // The join request was sent last from the same socket, so once its log line appears the two
  // datagrams of wrong size have been handled as well.
  PollUntil([&] { In(hostDir); host.ServerSession(); },
            [&] { return NetLogText().find("Dropped a join request from 127.0.0.5") != std::string::npos; });
  std::string log = NetLogText();
  EXPECT_NE(log.find("Dropped a datagram of 129 bytes from 127.0.0.5"), std::string::npos);
  EXPECT_NE(log.find("Dropped a datagram of 140 bytes from 127.0.0.5"), std::string::npos);
  EXPECT_NE(log.find("portrait out of range"), std::string::npos);
  EXPECT_EQ(host.Busy, 0);

  // Host descriptions: out of range is not listed; a name without its terminator is cut.
  HostInfo h = SampleHostInfo("x");
  // Each bad description starts again from a valid sample and breaks one field, so the log line
  // shows which check dropped it.
  h.Court = 40;
  rogue.SendMessage(RM_HOST_NAME, &h, sizeof h, clientAddress);
  h = SampleHostInfo("x");
  // The order becomes 4, 4, 6, 1, 5; a repeated entry cannot belong to a permutation.
  h.PictureOrder[1] = h.PictureOrder[0];
  rogue.SendMessage(RM_HOST_NAME, &h, sizeof h, clientAddress);
  h = SampleHostInfo("x");
  std::memset(h.Name, 'r', sizeof h.Name);
  rogue.SendMessage(RM_HOST_NAME, &h, sizeof h, clientAddress);
  In(clientDir);
  // The acceptable description was sent last. When it is listed, both bad ones have been handled,
  // and a list of one row shows that neither got in.
  PollUntil([&] { client.ClientSession(); }, [&] { return !client.HostList.empty(); });
  ASSERT_EQ(client.HostList.size(), 1u);
  EXPECT_EQ(std::strlen(client.HostList[0].Info.Name), 51u);
  log = NetLogText();
  EXPECT_NE(log.find("court out of range"), std::string::npos);
  EXPECT_NE(log.find("picture order is not part of a permutation"), std::string::npos);

  // A join answer from a host the player did not choose does not join.
  client.ChosenHost = hostAddress;
  rogue.SendMessage(RM_JOIN, nullptr, 0, clientAddress);
  // Waiting for Connected to stay 0 would end at once, so the log line is the sign that the answer
  // was really read.
  PollUntil([&] { client.ClientSession(); },
            [&] { return NetLogText().find("Dropped a join answer from 127.0.0.5") != std::string::npos; });
  EXPECT_EQ(client.Connected, 0);
  EXPECT_EQ(joinedCount, 0);
}

// The answer has no payload and the client has no row for this host, so the join completes while
// the settings stay as the profile left them.
TEST_F(Lobby, AJoinAnswerFromTheChosenHostJoinsEvenWhenItIsNotListedButCopiesNothing) {
  NetSession client;
  OpenClient(client);
  RawPeer host("127.0.0.6");
  In(clientDir);
  client.ChosenHost = host.address;
  host.SendMessage(RM_JOIN, nullptr, 0, LoopbackAddress("127.0.0.1", BoundPort(client)));
  EXPECT_TRUE(PollUntil([&] { client.ClientSession(); }, [&] { return client.Connected == 1; }));
  EXPECT_EQ(joinedCount, 1);
  EXPECT_EQ(client.SecondAddress.sin_addr.s_addr, host.address.sin_addr.s_addr);
  Settings s;
  s.Load();
  EXPECT_STREQ(s.Player2Name, "");
  EXPECT_EQ(s.NetSets, Settings().NetSets);
}

TEST_F(Lobby, AJoinGivesUpWhenTheChosenHostNeverAnswers) {
  In(clientDir);
  ASSERT_TRUE(InitUdpClient());
  NetClient.FirstAddress = LoopbackAddress("127.0.0.1", 9);  // never broadcast from here
  RawPeer silent("127.0.0.7");
  ChooseHost(silent.address);
  EXPECT_FALSE(NetJoinFailed());
  // The limit exceeds the join's own timeout, since PollUntil's default of 10 seconds might end
  // first. The test therefore lasts about as long as a real failed join.
  EXPECT_TRUE(PollUntil([] { SendJoinRequest(); }, [] { return NetJoinFailed(); }, JoinTimeoutSeconds + 10));
  EXPECT_EQ(NetClient.Connected, 0);
  // The join requests did arrive where they were sent.
  Datagram d;
  // MSG_DONTWAIT makes a missing request fail the check with -1 instead of blocking the test.
  EXPECT_EQ(::recv(silent.s, d.Bytes, sizeof d.Bytes, MSG_DONTWAIT), DatagramSize);
  EXPECT_EQ(d.Id(), RM_JOIN);
  // NetClient is a global that outlives the test, so its session is ended here.
  EndClient();
}

TEST_F(Lobby, ABusyPortKeepsTheHostFromStartingAndAFailedStepEndsTheSession) {
  // Bound to the wildcard address, the socket holds its port on every local address, and
  // NetGamePort is then pointed at that port.
  RawPeer squatter("0.0.0.0");
  NetGamePort = ntohs(squatter.address.sin_port);
  In(clientDir);
  EXPECT_FALSE(InitUdpServer());
  EXPECT_NE(NetLogText().find("Error init udp server Cleo"), std::string::npos);
  EXPECT_EQ(NetServer.Connected, 0);

  // The client opens although the port is still held, because it does not bind the game port.
  ASSERT_TRUE(InitUdpClient());
  NetClient.FirstAddress = LoopbackAddress("127.0.0.1", 9);  // never broadcast from here
  ::close(NetClient.Socket);  // the socket dies under the session
  // select fails on the closed descriptor. The step must then log both lines, return false and
  // mark the socket invalid.
  EXPECT_FALSE(NetSessionStep());
  EXPECT_NE(NetLogText().find("Error : select failed\nClientSession() return false. -> Client  session closed.\n"),
            std::string::npos);
  EXPECT_EQ(NetClient.Socket, INVALID_SOCKET);
  // NetGamePort is global, so later tests need the normal port back.
  NetGamePort = GamePort;
}
