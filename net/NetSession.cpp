/*
 * Finds, joins and leaves a match over one UDP socket, for both the client and the host role.
 * ClientSession and ServerSession share ReceiveStep, which reads waiting datagrams and passes each
 * valid one to HandleClient or HandleServer; these answer the sender, maintain HostList and, on a
 * join, copy the opponent's data into the settings and call the hook. A client has to call
 * OpenClient and then EnableBroadcast before SendHostName can work, while a host starts with
 * OpenServer. The two End functions say goodbye to the other side first and only then close the
 * socket and reset the state.
 */
#include "net/NetSession.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>

#include "app/Settings.h"
#include "net/SysLog.h"

void (*NetJoinedHook)() = nullptr;

namespace {
// A lobby step handles at most this many datagrams, so a flood cannot stall a frame while
// several hosts and clients answering every frame never leave a backlog behind.
constexpr int MaxDatagramsPerStep = 64;

bool Listed(const std::vector<HostRecord>& list, const sockaddr_in& address) {
  return std::any_of(list.begin(), list.end(), [&](const HostRecord& r) { return SameHost(r.Address, address); });
}
void Unlist(std::vector<HostRecord>& list, const sockaddr_in& address) {
  auto it = std::find_if(list.begin(), list.end(), [&](const HostRecord& r) { return SameHost(r.Address, address); });
  if (it != list.end()) list.erase(it);  // the entries behind it move up
}
void Joined() {
  if (NetJoinedHook) NetJoinedHook();
}
}  // namespace

NetSession::~NetSession() { CloseSocket(); }

// Marks the socket invalid after closing, so a second call does nothing. The destructor can
// therefore follow either End function without closing a descriptor twice.
void NetSession::CloseSocket() {
  if (Socket != INVALID_SOCKET) closesocket(Socket);
  Socket = INVALID_SOCKET;
}

void NetSession::SetClientAddress(const char* name, int port, sockaddr_in* address) {
  CopyName(FirstName, sizeof FirstName, name ? name : "GameClient1");
  *address = sockaddr_in{};
  address->sin_family = AF_INET;
  address->sin_port = htons(static_cast<uint16_t>(port));
  address->sin_addr.s_addr = htonl(INADDR_BROADCAST);
  Port = port;
}

// The socket is left unbound: the system gives it a local port at the first send, and answers come
// back to that port. Broadcasting is still off at this point, and SendHostName refuses to send
// until EnableBroadcast(true) has been called.
bool NetSession::OpenClient(const char* name, int port) {
  Connected = 0;
  State = 1;
  SetClientAddress(name, port, &FirstAddress);
  CloseSocket();
  Socket = ::socket(AF_INET, SOCK_DGRAM, 0);
  return Socket != INVALID_SOCKET;
}

bool NetSession::ParseDottedAddress(const char* text, in_addr* out) {
  if (!text) return false;
  // inet_pton takes exactly four decimal parts, so the broadcast address is not confused
  // with a failure value.
  return inet_pton(AF_INET, text, out) == 1;
}

bool NetSession::ResolveAddress(const char* name, int port, sockaddr_in* address) {
  *address = sockaddr_in{};
  address->sin_family = AF_INET;
  address->sin_port = htons(static_cast<uint16_t>(port));
  if (!name) {
    address->sin_addr.s_addr = htonl(INADDR_ANY);
    return true;
  }
  // Literal addresses are tried first, so they need no look-up, which can block.
  if (ParseDottedAddress(name, &address->sin_addr)) return true;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  // The hints ask for IPv4 only, so ai_addr points to a sockaddr_in. Only the IP address of the
  // first result is taken; the port set above stays.
  if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) return false;
  address->sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
  freeaddrinfo(found);
  return true;
}

bool NetSession::OpenServer(const char* name, int port, const char* ownName) {
  // While bound, a repeated call changes nothing: a different name, port or own name is ignored
  // until EndServerSession clears Connected.
  if (Connected) return true;
  CopyName(SecondName, sizeof SecondName, ownName);
  Port = port;
  // Resolving comes before CloseSocket, so a failed look-up leaves an already open socket as it
  // was.
  if (!ResolveAddress(name, port, &SecondAddress)) return false;
  CloseSocket();
  Socket = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (Socket == INVALID_SOCKET) return false;
  // No address reuse: a port that another program holds makes hosting fail, as it should.
  if (::bind(Socket, reinterpret_cast<const sockaddr*>(&SecondAddress), sizeof SecondAddress) != 0) {
    CloseSocket();
    return false;
  }
  Connected = 1;
  // EndServerSession leaves State at 1, which makes ReceiveStep skip all reading for a host, so it
  // must return to 0 here.
  State = 0;
  return true;
}

