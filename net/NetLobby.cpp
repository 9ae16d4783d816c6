/*
 * Runs the lobby on two global sessions, with NetRole choosing which one a step drives.
 * InitUdpClient or InitUdpServer sets the role and opens its session; NetSessionStep then advances
 * it and ends it when its step reports false. To join, ChooseHost stores the address and starts
 * the wait, SendJoinRequest asks that host, and NetJoinFailed tells whether to give up.
 */
#include "net/NetLobby.h"

#include "app/Settings.h"
#include "app/Timer.h"
#include "net/SysLog.h"

NetSession NetServer;
NetSession NetClient;
int NetRole = 0;
void (*NetHostListHook)(const std::vector<HostRecord>& hosts) = nullptr;
int NetGamePort = GamePort;

namespace {
Timer JoinTimer;
Timer BroadcastTimer;
bool BroadcastDue = true;
// The client's broadcasts are sent four times a second rather than every frame: hosts answer
// each one, and the list needs no more.
constexpr double BroadcastInterval = 0.25;
}  // namespace

bool InitWinsock() {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
    NetLog.Line("Error init winsock : ");
    return false;
  }
  return true;
}

void ShutdownWinsock() { WSACleanup(); }

bool InitUdpClient() {
  Settings s;
  s.LoadOrCreate();
  NetRole = 0;
  bool ok = NetClient.OpenClient(s.Player1Name, NetGamePort);
  if (!ok) NetLog.Line("Error init udp client");
  NetClient.EnableBroadcast(true);
  BroadcastDue = true;
  return ok;
}

bool InitUdpServer() {
  // Both roles use NetGamePort, so an open client is ended before the host binds it.
  if (NetClient.State != 0) NetClient.EndClientSession();
  NetRole = 1;
  Settings s;
  s.LoadOrCreate();
  if (!NetServer.OpenServer(nullptr, NetGamePort, s.Player1Name)) {
    NetLog.Line(std::string("Error init udp server ") + s.Player1Name);
    return false;
  }
  return true;
}

void ChooseHost(const sockaddr_in& host) {
  NetClient.ChosenHost = host;
  // A refusal left from an earlier host would make NetJoinFailed give up on this one at once.
  NetClient.Refused = 0;
  JoinTimer.Restart();
}

int SendJoinRequest() {
  // Each call before the connection sends the request again, which makes up for a lost datagram.
  // JoinTimer is not restarted, so repeats do not lengthen the wait.
  if (NetClient.ChosenHost.sin_family == AF_INET && !NetClient.Connected) {
    JoinRequest r = NetSession::MakeJoinRequest();
    NetClient.SendTo(RM_JOIN, &r, sizeof r, NetClient.ChosenHost);
  }
  NetClient.ClientSession();
  return 1;
}

bool NetJoinFailed() {
  // Tested first, or an established connection would count as failed once the five seconds had
  // passed.
  if (NetClient.Connected) return false;
  return NetClient.Refused || NetClient.ChosenHost.sin_family != AF_INET ||
         JoinTimer.GetElapsed() > JoinTimeoutSeconds;
}

bool NetSessionStep() {
  if (NetRole == 1) {
    if (NetServer.ServerSession()) return true;
    NetLog.Piece("ServerSession() return false. -> ");
    NetServer.EndServerSession();
    NetLog.Line(std::string("Server ") + NetServer.FirstName + " session closed.");
    return false;
  }
  if (NetRole == 0) {
    if (NetClient.Socket == INVALID_SOCKET) return false;  // not open: nothing to step
    // BroadcastDue lets a newly opened client broadcast on its first step instead of waiting out
    // the interval.
    if (BroadcastDue || BroadcastTimer.GetElapsed() >= BroadcastInterval) {
      NetClient.SendHostName();
      BroadcastTimer.Restart();
      BroadcastDue = false;
    }
    if (NetClient.ClientSession()) {
      RefreshHostList();
      return true;
    }
    NetLog.Piece("ClientSession() return false. -> ");
    NetClient.EndClientSession();
    NetLog.Line(std::string("Client ") + NetClient.FirstName + " session closed.");
    return false;
  }
  return true;
}

void RefreshHostList() {
  if (NetHostListHook) NetHostListHook(NetClient.HostList);
}

void EndServer() { NetServer.EndServerSession(); }
void EndClient() { NetClient.EndClientSession(); }
