/*
 * Builds a throwaway LAN out of shell `ip` commands and runs test code inside it. The constructor
 * makes the bridge namespace first and then wires each node to it, stopping at the first failure
 * with a reason kept. Run forks a child into a node's namespace, Wait collects its exit code, and
 * the destructor removes the namespaces.
 */
#include "tests/net/NetNamespace.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/net/NetTestSupport.h"

TestLan::TestLan(int nodes) : nodes_(nodes) {
  // The process id keeps names apart between test processes running at once; two live LANs in one
  // process would clash.
  tag_ = std::to_string(getpid() % 100000);
  if (geteuid() != 0) {
    why_ = "not running as root";
    return;
  }
  std::string lan = "nlan" + tag_;
  if (!Sh("ip netns add " + lan)) {
    why_ = "ip netns add failed";
    return;
  }
  // Recorded as soon as it exists, so the destructor also cleans up after a later step fails.
  made_.push_back(lan);
  if (!Sh("ip -n " + lan + " link add br0 type bridge") || !Sh("ip -n " + lan + " link set br0 up")) {
    why_ = "cannot make a bridge inside the namespace";
    return;
  }
  for (int n = 1; n <= nodes; ++n) {
    std::string ns = Node(n), a = "a" + std::to_string(n), b = "b" + std::to_string(n);
    if (!Sh("ip netns add " + ns)) {
      why_ = "ip netns add failed";
      return;
    }
    made_.push_back(ns);
    bool ok = Sh("ip -n " + lan + " link add " + a + " type veth peer name " + b + " netns " + ns) &&
              Sh("ip -n " + lan + " link set " + a + " master br0 up") &&
              Sh("ip -n " + ns + " addr add " + Ip(n) + "/24 dev " + b) && Sh("ip -n " + ns + " link set " + b + " up") &&
              Sh("ip -n " + ns + " link set lo up") && Sh("ip -n " + ns + " route add default dev " + b);
    if (!ok) {
      why_ = "cannot wire node " + std::to_string(n) + " to the bridge";
      return;
    }
  }
  ok_ = true;
}

TestLan::~TestLan() {
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) Sh("ip netns del " + *it);
}

std::string TestLan::Node(int n) const { return "nnode" + std::to_string(n) + "_" + tag_; }

bool TestLan::Sh(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

bool TestLan::Exec(int n, const std::string& command) { return Sh("ip netns exec " + Node(n) + " " + command); }

pid_t TestLan::Run(int n, const std::function<int()>& body) {
  std::string path = "/var/run/netns/" + Node(n);
  pid_t child = fork();
  if (child != 0) return child;
  int fd = open(path.c_str(), O_RDONLY);
  // Only the child changes namespace; the parent stays in its own.
  if (fd < 0 || setns(fd, CLONE_NEWNET) != 0) _exit(90);
  close(fd);
  UseTempStartDirectory();
  // _exit skips destructors, so the child's copy of the LAN doesn't delete the namespaces still in
  // use.
  _exit(body());
}

int TestLan::Wait(pid_t child, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    pid_t r = waitpid(child, &status, WNOHANG);
    // A child ended by a signal gives 128 plus its number, so SIGKILL (9) reads as 137.
    if (r == child) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return -1;
}
