/*
 * Runs a worker thread that polls the session socket, checks each datagram's sender and either
 * queues the message or applies it under the match lock. Start stores the session, sink, lock and
 * role before the thread begins, because Run reads them without any lock of its own. Queued
 * messages cross to the main thread through screenQueue_, guarded by queueLock_, and
 * DeliverScreenMessages applies them there. Stop ends the loop through stop_ and joins.
 */
#include "net/NetReceiver.h"

#include <cerrno>
#include <poll.h>

#include "net/SysLog.h"

NetReceiver NetThread;
Datagram PacketBuffer;

namespace {
// A flood of bad datagrams writes the first reasons and then one line in a thousand.
constexpr int ReportsInFull = 20;
constexpr int WaitMilliseconds = 1000;
bool SamePeer(const sockaddr_in& a, const sockaddr_in& b) {
  return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}
}  // namespace

bool NetReceiver::Start(NetSession& session, bool host, NetMatchSink& sink, CRITICAL_SECTION& lock) {
  // After a failed wait the thread is still joinable, so Running() stays true and Start is refused
  // until Stop has joined it.
  if (Running() || session.Socket == INVALID_SOCKET) return false;
  session_ = &session;
  sink_ = &sink;
  lock_ = &lock;
  host_ = host;
  stop_ = false;
  failed_ = false;
  {
    std::lock_guard<std::mutex> hold(queueLock_);
    screenQueue_.clear();
    screenQueue_.reserve(64);
    delivering_.reserve(64);
  }
  thread_ = std::thread([this] { Run(); });
  return true;
}

void NetReceiver::Stop() {
  if (!thread_.joinable()) return;
  stop_ = true;
  thread_.join();
  std::lock_guard<std::mutex> hold(queueLock_);
  screenQueue_.clear();
}

// Reports 1 to 20 are written as they are, 21 to 999 are only counted, and 1000, 2000 and so on
// are written with the count added.
void NetReceiver::Report(const std::string& text) {
  ++reports_;
  if (reports_ <= ReportsInFull || reports_ % 1000 == 0)
    NetLog.Line(text + (reports_ > ReportsInFull ? " (" + std::to_string(reports_) + " so far)" : ""));
}

void NetReceiver::Run() {
  const SOCKET s = session_->Socket;
  while (!stop_) {
    pollfd p{s, POLLIN, 0};
    int r = ::poll(&p, 1, WaitMilliseconds);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 || (p.revents & POLLNVAL)) {
      NetLog.Line("Error call select");
      failed_ = true;
      return;
    }
    if (r == 0 || stop_) continue;
    sockaddr_in from{};
    if (!session_->Receive(PacketBuffer.Bytes, DatagramSize, &from)) continue;  // a failed read is ignored
    const sockaddr_in& peer = host_ ? session_->FirstAddress : session_->SecondAddress;
    if (!SamePeer(from, peer)) {
      ++Strangers;
      Report("Dropped a match message from " + AddressText(from) + ", which is not the peer");
      continue;
    }
    // On a host only chat is queued; its other screen ids go on to ApplyMatchDatagram below.
    if (IsScreenMessage(PacketBuffer.Id()) && (!host_ || PacketBuffer.Id() == RM_CHAT)) {
      std::lock_guard<std::mutex> hold(queueLock_);
      // With 64 messages waiting, a new one is dropped and the older ones keep their order.
      if (screenQueue_.size() < 64) screenQueue_.push_back(PacketBuffer);
      continue;
    }
    std::string why;
    EnterCriticalSection(lock_);
    int applied = ApplyMatchDatagram(PacketBuffer, host_, *sink_, &why);
    LeaveCriticalSection(lock_);
    if (applied > 0) ++Applied;
    if (applied < 0) {
      ++Dropped;
      Report("Dropped match message " + std::to_string(PacketBuffer.Id()) + " from " + AddressText(from) + ": " + why);
    }
  }
}

void NetReceiver::DeliverScreenMessages(NetMatchSink& sink) {
  {
    std::lock_guard<std::mutex> hold(queueLock_);
    // Applying after the swap leaves queueLock_ free, so the receive thread can go on queueing
    // meanwhile.
    delivering_.swap(screenQueue_);  // both keep their room: no allocation from frame to frame
  }
  for (const Datagram& d : delivering_) {
    std::string why;
    int applied = ApplyMatchDatagram(d, host_, sink, &why);
    if (applied > 0) ++Applied;
    if (applied < 0) {
      ++Dropped;
      NetLog.Line("Dropped match message " + std::to_string(d.Id()) + ": " + why);
    }
  }
  delivering_.clear();
}
