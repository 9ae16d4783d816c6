// A small LAN made of network namespaces: one namespace holds a bridge, every node namespace
// is joined to it by a veth pair and gets 10.77.0.<n>/24 with its default route on that
// link, so a broadcast to 255.255.255.255 reaches every node and nothing else. Needs root and
// the ip tool; Ok() is false (with Why()) when the namespaces cannot be made.
#pragma once
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

class TestLan {
 public:
  explicit TestLan(int nodes);
  ~TestLan();
  bool Ok() const { return ok_; }
  const std::string& Why() const { return why_; }
  std::string Node(int n) const;  // namespace name of node n (1-based)
  std::string Ip(int n) const { return "10.77.0." + std::to_string(n); }
  // Runs body in a child process inside node n's namespace, in a fresh start directory;
  // the child's exit code is body's result.
  pid_t Run(int n, const std::function<int()>& body);
  // The exit code of a child, or -1 when it did not end within the limit (it is killed).
  static int Wait(pid_t child, double seconds);
  // Runs a command in the namespace of node n; true on success.
  bool Exec(int n, const std::string& command);

 private:
  bool ok_ = false;
  std::string why_, tag_;
  int nodes_;
  std::vector<std::string> made_;
  bool Sh(const std::string& command);
};
