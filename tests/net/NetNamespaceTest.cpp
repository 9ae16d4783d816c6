// The lobby with real broadcast: two hosts and two clients, each in its own network
// namespace on a bridge that the test makes (nothing leaves those namespaces).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "app/Settings.h"
#include "net/NetLobby.h"
#include "tests/net/NetNamespace.h"
#include "tests/net/NetTestSupport.h"

namespace {
double Since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}
bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}
const HostRecord* Find(const char* name) {
  for (const HostRecord& r : NetClient.HostList)
    if (std::strcmp(r.Info.Name, name) == 0) return &r;
  return nullptr;
}

// A host steps its lobby until told to stop. Exit 0 when it ended as expected: the first
// host joined by Cleo, the second never joined and no longer listing her.
int Host(const char* name, bool expectJoin, const std::string& stopFile, const std::string& cleoIp) {
  WriteProfileSettings(name);
  if (!InitWinsock() || !InitUdpServer()) return 10;
  NetServer.OwnInfo = SampleHostInfo(name);
  bool listed = false;
  auto start = std::chrono::steady_clock::now();
  while (!Exists(stopFile) && Since(start) < 60) {
    NetSessionStep();
    listed = false;
    for (const HostRecord& r : NetServer.HostList) listed |= AddressText(r.Address).rfind(cleoIp + ":", 0) == 0;
  }
  if (expectJoin) {
    if (!NetServer.Busy) return 11;
    if (std::strcmp(NetServer.FirstName, "Cleo") != 0) return 12;
    Settings s;
    s.Load();
    return std::strcmp(s.Player2Name, "Cleo") == 0 ? 0 : 13;
  }
  if (NetServer.Busy) return 14;
  // Cleo's arrival and her leaving for the other host can come in one lobby step, so only the
  // end is checked here: she is no longer listed (the loopback lobby test sees each step).
  return listed ? 15 : 0;
}

// Cleo finds both hosts by broadcast and joins Hana.
int Cleo() {
  WriteProfileSettings("Cleo");
  if (!InitWinsock() || !InitUdpClient()) return 20;
  auto start = std::chrono::steady_clock::now();
  while ((!Find("Hana") || !Find("Bert")) && Since(start) < 30) NetSessionStep();
  if (!Find("Hana") || !Find("Bert")) return 21;
  ChooseHost(Find("Hana")->Address);
  while (!NetClient.Connected && !NetJoinFailed()) SendJoinRequest();
  if (!NetClient.Connected) return 22;
  Settings s;
  s.Load();
  if (std::strcmp(s.Player2Name, "Hana") != 0 || s.GameSelection != 6 || s.NetPoints != 11) return 23;
  return 0;
}

// Dora comes later: the taken host never shows in her list and refuses her join.
int Dora(const std::string& hanaIp) {
  WriteProfileSettings("Dora");
  if (!InitWinsock() || !InitUdpClient()) return 30;
  auto start = std::chrono::steady_clock::now();
  while (!Find("Bert") && Since(start) < 30) NetSessionStep();
  if (!Find("Bert")) return 31;
  for (int i = 0; i < 50; ++i) NetSessionStep();  // Hana has had time to answer
  if (Find("Hana")) return 32;
  ChooseHost(LoopbackAddress(hanaIp.c_str(), GamePort));
  while (!NetClient.Connected && !NetJoinFailed()) SendJoinRequest();
  if (NetClient.Connected || !NetClient.Refused) return 33;
  return 0;
}
}  // namespace

TEST(NetLan, HostsAreFoundByBroadcastJoinedAndATakenHostRefusesOthers) {
  TestLan lan(4);
  if (!lan.Ok()) GTEST_SKIP() << "network namespaces could not be made (" << lan.Why() << "); lobby broadcast not tested";
  std::string stop = ::testing::TempDir() + "net_lan_stop_" + std::to_string(getpid());
  std::remove(stop.c_str());
  pid_t hana = lan.Run(1, [&] { return Host("Hana", true, stop, lan.Ip(3)); });
  pid_t bert = lan.Run(2, [&] { return Host("Bert", false, stop, lan.Ip(3)); });
  EXPECT_EQ(TestLan::Wait(lan.Run(3, [] { return Cleo(); }), 60), 0) << "Cleo: 21 hosts not found, 22 join failed, 23 settings";
  EXPECT_EQ(TestLan::Wait(lan.Run(4, [&] { return Dora(lan.Ip(1)); }), 60), 0)
      << "Dora: 31 Bert not found, 32 the taken host listed, 33 join not refused";
  FILE* f = std::fopen(stop.c_str(), "w");
  if (f) std::fclose(f);
  EXPECT_EQ(TestLan::Wait(hana, 30), 0) << "Hana: 11 not joined, 12/13 wrong client";
  EXPECT_EQ(TestLan::Wait(bert, 30), 0) << "Bert: 14 joined, 15 Cleo still listed";
  std::remove(stop.c_str());
}
