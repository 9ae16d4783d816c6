// The utility object: a plain text log and an in-memory checkpoint trail.
#include "platform/pellam/Pellam.h"
#include "platform/com/ComObject.h"
#include "platform/win32/Path.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

// {A4F89391-778F-4A3F-ABFA-95A1C759F484}
const IID IID_IPellam = {0xA4F89391, 0x778F, 0x4A3F, {0xAB, 0xFA, 0x95, 0xA1, 0xC7, 0x59, 0xF4, 0x84}};

namespace {

const int kTrailSize = 16;
const int kTextSize = 128;

// One process-wide trail and log descriptor, so the crash report can reach them from a
// signal handler without a pointer to the object.
char g_trail[kTrailSize][kTextSize];
std::atomic<unsigned> g_trailCount{0};
std::atomic<int> g_logFd{-1};

void WriteAll(int fd, const char* text, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, text, n);
    if (w < 0) { if (errno == EINTR) continue; return; }
    text += w;
    n -= static_cast<size_t>(w);
  }
}

void WriteText(int fd, const char* text) { WriteAll(fd, text, std::strlen(text)); }

class Utility final : public ComObject<Pellam> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    Pellam* self = this;
    return QueryFrom(iid, object, {{IID_IUnknown, self}, {IID_IPellam, self}});
  }

  void OpenLog(const char* fileName) override {
    std::lock_guard<std::mutex> lock(mutex_);
    CloseLog();
    if (!fileName) return;
    std::string path = ResolvePath(fileName);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
      // No log file (a read-only start directory, a folder in its place): the lines go to
      // standard error instead, starting with why.
      int error = errno;
      g_logFd = STDERR_FILENO;
      char text[1200];
      std::snprintf(text, sizeof text, "cannot create the log file %s (%s); the log goes to standard error",
                    path.c_str(), std::strerror(error));
      Line("ERROR", text);
      return;
    }
    g_logFd = fd;
  }

  void Error(const char* format, ...) override {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    va_end(args);
    std::lock_guard<std::mutex> lock(mutex_);
    Line("ERROR", text);
    int fd = g_logFd;
    if (fd >= 0) {
      WriteText(fd, "  last steps:\n");
      Pellam_WriteTrail(fd);
    }
    if (fd != STDERR_FILENO)  // a log on standard error has the line already
      std::fprintf(stderr, "Tennis: %s%s", text, (text[0] && text[std::strlen(text) - 1] == '\n') ? "" : "\n");
  }

  void Checkpoint(const char* text) override {
    // Each call claims its own slot, so two threads never write into the same text.
    unsigned slot = g_trailCount.fetch_add(1, std::memory_order_acq_rel) % kTrailSize;
    std::snprintf(g_trail[slot], kTextSize, "%s", text ? text : "");
  }

  void Startup1() override {
    time_t now = time(nullptr);
    struct tm tmv;
    localtime_r(&now, &tmv);
    char date[64];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &tmv);
    char text[128];
    std::snprintf(text, sizeof text, "Tennis started %s (process %d)", date, static_cast<int>(getpid()));
    std::lock_guard<std::mutex> lock(mutex_);
    Line("INFO", text);
  }
  void Startup2() override {
    char cwd[1024];
    if (!getcwd(cwd, sizeof cwd)) std::snprintf(cwd, sizeof cwd, "?");
    char text[1100];
    std::snprintf(text, sizeof text, "start directory %s", cwd);
    std::lock_guard<std::mutex> lock(mutex_);
    Line("INFO", text);
  }
  void Startup3() override {
    std::lock_guard<std::mutex> lock(mutex_);
    Line("INFO", "log ready");
  }

  const char* LastCheckpoint() override {
    unsigned n = g_trailCount.load(std::memory_order_acquire);
    return n == 0 ? "" : g_trail[(n - 1) % kTrailSize];
  }

  void Info(const char* format, ...) override {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    va_end(args);
    std::lock_guard<std::mutex> lock(mutex_);
    Line("INFO", text);
  }

  ~Utility() {
    std::lock_guard<std::mutex> lock(mutex_);
    Line("INFO", "log closed");
    CloseLog();
  }

 private:
  void CloseLog() {
    int fd = g_logFd.exchange(-1);
    if (fd >= 0 && fd != STDERR_FILENO) ::close(fd);
  }
  // One log line: "hh:mm:ss.mmm KIND text" (the text's own line end is kept, one is added
  // when it has none).
  void Line(const char* kind, const char* text) {
    int fd = g_logFd;
    if (fd < 0) return;
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm tmv;
    localtime_r(&ts.tv_sec, &tmv);
    char head[64];
    std::snprintf(head, sizeof head, "%02d:%02d:%02d.%03ld %s ", tmv.tm_hour, tmv.tm_min, tmv.tm_sec,
                  ts.tv_nsec / 1000000, kind);
    WriteText(fd, head);
    WriteText(fd, text);
    size_t n = std::strlen(text);
    if (n == 0 || text[n - 1] != '\n') WriteText(fd, "\n");
  }

  std::mutex mutex_;
};

}  // namespace

HRESULT CreateUtility(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid != IID_IPellam && iid != IID_IUnknown) return E_NOINTERFACE;
  *object = static_cast<Pellam*>(new (std::nothrow) Utility);
  return *object ? S_OK : E_OUTOFMEMORY;
}

int Pellam_LogFd() { return g_logFd; }

void Pellam_WriteTrail(int fd) {
  if (fd < 0) return;
  unsigned n = g_trailCount.load(std::memory_order_acquire);
  unsigned first = n > static_cast<unsigned>(kTrailSize) ? n - kTrailSize : 0;
  for (unsigned i = first; i < n; ++i) {
    const char* text = g_trail[i % kTrailSize];
    WriteAll(fd, "    ", 4);
    WriteAll(fd, text, strnlen(text, kTextSize));
    WriteAll(fd, "\n", 1);
  }
}
