// The crash report written from a real signal handler: what it says about the fault, that it
// writes only into the file it was given, and that a failed write is reported as a failure.
#include "platform/dbghelp/dbghelp.h"
#include "platform/win32/Kernel.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A signal handler takes no argument of the caller's choosing, so the path travels through this
// global. It is set before the fork and the child inherits a copy.
std::string g_path;
BOOL g_result = FALSE;

// Packs the signal number, fault address and machine context the way MiniDumpWriteDump expects
// them. The thread id 1234 is made up so the test can look for it in the text.
void WriteReport(int sig, siginfo_t* si, void* context) {
  EXCEPTION_RECORD record{static_cast<DWORD>(sig), si->si_addr};
  EXCEPTION_POINTERS pointers{&record, context};
  MINIDUMP_EXCEPTION_INFORMATION info{1234, &pointers, FALSE};
  HANDLE file = CreateFile(g_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  g_result = MiniDumpWriteDump(GetCurrentProcess(), DWORD(getpid()), file, MiniDumpNormal, &info, nullptr, nullptr);
  CloseHandle(file);
  // The handler must not return: the faulting instruction would run again. _exit also skips exit
  // handlers and buffered output inherited from the parent. Code 3 means the report was not
  // written.
  _exit(g_result ? 0 : 3);
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// mkdtemp replaces the X's in place, so the template is a writable array. Each call makes a new
// directory, so two reports called report.txt do not collide. If that fails, /tmp itself is used.
std::string TempPath(const char* name) {
  char tmpl[] = "/tmp/crashreport.XXXXXX";
  const char* dir = mkdtemp(tmpl);
  return std::string(dir ? dir : "/tmp") + "/" + name;
}

// Runs `crash` in a child whose fatal signal handler writes the report to `path`; the
// child's exit code (0 when the report was written whole).
int CrashChild(const std::string& path, void (*crash)()) {
  g_path = path;
  pid_t child = fork();
  if (child == 0) {
    DbgHelp_Prepare();
    struct sigaction sa {};
    sa.sa_sigaction = WriteReport;
    // Without SA_SIGINFO the handler would not receive the fault address and context.
    sa.sa_flags = SA_SIGINFO;
    sigaction(SIGSEGV, &sa, nullptr);
    sigaction(SIGFPE, &sa, nullptr);
    crash();
    // Reached only if `crash` returns, with a code distinct from the handler's 0 and 3.
    _exit(99);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Gives -1 when a signal killed the child, for instance a second fault inside the handler.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Volatile keeps the compiler from reasoning about the pointer's value and dropping the store.
// Address 0x10 is in the unmapped first page and must appear in the report as the fault address.
int* volatile g_nowhere = reinterpret_cast<int*>(0x10);
__attribute__((noinline)) void WriteThroughNull() { *g_nowhere = 1; }

void RaiseFpe() { raise(SIGFPE); }

}  // namespace

TEST(CrashReport, SaysWhatFaultedWhereWithBacktraceAndMemoryMap) {
  std::string path = TempPath("report.txt");
  ASSERT_EQ(CrashChild(path, WriteThroughNull), 0) << "the report was not written whole";
  std::string text = Slurp(path);
  // rfind with position 0 matches only at the very start, so nothing may precede the title.
  EXPECT_EQ(text.rfind("Tennis crash report\nprocess: ", 0), 0u) << text;
  EXPECT_NE(text.find("thread: 1234\n"), std::string::npos);
  EXPECT_NE(text.find("signal: 11 SIGSEGV (invalid memory access)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("address: 0x0000000000000010\n"), std::string::npos) << text;
#if defined(__x86_64__)
  EXPECT_NE(text.find("instruction: 0x"), std::string::npos);
  EXPECT_NE(text.find("stack: 0x"), std::string::npos);
#endif
  size_t trace = text.find("\nbacktrace:\n"), map = text.find("\nmemory map:\n");
  ASSERT_NE(trace, std::string::npos);
  ASSERT_NE(map, std::string::npos);
  EXPECT_LT(trace, map);
  // The heading with its line breaks takes 12 characters, so a distance above 20 leaves at least 9
  // for frames.
  EXPECT_GT(map - trace, 20u) << "an empty backtrace";
  // The map names this very program.
  char self[4096] = {0};
  // readlink adds no terminator; the zeroed buffer and the size less one supply it.
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  EXPECT_NE(text.find(self, map), std::string::npos);

  std::string other = TempPath("report.txt");
  ASSERT_EQ(CrashChild(other, RaiseFpe), 0);
  EXPECT_NE(Slurp(other).find("signal: 8 SIGFPE (arithmetic error)\n"), std::string::npos);
}

TEST(CrashReport, WithoutExceptionInformationTheFaultLinesAreLeftOut) {
  std::string path = TempPath("plain.txt");
  HANDLE file = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // The process id is echoed as given, so 7 need not be a real process.
  EXPECT_TRUE(MiniDumpWriteDump(GetCurrentProcess(), 7, file, MiniDumpNormal, nullptr, nullptr, nullptr));
  CloseHandle(file);
  std::string text = Slurp(path);
  EXPECT_NE(text.find("process: 7\n"), std::string::npos);
  EXPECT_EQ(text.find("signal:"), std::string::npos);
  EXPECT_NE(text.find("memory map:"), std::string::npos);
}

TEST(CrashReport, AFailedWriteIsAFailure) {
  // A device that is always full: every write fails.
  HANDLE full = CreateFile("/dev/full", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // Opening must succeed, so that the failure below is that of the write.
  ASSERT_NE(full, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(MiniDumpWriteDump(GetCurrentProcess(), 7, full, MiniDumpNormal, nullptr, nullptr, nullptr));
  CloseHandle(full);
  EXPECT_FALSE(MiniDumpWriteDump(GetCurrentProcess(), 7, INVALID_HANDLE_VALUE, MiniDumpNormal, nullptr, nullptr,
                                 nullptr));
}
