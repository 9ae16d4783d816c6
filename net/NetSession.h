// One end of the lobby protocol over UDP: a client that broadcasts its name and lists the
// hosts that answer, or a host that answers with its description and accepts one client.
// The same socket then carries the match messages. The lobby runs on the main thread, one
// receive step per frame; during a match the receive thread reads the socket and the main
// thread only sends on it.
#pragma once
#include <cstdint>
#include <vector>

#include "net/Datagram.h"

class NetSession {
 public:
  uint8_t State = 0;      // client: 1 while open; host: 0 while serving, 1 after the session ended
  uint8_t Connected = 0;  // client: joined to a host; host: socket bound
  uint8_t Busy = 0;       // host: a client has joined
  SOCKET Socket = INVALID_SOCKET;
  int32_t Port = 0;
  char FirstName[100] = {};   // client: own name; host: the joined client's name
  char SecondName[100] = {};  // client: the joined host's name; host: own name
  sockaddr_in FirstAddress{};   // client: the broadcast target; host: the joined client
  sockaddr_in SecondAddress{};  // client: the host last heard from (the joined host once joined); host: its bind address
  std::vector<HostRecord> HostList;
  HostInfo OwnInfo{};         // host: the description it answers with
  int32_t OwnSixthPicture = 0;  // host: the sixth picture number, not sent
  // Client: the host the player picked in the lobby. Joins go only there and only its answer
  // is taken, so replies of other hosts never redirect a join.
  sockaddr_in ChosenHost{};
  uint8_t Refused = 0;  // client: the chosen host answered that it is taken

  NetSession() = default;
  ~NetSession();
  NetSession(const NetSession&) = delete;
  NetSession& operator=(const NetSession&) = delete;

  // First name := name ("GameClient1" for null); address := 255.255.255.255 on port.
  void SetClientAddress(const char* name, int port, sockaddr_in* address);
  bool OpenClient(const char* name, int port);
  // Null name: any local address; a dotted address; otherwise a host-name look-up.
  static bool ResolveAddress(const char* name, int port, sockaddr_in* address);
  // Binds to name (null: any local address) on port; true at once when already bound.
  bool OpenServer(const char* name, int port, const char* ownName);
  // Dotted-quad conversion that also takes "255.255.255.255" (the broadcast address).
  static bool ParseDottedAddress(const char* text, in_addr* out);
  bool EnableBroadcast(bool on);
  // One datagram of id and length payload bytes (at most 128, the rest zero).
  bool SendTo(uint16_t id, const void* payload, int length, const sockaddr_in& address);
  bool SendHostName();
  // One receive step (10 ms wait, then every datagram waiting, up to a bound); false when the
  // step failed, with the reason logged.
  bool ClientSession();
  bool ServerSession();
  void EndClientSession();
  void EndServerSession();

  // Match traffic: the client to its host, the host to its joined client.
  bool SendToHost(uint16_t id, const void* payload, int length);
  bool SendToClient(uint16_t id, const void* payload, int length);
  // Blocking read of one datagram; copies length bytes of it into buffer (zero-filled first).
  // False when the read fails or the datagram is not exactly 130 bytes; from is the sender.
  bool Receive(void* buffer, int length, sockaddr_in* from = nullptr);

  // The join request of this client, from the settings record.
  static JoinRequest MakeJoinRequest();

 private:
  // Waits for readable data; 1 readable, 0 timeout, -1 failure.
  int WaitReadable(int milliseconds);
  // Reads one datagram: 1 a whole one, 0 nothing to handle (empty, wrong size), -1 failure.
  int ReadOne(Datagram& d, sockaddr_in& from);
  bool ReceiveStep(bool host);
  void HandleClient(const Datagram& d, const sockaddr_in& from);
  void HandleServer(const Datagram& d, const sockaddr_in& from);
  void CloseSocket();
};

// Called on the main thread when a session has joined (client accepted, host accepted a
// client): the interface sets its next screen to the network match. Null: nobody listens.
extern void (*NetJoinedHook)();

// Upper bound of the host list (a flood of answers cannot grow it without limit).
constexpr size_t MaxHostRecords = 64;