bool NetSession::EnableBroadcast(bool on) {
  int value = on ? 1 : 0;
  return Socket != INVALID_SOCKET && setsockopt(Socket, SOL_SOCKET, SO_BROADCAST, &value, sizeof value) == 0;
}

// The whole datagram goes out whatever the payload length, because the receiving side drops every
// other size. A message without a payload, such as RM_END_SESSION, is therefore as long as a full
// one. True means the system took the datagram, not that it arrived.
bool NetSession::SendTo(uint16_t id, const void* payload, int length, const sockaddr_in& address) {
  if (Socket == INVALID_SOCKET) return false;
  Datagram d;
  d.Set(id, payload, length);
  ssize_t n = ::sendto(Socket, d.Bytes, sizeof d.Bytes, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address),
                       sizeof address);
  return n == static_cast<ssize_t>(sizeof d.Bytes);
}

bool NetSession::SendToHost(uint16_t id, const void* payload, int length) {
  return SendTo(id, payload, length, SecondAddress);
}

bool NetSession::SendToClient(uint16_t id, const void* payload, int length) {
  return SendTo(id, payload, length, FirstAddress);
}

// Announces this client by broadcast; hosts that are free answer with their HostInfo. Once joined
// it returns false without sending.
bool NetSession::SendHostName() {
  if (Connected || Socket == INVALID_SOCKET) return false;
  int value = 0;
  socklen_t size = sizeof value;
  // Sending to the broadcast address fails on a socket without SO_BROADCAST, so the option is read
  // back first and its absence gets its own log line.
  if (getsockopt(Socket, SOL_SOCKET, SO_BROADCAST, &value, &size) != 0) return false;
  if (!value) {
    NetLog.Line("*** BROADCAST isn't set");
    return false;
  }
  // The length counts the terminating zero: "GameClient1" has 11 characters and gives 12. It is
  // capped at 99 + 1 = 100, the size of FirstName.
  int length = static_cast<int>(std::min(std::strlen(FirstName), sizeof FirstName - 1)) + 1;
  if (!SendTo(RM_HOST_NAME, FirstName, length, FirstAddress)) {
    NetLog.Line("sendto failed while sending RM_HOST_NAME message.");
    return false;
  }
  return true;
}

int NetSession::WaitReadable(int milliseconds) {
  if (Socket == INVALID_SOCKET) return -1;
  pollfd p{Socket, POLLIN, 0};
  int r;
  // A signal restarts the wait with the full time, so the total can exceed the requested
  // milliseconds.
  do r = ::poll(&p, 1, milliseconds);
  while (r < 0 && errno == EINTR);
  if (r < 0 || (p.revents & POLLNVAL)) return -1;
  // A pending socket error also counts as readable; the recvfrom that follows then reports it.
  return r > 0 ? 1 : 0;
}

int NetSession::ReadOne(Datagram& d, sockaddr_in& from) {
  std::memset(d.Bytes, 0, sizeof d.Bytes);
  from = sockaddr_in{};
  socklen_t size = sizeof from;
  // MSG_TRUNC reports the datagram's real length, so a longer one is seen and dropped.
  ssize_t n = ::recvfrom(Socket, d.Bytes, sizeof d.Bytes, MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &size);
  // An interrupted read or an empty queue is no failure. The caller gets 0 and simply polls again.
  if (n < 0) return errno == EINTR || errno == EAGAIN ? 0 : -1;
  if (n == 0) {
    NetLog.Line("The connection has been gracefully closed.");
    return 0;
  }
  if (n != DatagramSize || from.sin_family != AF_INET) {
    NetLog.Line("Dropped a datagram of " + std::to_string(n) + " bytes from " + AddressText(from) +
                " (every message is 130 bytes)");
    return 0;
  }
  return 1;
}

// Reads into a full-size local datagram first, because a shorter buffer given to recvfrom would
// lose the rest of the message. Length is clamped to 0 to 130. Unlike ReadOne it logs nothing, and
// from is filled in even when the result is false.
bool NetSession::Receive(void* buffer, int length, sockaddr_in* from) {
  length = std::clamp(length, 0, DatagramSize);
  std::memset(buffer, 0, static_cast<size_t>(length));
  if (Socket == INVALID_SOCKET) return false;
  Datagram d;
  sockaddr_in sender{};
  std::memset(d.Bytes, 0, sizeof d.Bytes);
  socklen_t size = sizeof sender;
  ssize_t n = ::recvfrom(Socket, d.Bytes, sizeof d.Bytes, MSG_TRUNC, reinterpret_cast<sockaddr*>(&sender), &size);
  if (from) *from = sender;
  if (n != DatagramSize || sender.sin_family != AF_INET) return false;
  std::memcpy(buffer, d.Bytes, static_cast<size_t>(length));
  return true;
}

