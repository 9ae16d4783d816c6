/*
 * Checks the crash dump's file name against fixed times, then provokes a real segmentation fault
 * in a forked child and examines what it left behind. The parent learns the outcome from the
 * child's exit status and from the files in the start directory that the two processes share.
 */
#include "app/GameState.h"
#include "app/Globals.h"
#include "tests/app/ShellTestSupport.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

TEST(CrashHandler, DumpFileNameCountsMonthsFromZero) {
  char name[200];
  // 2026-01-05 07:08:09 (local seconds since the epoch)
  CrashDumpFileName(name, sizeof name, "anna", 1767596889LL);
  EXPECT_STREQ(name, "application_name_user_anna_00-05_07-08-09.dmp");
  CrashDumpFileName(name, sizeof name, "", 951782400LL + 3600 * 23 + 59 * 60 + 59);  // 2000-02-29 23:59:59
  EXPECT_STREQ(name, "application_name_user_Unknown_01-29_23-59-59.dmp");
  char small[10];
  // Ten bytes hold nine characters and the terminator, so a name that does not fit is cut short.
  CrashDumpFileName(small, sizeof small, "anna", 0);
  EXPECT_STREQ(small, "applicati");
}

// A real write through a null pointer. The undefined-behaviour sanitizer would end the
// program before the fault reached the handler under test, so it leaves this one out.
static __attribute__((no_sanitize("undefined"))) void WriteThroughNull() {
  // The volatile target keeps the optimiser from dropping the store.
  volatile int* nowhere = nullptr;
  *nowhere = 1;
}

TEST(CrashHandler, FatalSignalWritesTheReportAndEndsTheProcess) {
  TempStartDir dir;
  pid_t child = fork();
  if (child == 0) {
    EnsureTestUtility();
    InstallCrashFilter();
    Utility->Checkpoint("About to crash.");
    WriteThroughNull();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The handler has to end the process itself with 128 + 11 = 139. Death by the signal fails here,
  // and a write that did not fault would give status 0 from the _exit above.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGSEGV);

  std::string dump;
  DIR* d = opendir(".");
  // The name carries the time of the crash, so the file is found by its ending. The length is
  // tested first because size() - 4 would wrap around for a name such as ".".
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".dmp") == 0) dump = n;
  }
  closedir(d);
  ASSERT_FALSE(dump.empty());
  EXPECT_EQ(dump.rfind("application_name_user_", 0), 0u);
  std::string text = ReadFileBytes(dump);
  EXPECT_NE(text.find("signal: 11"), std::string::npos) << text;
  EXPECT_NE(text.find("address: 0x0000000000000000"), std::string::npos);
  EXPECT_NE(text.find("backtrace:"), std::string::npos);
  EXPECT_NE(text.find("memory map:"), std::string::npos);
  EXPECT_NE(text.find("[stack]"), std::string::npos);  // the map itself
  EXPECT_NE(text.find("About to crash."), std::string::npos);
  EXPECT_NE(ReadLog().find("About to crash."), std::string::npos);
}
