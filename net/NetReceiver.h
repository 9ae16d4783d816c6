// The receive thread of a network match: waits on the session socket at most a second at a
// time, reads each datagram, drops what does not come from the peer, and applies the rest to
// the match through its sink while holding the match lock. Chat lines and referee messages,
// which change what the screen shows, are kept for the main thread, which hands them to the
// sink in its frame update (DeliverScreenMessages) while it holds the lock itself.
//
// Start it after every object the sink writes exists and stop it before any of them goes;
// Stop must not be called while holding the match lock (the thread may be waiting for it).
// The thread sees a stop request between two datagrams, never while it holds the lock.
#pragma once
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "net/MatchMessages.h"
#include "net/NetSession.h"
#include "platform/win32/win32.h"

class NetReceiver {
 public:
  ~NetReceiver() { Stop(); }

  // host: the role (the host reads from its joined client, the client from its host).
  // False when it is running already or the session has no socket.
  bool Start(NetSession& session, bool host, NetMatchSink& sink, CRITICAL_SECTION& lock);
  // Asks the thread to end and waits for it (at most about a second).
  void Stop();
  bool Running() const { return thread_.joinable(); }
  // True once the thread has ended by itself (a failing wait on the socket).
  bool Failed() const { return failed_; }

  // Main thread, holding the match lock: the chat lines and referee messages received since
  // the last call, in the order they arrived.
  void DeliverScreenMessages(NetMatchSink& sink);

  // Counts for tests and the log.
  std::atomic<int> Applied{0}, Dropped{0}, Strangers{0};

 private:
  void Run();
  void Report(const std::string& text);

  std::thread thread_;
  std::atomic<bool> stop_{false}, failed_{false};
  NetSession* session_ = nullptr;
  NetMatchSink* sink_ = nullptr;
  CRITICAL_SECTION* lock_ = nullptr;
  bool host_ = false;
  std::mutex queueLock_;
  std::vector<Datagram> screenQueue_, delivering_;
  int reports_ = 0;
};

// The one receive thread of the program's network match.
extern NetReceiver NetThread;
// The datagram being handled (id at 0, payload at 2); written only by the receive thread.
extern Datagram PacketBuffer;