bool NetSession::ReceiveStep(bool host) {
  const char* selectError = host ? "Server error : select in ServerSession failed" : "Error : select failed";
  const char* readError = host ? "Server error : recvfrom failed" : "Error : recvfrom failed";
  try {
    // Only this first wait may take 10 ms. The later ones in the loop use 0, so a step goes on
    // just as long as datagrams are already waiting.
    int ready = WaitReadable(10);
    for (int n = 0; n < MaxDatagramsPerStep; ++n) {
      if (ready < 0) throw selectError;
      if (ready == 0 || (host && State == 1)) break;  // a host whose session ended handles nothing
      Datagram d;
      sockaddr_in from;
      int got = ReadOne(d, from);
      // Only a failed wait or read ends the step with false. A malformed datagram gives 0, is
      // skipped, and still counts towards the bound.
      if (got < 0) throw readError;
      if (got > 0) {
        if (host) HandleServer(d, from);
        else HandleClient(d, from);
      }
      ready = WaitReadable(0);
    }
    return true;
  } catch (const char* text) {
    NetLog.Line(text);
    return false;
  }
}

bool NetSession::ClientSession() { return ReceiveStep(false); }
bool NetSession::ServerSession() { return ReceiveStep(true); }

// Sends the local Player1 values; HandleServer on the host stores them as its Player2 values.
JoinRequest NetSession::MakeJoinRequest() {
  Settings s;
  s.LoadOrCreate();
  JoinRequest r{};
  CopyName(r.Name, sizeof r.Name, s.Player1Name);
  r.Picture = s.Player1Picture;
  r.Raketka = s.Player1Raketka;
  r.Rang = s.Player1Rang;
  return r;
}

void NetSession::HandleClient(const Datagram& d, const sockaddr_in& from) {
  switch (d.Id()) {
    case RM_JOIN: {
      if (Connected) return;
      // ChosenHost is all zero until a host is picked, so its family is not AF_INET and an early
      // join answer is dropped.
      if (ChosenHost.sin_family != AF_INET || !SameHost(from, ChosenHost)) {
        NetLog.Line("Dropped a join answer from " + AddressText(from) + ", a host that was not chosen");
        return;
      }
      SecondAddress = from;
      Settings s;
      s.LoadOrCreate();
      // One pass does both jobs: the chosen host's record fills the settings, and the other listed
      // hosts are told to forget this client, which takes it off their lists.
      for (const HostRecord& r : HostList) {
        if (SameHost(r.Address, from)) {
          const HostInfo& h = r.Info;  // checked when it was listed
          CopyName(FirstName, sizeof FirstName, s.Player1Name);
          CopyName(s.Player2Name, sizeof s.Player2Name, h.Name);
          CopyName(SecondName, sizeof SecondName, h.Name);
          // The portrait number is stored one lower, so portrait 3 becomes opponent index 2. The
          // host side stores the client's picture number unchanged.
          s.OpponentIndex = h.Portrait - 1;
          s.Player2Raketka = h.Raketka;
          s.Player2Rang = h.Rang;
          s.GameSelection = h.Court;
          s.NetScenerySigns[0] = h.SceneryX;
          s.NetScenerySigns[1] = h.SceneryZ;
          s.NetScenerySigns[2] = h.SceneryEnd;
          s.NetFirstServer = h.FirstServer;
          s.NetSets = h.Sets;
          s.NetPoints = h.Points;
          std::memcpy(s.PictureOrder, h.PictureOrder, sizeof s.PictureOrder);
        } else {
          SendTo(RM_END_SESSION, nullptr, 0, r.Address);
        }
      }
      HostList.clear();
      Connected = 1;
      Joined();
      s.Save();
      return;
    }
    case RM_HOST_NAME: {
      if (Connected) {
        SendTo(RM_HOST_IS_BUSY, nullptr, 0, from);
        return;  // the joined host's address stays where the match sends
      }
      HostRecord r{};
      r.Address = from;
      std::memcpy(&r.Info, d.Payload(), sizeof r.Info);
      std::string why;
      // The record must pass this check before it is listed, since the RM_JOIN case copies its
      // fields into the settings without checking again.
      if (!CheckHostInfo(r.Info, &why)) {
        NetLog.Line("Dropped a host answer from " + AddressText(from) + ": " + why);
        return;
      }
      // The first answer of a host is the one kept: a repeated answer neither adds an entry nor
      // refreshes the old one.
      if (!Listed(HostList, from) && HostList.size() < MaxHostRecords) HostList.push_back(r);
      SecondAddress = from;
      return;
    }
    // The host leaves the list in any case, but Refused is set only if it is the chosen one and no
    // join has succeeded yet.
    case RM_HOST_IS_BUSY:
      Unlist(HostList, from);
      if (!Connected && ChosenHost.sin_family == AF_INET && SameHost(from, ChosenHost)) Refused = 1;
      return;
    default:
      return;  // unknown ids are ignored
  }
}

