// The lobby's global operations on the two sessions: Winsock start-up for the program entry,
// opening the client or the host, one lobby step per frame, joining the chosen host and
// ending either session. All run on the main thread.
#pragma once
#include <vector>

#include "net/NetSession.h"

extern NetSession NetServer;
extern NetSession NetClient;
extern int NetRole;  // 1 host, 0 client

bool InitWinsock();
void ShutdownWinsock();
// Opens the client on the game port with the profile's name, broadcasting switched on.
bool InitUdpClient();
// Ends an open client, then binds the host to the game port. False (logged) when the port
// cannot be bound, e.g. because another program holds it.
bool InitUdpServer();
// The lobby's choice of host to join (a row of the client's host list); starts the wait.
void ChooseHost(const sockaddr_in& host);
// Sends the join request to the chosen host, then runs one client step. Returns 1.
int SendJoinRequest();
// True once the join cannot succeed: the chosen host answered that it is taken, or it did
// not answer within JoinTimeoutSeconds. The interface then returns to the lobby.
bool NetJoinFailed();
constexpr double JoinTimeoutSeconds = 5.0;
// One lobby step; false after it has closed the session.
bool NetSessionStep();
// Copies the client's host list to the lobby screen (through NetHostListHook).
void RefreshHostList();
void EndServer();
void EndClient();

// The lobby screen's receiver of the host list, rows in list order. Null: nobody shows it.
extern void (*NetHostListHook)(const std::vector<HostRecord>& hosts);
// The broadcast target of the client and the port of both roles; tests inside their own
// network namespaces keep the defaults (255.255.255.255, 16688).
extern int NetGamePort;
