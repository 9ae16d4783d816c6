/*
 * Gives the network tests private folders, known records and a way to wait on sockets.
 * UseTempStartDirectory points the global StartDirectory at a new folder and reopens the global
 * log there, so it has to run before WriteProfileSettings. NetLogText reads back whichever file
 * the log has open. PollUntil drives the sessions on the calling thread.
 */
#include "tests/net/NetTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/Globals.h"
#include "app/Settings.h"
#include "net/SysLog.h"

namespace {

std::string MakeTempFolder() {
  char pattern[] = "/tmp/net_test_XXXXXX";
  const char* dir = mkdtemp(pattern);
  return dir ? dir : "/tmp";
}

// The network log of this test program goes into its own folder: the test programs run side by
// side in one build folder, and each truncates a shared "syslog.log" when it starts.
void OpenNetLogIn(const std::string& folder) {
  NetLog.close();
  NetLog.Open((folder + "/syslog.log").c_str());
}

}  // namespace

std::string UseTempStartDirectory() {
  const std::string path = MakeTempFolder();
  std::snprintf(StartDirectory, sizeof StartDirectory, "%s", path.c_str());
  OpenNetLogIn(path);
  return path;
}

void UsePrivateNetLog() {
  // The static initialiser runs on the first call only; later calls leave the log where it is,
  // even if UseTempStartDirectory has moved it since.
  static const bool opened = (OpenNetLogIn(MakeTempFolder()), true);
  (void)opened;
}

void WriteProfileSettings(const char* name, int picture, int raketka, int rang) {
  Settings s;
  s.SetDefaults();
  CopyName(s.Player1Name, sizeof s.Player1Name, name);
  s.Player1Picture = picture;
  s.Player1Raketka = raketka;
  s.Player1Rang = rang;
  s.Save();
}

std::string NetLogText() {
  // Lines still in the stream's buffer would be missing from the file read below.
  NetLog.flush();
  std::ifstream in(NetLog.FileName.empty() ? "syslog.log" : NetLog.FileName);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int BoundPort(const NetSession& s) {
  sockaddr_in a{};
  socklen_t size = sizeof a;
  getsockname(s.Socket, reinterpret_cast<sockaddr*>(&a), &size);
  return ntohs(a.sin_port);
}

sockaddr_in LoopbackAddress(const char* dotted, int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, dotted, &a.sin_addr);
  return a;
}

bool PollUntil(const std::function<void()>& step, const std::function<bool()>& done, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    // The condition is tested before each step, so one already met runs no step. Nothing sleeps
    // between rounds.
    if (done()) return true;
    step();
  }
  // One last look, for a step that succeeded just as the time ran out.
  return done();
}

HostInfo SampleHostInfo(const char* name) {
  HostInfo h{};
  CopyName(h.Name, sizeof h.Name, name);
  h.Portrait = 3;
  h.Raketka = 7;
  h.Rang = 2;
  h.Court = 6;
  h.SceneryX = 0;
  h.SceneryZ = 1;
  h.SceneryEnd = -1;
  h.FirstServer = 2;
  h.Sets = 2;
  h.Points = 11;
  const int32_t order[5] = {4, 2, 6, 1, 5};
  std::memcpy(h.PictureOrder, order, sizeof order);
  return h;
}
