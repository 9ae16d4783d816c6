// The crash report, written with async-signal-safe calls only (write, open, read, backtrace
// after DbgHelp_Prepare, backtrace_symbols_fd).
#include "platform/dbghelp/dbghelp.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Outcome of the report being written. The Put functions return nothing, so a failed write clears
// this flag and MiniDumpWriteDump reads it at the end. It is one plain global, so reports must not
// be written concurrently.
bool g_ok;

// A write may accept only part of the text, so the loop moves on by the accepted count and repeats
// the same bytes after EINTR. Another error drops the rest of this piece, but later calls still
// try theirs.
void Put(int fd, const char* text, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, text, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      g_ok = false;
      return;
    }
    text += w;
    n -= static_cast<size_t>(w);
  }
}

void Put(int fd, const char* text) { Put(fd, text, strlen(text)); }

// Fixed width, highest digit first: 0x1f comes out as 0x000000000000001f. There is no terminator,
// so the length 18 is passed on.
void PutHex(int fd, uintptr_t v) {
  char buf[2 + 16 + 1];
  buf[0] = '0';
  buf[1] = 'x';
  for (int i = 0; i < 16; ++i) buf[2 + i] = "0123456789abcdef"[(v >> (60 - 4 * i)) & 15];
  Put(fd, buf, 18);
}

// Digits are filled in from the end of the buffer: 305 stores 5, then 0, then 3. The do loop makes
// zero print as one digit.
void PutDec(int fd, long long v) {
  char buf[24];
  int i = sizeof buf;
  bool neg = v < 0;
  unsigned long long u = neg ? static_cast<unsigned long long>(-v) : static_cast<unsigned long long>(v);
  do { buf[--i] = static_cast<char>('0' + u % 10); u /= 10; } while (u && i > 1);
  if (neg) buf[--i] = '-';
  Put(fd, buf + i, sizeof buf - i);
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (abort)";
    default: return "signal";
  }
}

}  // namespace

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)); }

// The frames are discarded; the call matters for its side effect. Loading the unwinder inside a
// crash handler could hang on a heap lock the crashed code holds.
void DbgHelp_Prepare() {
  void* frames[4];
  backtrace(frames, 4);
}

// The dump type is only printed and selects nothing. The short facts go out first, unbuffered, so
// they are already in the file if walking a damaged stack crashes again.
BOOL MiniDumpWriteDump(HANDLE, DWORD processId, HANDLE file, MINIDUMP_TYPE dumpType,
                       const MINIDUMP_EXCEPTION_INFORMATION* info, const void*, const void*) {
  int fd = HandleToFd(file);
  if (fd < 0) return FALSE;
  g_ok = true;
  Put(fd, "Tennis crash report\nprocess: ");
  PutDec(fd, processId);
  Put(fd, "\ndump type: ");
  PutHex(fd, static_cast<uintptr_t>(dumpType));
  Put(fd, "\n");
  if (info) {
    Put(fd, "thread: ");
    PutDec(fd, info->ThreadId);
    Put(fd, "\n");
    EXCEPTION_POINTERS* ep = info->ExceptionPointers;
    if (ep && ep->ExceptionRecord) {
      Put(fd, "signal: ");
      PutDec(fd, ep->ExceptionRecord->ExceptionCode);
      Put(fd, " ");
      Put(fd, SignalName(static_cast<int>(ep->ExceptionRecord->ExceptionCode)));
      Put(fd, "\naddress: ");
      PutHex(fd, reinterpret_cast<uintptr_t>(ep->ExceptionRecord->ExceptionAddress));
      Put(fd, "\n");
    }
#if defined(__x86_64__)
    if (ep && ep->ContextRecord) {
      const ucontext_t* uc = static_cast<const ucontext_t*>(ep->ContextRecord);
      Put(fd, "instruction: ");
      PutHex(fd, static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]));
      Put(fd, "\nstack: ");
      PutHex(fd, static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RSP]));
      Put(fd, "\n");
    }
#endif
  }
  Put(fd, "\nbacktrace:\n");
  void* frames[64];
  int n = backtrace(frames, 64);
  // Unlike backtrace_symbols, this writes straight to the descriptor and needs no heap.
  backtrace_symbols_fd(frames, n, fd);
  Put(fd, "\nmemory map:\n");
  // The map turns addresses into module offsets: 0x7f1234567abc in a mapping that starts at
  // 0x7f1234500000 lies 0x67abc into it.
  int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (maps >= 0) {
    char buf[4096];
    ssize_t r;
    while ((r = read(maps, buf, sizeof buf)) > 0) Put(fd, buf, static_cast<size_t>(r));
    close(maps);
  } else {
    Put(fd, "(unavailable)\n");
  }
  return g_ok ? TRUE : FALSE;
}
