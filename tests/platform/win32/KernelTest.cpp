// The kernel calls the game relies on: file search, directories, file handles, threads and
// critical sections, the message queue without a window.
#include "platform/win32/win32.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

namespace {

// Moves the whole process into a new directory so that relative names land there. The working
// directory is shared by all threads, so no other test may run beside one that holds this object.
struct TempDir {
  TempDir() {
    char tmpl[] = "/tmp/kerneltest.XXXXXX";
    path = mkdtemp(tmpl);
    char cwd[4096];
    old = getcwd(cwd, sizeof cwd);
    EXPECT_EQ(chdir(path.c_str()), 0);
  }
  ~TempDir() {
    // Leaves the directory before deleting it, so the process is not left standing in a removed
    // folder.
    EXPECT_EQ(chdir(old.c_str()), 0);
    EXPECT_EQ(std::system(("rm -rf " + path).c_str()), 0);
  }
  std::string path, old;
};

void Touch(const std::string& name) { std::ofstream(name) << "x"; }

// Returns a set because directory order is not fixed. No match and a missing folder both give an
// empty one. The first call already delivers an entry, hence the do loop, and a failed search has
// no handle to close.
std::set<std::string> Find(const char* pattern) {
  std::set<std::string> names;
  WIN32_FIND_DATA data;
  HANDLE h = FindFirstFile(pattern, &data);
  if (h == INVALID_HANDLE_VALUE) return names;
  do names.insert(data.cFileName);
  while (FindNextFile(h, &data));
  EXPECT_TRUE(FindClose(h));
  return names;
}

}  // namespace

TEST(Kernel, FileSearchMatchesPatternsIgnoringCaseInGamePaths) {
  TempDir dir;
  ASSERT_EQ(_mkdir("Users"), 0);
  EXPECT_EQ(_mkdir("Users"), -1);  // exists already
  Touch("Users/Anna.dat");
  Touch("Users/bob.DAT");
  Touch("Users/notes.txt");
  // Case is ignored in the folder and in the extension, yet the names come back as spelled on
  // disk.
  EXPECT_EQ(Find("users\\*.dat"), (std::set<std::string>{"Anna.dat", "bob.DAT"}));
  EXPECT_EQ(Find("Users\\?ob.dat"), (std::set<std::string>{"bob.DAT"}));
  EXPECT_TRUE(Find("Users\\*.sav").empty());
  Touch("Users/README");
  std::set<std::string> all = Find("Users\\*.*");  // as on Windows: names without a dot too
  EXPECT_TRUE(all.count("README") && all.count("Anna.dat") && all.count("notes.txt"));
  // The pattern's ".*" also matches a name with no extension at all.
  EXPECT_EQ(Find("Users\\readme.*"), (std::set<std::string>{"README"}));
  ASSERT_EQ(unlink("Users/README"), 0);
  EXPECT_TRUE(Find("Missing\\*.dat").empty());

  char full[260];
  ASSERT_GT(GetFullPathName("USERS\\anna.dat", sizeof full, full, nullptr), 0u);
  char real[4096];
  ASSERT_TRUE(realpath("Users/Anna.dat", real));
  // Equality with realpath shows that the wrongly cased input was turned into the spelling on
  // disk, and not merely prefixed with the current directory.
  EXPECT_STREQ(full, real);
  EXPECT_TRUE(FileExists("users\\ANNA.dat"));
  EXPECT_TRUE(DeleteFile("users\\ANNA.dat"));
  EXPECT_FALSE(FileExists("Users\\Anna.dat"));

  HANDLE f = CreateFile("dump.dmp", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(f, "hello", 5, &written, nullptr));
  EXPECT_EQ(written, 5u);
  EXPECT_TRUE(CloseHandle(f));
  struct stat st;
  ASSERT_EQ(stat("dump.dmp", &st), 0);
  EXPECT_EQ(st.st_size, 5);
}

namespace {

CRITICAL_SECTION g_lock;
// A plain long, so the total is exact only if the lock keeps the two threads apart.
long g_counter = 0;

// Each entry needs its own leave: with one missing, the lock would stay with this thread and the
// other would wait forever. The return value becomes the thread's exit code.
DWORD CountUp(void* arg) {
  int n = *static_cast<int*>(arg);
  for (int i = 0; i < n; ++i) {
    EnterCriticalSection(&g_lock);
    EnterCriticalSection(&g_lock);  // recursive, as the game's locks are
    ++g_counter;
    LeaveCriticalSection(&g_lock);
    LeaveCriticalSection(&g_lock);
  }
  return 7;
}

}  // namespace

TEST(Kernel, ThreadsAndCriticalSections) {
  InitializeCriticalSection(&g_lock);
  int n = 20000;
  // Both threads read the same local n, so the waits below must finish before it goes out of
  // scope.
  HANDLE a = CreateThread(nullptr, 0, CountUp, &n, 0, nullptr);
  HANDLE b = CreateThread(nullptr, 0, CountUp, &n, 0, nullptr);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(WaitForSingleObject(a, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(b, 5000), WAIT_OBJECT_0);
  DWORD code = 0;
  // Asked after the wait, since a running thread has no final code yet, and before the handle is
  // closed.
  EXPECT_TRUE(GetExitCodeThread(a, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_TRUE(CloseHandle(a));
  EXPECT_TRUE(CloseHandle(b));
  // Two threads of 20000 rounds each; a lost update would leave the sum short.
  EXPECT_EQ(g_counter, 40000);
  DeleteCriticalSection(&g_lock);

  volatile LONG v = 0;
  EXPECT_EQ(InterlockedIncrement(&v), 1);
  EXPECT_EQ(InterlockedDecrement(&v), 0);

  LARGE_INTEGER f, c1, c2;
  ASSERT_TRUE(QueryPerformanceFrequency(&f));
  QueryPerformanceCounter(&c1);
  Sleep(5);
  QueryPerformanceCounter(&c2);
  // Ticks divided by the frequency give seconds. The limit is 4 ms for a 5 ms sleep, to allow for
  // clock granularity.
  EXPECT_GE(static_cast<double>(c2.QuadPart - c1.QuadPart) / static_cast<double>(f.QuadPart), 0.004);

  SYSTEMTIME t;
  GetLocalTime(&t);
  EXPECT_GE(t.wMonth, 1);
  EXPECT_LE(t.wMonth, 12);
  char user[64];
  DWORD size = sizeof user;
  // The size returned counts the terminating zero. A machine may have no user name to give, so a
  // failed call is accepted.
  if (GetUserName(user, &size)) { EXPECT_EQ(std::strlen(user) + 1, size); }
}

TEST(Kernel, QuitMessageComesAfterThePostedOnesWithItsCode) {
  MSG msg;
  // Messages left by earlier tests would come out ahead of the ones posted here.
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {}
  PostMessage(nullptr, WM_USER + 1, 11, 0);
  // Posted between the two others but delivered after both: the order out is 11, 22, quit.
  PostQuitMessage(1);
  PostMessage(nullptr, WM_USER + 2, 22, 0);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));  // the peek left it in place
  EXPECT_EQ(msg.wParam, 11u);
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 22u);
  // GetMessage returns zero for the quit message alone, yet still fills msg, so the exit code 1
  // can be read from wParam.
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 1u);
  // The quit message is delivered once and does not stay in the queue.
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
}