void NetSession::HandleServer(const Datagram& d, const sockaddr_in& from) {
  switch (d.Id()) {
    // Takes a waiting client off the list; Busy and FirstAddress are not touched.
    case RM_END_SESSION:
      Unlist(HostList, from);
      return;
    case RM_JOIN: {
      if (Busy) {
        // The joined client asking again lost the answer: answer again. Anybody else is told
        // that this host is taken, so it does not wait for an answer that never comes.
        bool same = SameHost(from, FirstAddress) && from.sin_port == FirstAddress.sin_port;
        SendTo(same ? RM_JOIN : RM_HOST_IS_BUSY, nullptr, 0, from);
        return;
      }
      JoinRequest request;
      std::memcpy(&request, d.Payload(), sizeof request);
      std::string why;
      // The request comes straight from the network, so it is checked before any state changes. A
      // rejected sender gets no answer, and the host stays free for the next one.
      if (!CheckJoinRequest(request, &why)) {
        NetLog.Line("Dropped a join request from " + AddressText(from) + ": " + why);
        return;
      }
      FirstAddress = from;
      SendTo(RM_JOIN, nullptr, 0, from);
      Busy = 1;
      // The other clients that asked for the description learn now that this host is taken. This
      // must happen before the list is cleared, as it holds their only stored addresses.
      for (const HostRecord& r : HostList)
        if (!SameHost(r.Address, from)) SendTo(RM_HOST_IS_BUSY, nullptr, 0, r.Address);
      HostList.clear();
      Joined();
      Settings s;
      s.LoadOrCreate();
      CopyName(SecondName, sizeof SecondName, OwnInfo.Name);
      CopyName(s.Player2Name, sizeof s.Player2Name, request.Name);
      s.OpponentIndex = request.Picture;
      s.Player2Raketka = request.Raketka;
      s.Player2Rang = request.Rang;
      CopyName(FirstName, sizeof FirstName, request.Name);
      s.Save();
      return;
    }
    case RM_HOST_NAME:
      if (Busy) {
        SendTo(RM_HOST_IS_BUSY, nullptr, 0, from);
        return;
      }
      SendTo(RM_HOST_NAME, &OwnInfo, sizeof OwnInfo, from);
      // Remembers who received the description so that they can be told later when the host is
      // taken or closes. Only the address is filled in; Info stays zero. With a full list a client
      // still gets its answer but is not remembered.
      if (!Listed(HostList, from) && HostList.size() < MaxHostRecords) {
        HostRecord r{};
        r.Address = from;
        HostList.push_back(r);
      }
      return;
    default:
      return;
  }
}

// The farewells need the open socket and the stored addresses, so they come before CloseSocket and
// the clearing. Joining empties HostList, so a joined client writes to its host alone, while one
// still in the lobby writes to every listed host.
void NetSession::EndClientSession() {
  if (Connected)
    NetLog.Line(SendTo(RM_END_SESSION, nullptr, 0, SecondAddress) ? "Sent RM_END_SESSION message"
                                                                   : "Failed to sent RM_END_SESSION message");
  for (const HostRecord& r : HostList) SendTo(RM_END_SESSION, nullptr, 0, r.Address);
  State = 0;
  CloseSocket();
  std::memset(FirstName, 0, sizeof FirstName);
  std::memset(SecondName, 0, sizeof SecondName);
  FirstAddress = SecondAddress = ChosenHost = sockaddr_in{};
  HostList.clear();
  Connected = 0;
  Refused = 0;
}

void NetSession::EndServerSession() {
  if (Busy)
    NetLog.Line(SendTo(RM_END_SESSION, nullptr, 0, FirstAddress) ? "Sent RM_END_SESSION message"
                                                                  : "Failed to sent RM_END_SESSION message");
  // Waiting clients get RM_HOST_IS_BUSY, because that is the message that makes HandleClient
  // remove this host from its list.
  for (const HostRecord& r : HostList)
    NetLog.Line(SendTo(RM_HOST_IS_BUSY, nullptr, 0, r.Address) ? "Sent RM_HOST_IS_BUSY message"
                                                                : "Failed to sent RM_HOST_IS_BUSY message");
  CloseSocket();
  std::memset(FirstName, 0, sizeof FirstName);
  std::memset(SecondName, 0, sizeof SecondName);
  FirstAddress = SecondAddress = sockaddr_in{};
  Connected = 0;
  Busy = 0;
  // A host with State 1 handles no datagrams until OpenServer sets it back to 0. OwnInfo is kept.
  State = 1;
  HostList.clear();
}
