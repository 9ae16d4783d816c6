// Kernel part of the Win32 subset on POSIX.
#include "platform/win32/win32.h"
#include "platform/win32/Path.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <pthread.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

// ---------------------------------------------------------------- time

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count) return FALSE;
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // The unit is one nanosecond, which must agree with QueryPerformanceFrequency: 2 s and 5 ns give
  // 2000000005.
  count->QuadPart = static_cast<LONGLONG>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) return FALSE;
  frequency->QuadPart = 1000000000LL;
  return TRUE;
}

DWORD GetTickCount() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // 12 s and 345678901 ns give 12345. The cast keeps the low 32 bits, so the count wraps to 0
  // after about 49.7 days; take differences in unsigned arithmetic to stay right across the wrap.
  return static_cast<DWORD>(static_cast<uint64_t>(ts.tv_sec) * 1000u + ts.tv_nsec / 1000000);
}

void GetLocalTime(SYSTEMTIME* t) {
  if (!t) return;
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  time_t secs = ts.tv_sec;
  struct tm tmv;
  localtime_r(&secs, &tmv);
  // struct tm counts years from 1900 and months from 0, while SYSTEMTIME holds the full year and
  // months 1 to 12.
  t->wYear = static_cast<WORD>(tmv.tm_year + 1900);
  t->wMonth = static_cast<WORD>(tmv.tm_mon + 1);
  t->wDayOfWeek = static_cast<WORD>(tmv.tm_wday);
  t->wDay = static_cast<WORD>(tmv.tm_mday);
  t->wHour = static_cast<WORD>(tmv.tm_hour);
  t->wMinute = static_cast<WORD>(tmv.tm_min);
  t->wSecond = static_cast<WORD>(tmv.tm_sec);
  t->wMilliseconds = static_cast<WORD>(ts.tv_nsec / 1000000);
}

void Sleep(DWORD ms) {
  // 1500 ms becomes 1 s and 500000000 ns, because nanosleep refuses a nanosecond part of a whole
  // second or more.
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>((ms % 1000) * 1000000L)};
  // When a signal interrupts the sleep, nanosleep stores the remaining time in ts, so the next
  // round sleeps only the rest.
  while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {}
}

// ---------------------------------------------------------------- user

BOOL GetUserName(char* buffer, DWORD* size) {
  if (!buffer || !size) return FALSE;
  std::string name;
  struct passwd pw;
  struct passwd* result = nullptr;
  char buf[4096];
  // The account database entry of the effective user comes first; the USER variable is only a
  // fallback for a missing or empty entry.
  if (getpwuid_r(geteuid(), &pw, buf, sizeof buf, &result) == 0 && result && result->pw_name)
    name = result->pw_name;
  if (name.empty()) {
    const char* env = std::getenv("USER");
    if (env) name = env;
  }
  if (name.empty()) return FALSE;
  // The size includes the terminating zero in both outcomes: a two-letter name needs 3, and a
  // smaller buffer gets that 3 back with FALSE and no text.
  if (name.size() + 1 > *size) { *size = static_cast<DWORD>(name.size() + 1); return FALSE; }
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size() + 1);
  return TRUE;
}

// ---------------------------------------------------------------- directories and files

DWORD GetCurrentDirectory(DWORD size, char* buffer) {
  char tmp[4096];
  if (!getcwd(tmp, sizeof tmp)) return 0;
  size_t n = std::strlen(tmp);
  // The result has two meanings: the needed size with the terminator when the buffer is missing or
  // too small, and the length without it on success. For "/tmp" that is 5 or 4, so callers compare
  // the result with their buffer size.
  if (!buffer || n + 1 > size) return static_cast<DWORD>(n + 1);
  std::memcpy(buffer, tmp, n + 1);
  return static_cast<DWORD>(n);
}

BOOL SetCurrentDirectory(const char* path) {
  if (!path) return FALSE;
  return chdir(ResolvePath(path).c_str()) == 0;
}

DWORD GetFullPathName(const char* name, DWORD size, char* buffer, char** filePart) {
  if (!name) return 0;
  std::string p = ResolvePath(name);
  if (p.empty()) p = ".";
  char real[4096];
  std::string full;
  // For an existing file realpath also removes links and ".." parts. The fallback below only
  // joins: "b/../c" in /a stays "/a/b/../c".
  if (realpath(p.c_str(), real)) {
    full = real;
  } else {
    // The file does not exist (yet): make the name absolute without resolving links.
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return 0;
    full = p[0] == '/' ? p : std::string(cwd) + "/" + p;
  }
  if (!buffer || full.size() + 1 > size) return static_cast<DWORD>(full.size() + 1);
  std::memcpy(buffer, full.c_str(), full.size() + 1);
  // Points into the caller's buffer, so it lives only as long as that does. It is left untouched
  // when the buffer was too small.
  if (filePart) {
    char* slash = std::strrchr(buffer, '/');
    *filePart = slash ? slash + 1 : buffer;
  }
  return static_cast<DWORD>(full.size());
}

BOOL CreateDirectory(const char* path, void*) {
  if (!path) return FALSE;
  return mkdir(ResolvePath(path).c_str(), 0777) == 0;
}

int _mkdir(const char* path) { return CreateDirectory(path, nullptr) ? 0 : -1; }

BOOL DeleteFile(const char* name) {
  if (!name) return FALSE;
  return unlink(ResolvePath(name).c_str()) == 0;
}

BOOL MoveFileReplace(const char* from, const char* to) {
  if (!from || !to) return FALSE;
  // rename replaces an existing target in one step, but fails when the two paths are on different
  // file systems.
  return rename(ResolvePath(from).c_str(), ResolvePath(to).c_str()) == 0;
}

BOOL FileExists(const char* name) {
  if (!name) return FALSE;
  struct stat st;
  // Folders count as existing too. stat follows links, so a link whose target is gone counts as
  // missing.
  return stat(ResolvePath(name).c_str(), &st) == 0;
}

// File handles are file descriptors moved into a range no heap pointer uses, so CloseHandle
// tells them from thread and search handles.
static const intptr_t kFdBase = 0x10000;
// The end is exclusive, which leaves room for descriptors 0 to 65535; descriptor 3 becomes handle
// 0x10003.
static const intptr_t kFdEnd = 0x20000;

// Gives -1 for a handle outside the file range, which CloseHandle takes as the sign to try a
// thread handle.
int HandleToFd(HANDLE h) {
  intptr_t v = reinterpret_cast<intptr_t>(h);
  return v >= kFdBase && v < kFdEnd ? static_cast<int>(v - kFdBase) : -1;
}

static HANDLE FdToHandle(int fd) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd) + kFdBase); }

HANDLE CreateFile(const char* name, DWORD access, DWORD, void*, DWORD creation, DWORD, HANDLE) {
  if (!name) return INVALID_HANDLE_VALUE;
  int flags = 0;
  if ((access & GENERIC_READ) && (access & GENERIC_WRITE)) flags = O_RDWR;
  else if (access & GENERIC_WRITE) flags = O_WRONLY;
  else flags = O_RDONLY;
  // CREATE_ALWAYS empties an existing file and CREATE_NEW fails on one. Other creation values add
  // no flag, so the file must already be there.
  if (creation == CREATE_ALWAYS) flags |= O_CREAT | O_TRUNC;
  else if (creation == CREATE_NEW) flags |= O_CREAT | O_EXCL;
  flags |= O_CLOEXEC;
  int fd;
  // A plain real path is opened as it is, without allocating (the crash report uses this).
  bool plain = !std::strchr(name, '\\') && (creation == CREATE_ALWAYS || creation == CREATE_NEW);
  if (plain) fd = open(name, flags, 0666);
  else fd = open(ResolvePath(name).c_str(), flags, 0666);
  // A descriptor beyond the range would not be recognised by HandleToFd later, so it is closed
  // here and the call fails.
  if (fd < 0 || fd >= kFdEnd - kFdBase) {
    if (fd >= 0) close(fd);
    return INVALID_HANDLE_VALUE;
  }
  return FdToHandle(fd);
}

BOOL WriteFile(HANDLE file, const void* data, DWORD size, DWORD* written, void*) {
  int fd = HandleToFd(file);
  if (written) *written = 0;
  if (fd < 0) return FALSE;
  const char* p = static_cast<const char*>(data);
  DWORD done = 0;
  // write may accept only part of the data: if 4 of 10 bytes go out, the next round sends 6 from p
  // + 4. After an error *written still tells how many bytes got through.
  while (done < size) {
    ssize_t n = write(fd, p + done, size - done);
    if (n < 0) { if (errno == EINTR) continue; break; }
    done += static_cast<DWORD>(n);
  }
  if (written) *written = done;
  return done == size;
}

BOOL ReadFile(HANDLE file, void* data, DWORD size, DWORD* read, void*) {
  int fd = HandleToFd(file);
  if (read) *read = 0;
  if (fd < 0) return FALSE;
  ssize_t n;
  // Reads once and does not loop to fill the buffer. Fewer bytes than asked for, or 0 at the end
  // of the file, still return TRUE, so callers must look at *read.
  do { n = ::read(fd, data, size); } while (n < 0 && errno == EINTR);
  if (n < 0) return FALSE;
  if (read) *read = static_cast<DWORD>(n);
  return TRUE;
}

// ---------------------------------------------------------------- file search

namespace {

const uint32_t kSearchMagic = 0x46494E44;  // "FIND"
const uint32_t kThreadMagic = 0x54485244;  // "THRD"

// The state of one search, owning the open folder until FindClose. magic comes first here and in
// ThreadHandle, so CloseHandle can read it from either kind and turn a search handle away.
struct SearchHandle {
  uint32_t magic = kSearchMagic;
  DIR* dir = nullptr;
  std::string folder;
  std::string pattern;
};

// Windows semantics: a pattern ending in ".*" also matches names without an extension,
// so "*.*" lists every entry.
bool PatternMatches(const std::string& pattern, const char* name) {
  if (fnmatch(pattern.c_str(), name, FNM_CASEFOLD) == 0) return true;
  // "save.*" does not match "SAVE" above for lack of a dot; cut to "save" it does, ignoring case.
  // Names that contain a dot never get this second try.
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 && !std::strchr(name, '.'))
    return fnmatch(pattern.substr(0, pattern.size() - 2).c_str(), name, FNM_CASEFOLD) == 0;
  return false;
}

// Continues from where the folder stream stands, so successive calls give successive matches, in
// the order readdir delivers them. "." and ".." are not filtered out.
bool NextMatch(SearchHandle* s, WIN32_FIND_DATA* data) {
  while (dirent* e = readdir(s->dir)) {
    if (!PatternMatches(s->pattern, e->d_name)) continue;
    std::memset(data, 0, sizeof *data);
    std::snprintf(data->cFileName, sizeof data->cFileName, "%s", e->d_name);
    std::string full = s->folder.empty() ? e->d_name : s->folder + "/" + e->d_name;
    struct stat st;
    // An entry that stat cannot follow, such as a dangling link, is still reported, as a normal
    // file of size 0.
    if (stat(full.c_str(), &st) == 0) {
      data->dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
      // The 64-bit size is split in two: 5 GiB (0x140000000) gives low 0x40000000 and high 1.
      data->nFileSizeLow = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) & 0xFFFFFFFFu);
      data->nFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
    } else {
      data->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
    }
    return true;
  }
  return false;
}

}  // namespace

HANDLE FindFirstFile(const char* pattern, WIN32_FIND_DATA* data) {
  if (!pattern || !data) return INVALID_HANDLE_VALUE;
  std::string p(pattern);
  for (char& c : p) if (c == '\\') c = '/';
  size_t slash = p.rfind('/');
  auto* s = new SearchHandle;
  if (slash == std::string::npos) {
    s->pattern = p;
  } else {
    s->folder = ResolvePath(p.substr(0, slash));
    // A pattern like "/x*" has nothing before its slash. An empty folder would be opened as "."
    // below, so it is turned into the root here.
    if (s->folder.empty()) s->folder = "/";
    s->pattern = p.substr(slash + 1);
  }
  s->dir = opendir(s->folder.empty() ? "." : s->folder.c_str());
  // The first match is fetched at once, so a search without matches fails like a missing folder,
  // and the caller then has nothing to close.
  if (!s->dir || !NextMatch(s, data)) {
    if (s->dir) closedir(s->dir);
    delete s;
    return INVALID_HANDLE_VALUE;
  }
  return s;
}

BOOL FindNextFile(HANDLE search, WIN32_FIND_DATA* data) {
  auto* s = static_cast<SearchHandle*>(search);
  if (!s || search == INVALID_HANDLE_VALUE || s->magic != kSearchMagic || !data) return FALSE;
  return NextMatch(s, data);
}

BOOL FindClose(HANDLE search) {
  auto* s = static_cast<SearchHandle*>(search);
  if (!s || search == INVALID_HANDLE_VALUE || s->magic != kSearchMagic) return FALSE;
  closedir(s->dir);
  s->magic = 0;
  delete s;
  return TRUE;
}

// ---------------------------------------------------------------- threads

namespace {

struct ThreadHandle {
  uint32_t magic = kThreadMagic;
  pthread_t thread{};
  LPTHREAD_START_ROUTINE start = nullptr;
  void* parameter = nullptr;
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  DWORD exitCode = STILL_ACTIVE;
  std::atomic<int> refs{2};  // the handle and the running thread
};

// fetch_sub returns the count before the subtraction, so 1 marks the last owner. The handle may
// therefore be closed while the thread still runs; whichever side finishes last deletes the
// record.
void DropRef(ThreadHandle* t) {
  if (t->refs.fetch_sub(1) == 1) {
    t->magic = 0;
    delete t;
  }
}

void* ThreadMain(void* arg) {
  auto* t = static_cast<ThreadHandle*>(arg);
  DWORD code = t->start(t->parameter);
  {
    // The result and the flag change together under the mutex, so a waiter cannot test the flag,
    // miss the notification and then sleep on.
    std::lock_guard<std::mutex> lock(t->mutex);
    t->exitCode = code;
    t->finished = true;
  }
  // This must come before DropRef, which may delete t along with its condition variable.
  t->done.notify_all();
  DropRef(t);
  return nullptr;
}

}  // namespace

HANDLE CreateThread(void*, size_t stackSize, LPTHREAD_START_ROUTINE start, void* parameter, DWORD,
                    DWORD* threadId) {
  if (!start) return nullptr;
  auto* t = new ThreadHandle;
  t->start = start;
  t->parameter = parameter;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // Nobody joins the thread: the system frees its resources when it ends, and WaitForSingleObject
  // relies on the condition variable instead.
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  // A request of 4096 bytes is raised to 65536, while 0 keeps the system's default size.
  if (stackSize) pthread_attr_setstacksize(&attr, stackSize < 65536 ? 65536 : stackSize);
  int rc = pthread_create(&t->thread, &attr, ThreadMain, t);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    // The thread never started, so its reference will never be dropped; DropRef would take off
    // only one of the two.
    delete t;
    return nullptr;
  }
  if (threadId) *threadId = static_cast<DWORD>(reinterpret_cast<uintptr_t>(t) & 0xFFFFFFFFu);
  return t;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD ms) {
  auto* t = static_cast<ThreadHandle*>(handle);
  if (!t || t->magic != kThreadMagic) return WAIT_FAILED;
  std::unique_lock<std::mutex> lock(t->mutex);
  // The flag is tested before sleeping, so a thread that ended earlier returns at once. Waiting
  // consumes nothing and keeps the handle's reference, so it can be repeated and CloseHandle is
  // still due; a time of 0 just polls.
  if (ms == INFINITE) {
    t->done.wait(lock, [t] { return t->finished; });
    return WAIT_OBJECT_0;
  }
  return t->done.wait_for(lock, std::chrono::milliseconds(ms), [t] { return t->finished; }) ? WAIT_OBJECT_0
                                                                                           : WAIT_TIMEOUT;
}

BOOL GetExitCodeThread(HANDLE handle, DWORD* code) {
  auto* t = static_cast<ThreadHandle*>(handle);
  if (!t || t->magic != kThreadMagic || !code) return FALSE;
  std::lock_guard<std::mutex> lock(t->mutex);
  *code = t->exitCode;
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
  if (!handle || handle == INVALID_HANDLE_VALUE) return FALSE;
  // The file range must be tested first, because a file handle is only a number and reading magic
  // through it would access an invalid address.
  int fd = HandleToFd(handle);
  if (fd >= 0) return close(fd) == 0;
  auto* t = static_cast<ThreadHandle*>(handle);
  if (t->magic != kThreadMagic) return FALSE;
  DropRef(t);
  return TRUE;
}

DWORD GetCurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }
DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

// ---------------------------------------------------------------- critical sections

static_assert(sizeof(pthread_mutex_t) <= sizeof(CRITICAL_SECTION::opaque), "mutex fits");

// The mutex lives inside the caller's structure, so that structure must stay at its address and
// not be copied between initialisation and deletion.
static pthread_mutex_t* AsMutex(CRITICAL_SECTION* cs) { return reinterpret_cast<pthread_mutex_t*>(cs->opaque); }

void InitializeCriticalSection(CRITICAL_SECTION* cs) {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  // The owning thread may enter again, as Win32 code expects; each successful enter then needs its
  // own leave.
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(AsMutex(cs), &attr);
  pthread_mutexattr_destroy(&attr);
}
void EnterCriticalSection(CRITICAL_SECTION* cs) { pthread_mutex_lock(AsMutex(cs)); }
BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs) { return pthread_mutex_trylock(AsMutex(cs)) == 0; }
void LeaveCriticalSection(CRITICAL_SECTION* cs) { pthread_mutex_unlock(AsMutex(cs)); }
void DeleteCriticalSection(CRITICAL_SECTION* cs) { pthread_mutex_destroy(AsMutex(cs)); }

LONG InterlockedIncrement(volatile LONG* value) { return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST); }
// Returns the new value, so going from 1 returns 0, which reference counts can test for.
LONG InterlockedDecrement(volatile LONG* value) { return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST); }

// ---------------------------------------------------------------- unhandled-exception filter

namespace {

LPTOP_LEVEL_EXCEPTION_FILTER g_filter = nullptr;
const int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Static memory for the crash handler's stack, since a stack overflow leaves no room on the
// thread's own.
alignas(16) unsigned char g_altStack[256 * 1024];

// Passes the signal to the filter in Win32 form; ExceptionCode holds the signal number, not a
// Windows exception code.
void CrashSignal(int sig, siginfo_t* info, void* context) {
  EXCEPTION_RECORD record;
  record.ExceptionCode = static_cast<DWORD>(sig);
  record.ExceptionAddress = info ? info->si_addr : nullptr;
  EXCEPTION_POINTERS pointers{&record, context};
  LPTOP_LEVEL_EXCEPTION_FILTER filter = g_filter;
  LONG result = filter ? filter(&pointers) : EXCEPTION_CONTINUE_SEARCH;
  // Ends at once without exit handlers or flushing of stdio; signal 11 gives exit status 139.
  if (result == EXCEPTION_EXECUTE_HANDLER) _exit(128 + sig);
  // The system's default handling: the default action of the signal ends the process.
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigaction(sig, &dfl, nullptr);
  // The signal is blocked while its handler runs, so this one stays pending and takes effect when
  // the handler returns.
  raise(sig);
}

}  // namespace

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter) {
  LPTOP_LEVEL_EXCEPTION_FILTER previous = g_filter;
  g_filter = filter;
  static bool installed = false;
  // The handlers are installed once, with the first non-null filter. Later calls only exchange
  // g_filter, and with null CrashSignal falls through to the default action.
  if (!installed && filter) {
    installed = true;
    stack_t ss;
    std::memset(&ss, 0, sizeof ss);
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof g_altStack;
    sigaltstack(&ss, nullptr);
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = CrashSignal;
    // SA_RESETHAND restores the default action before the handler runs, so the same signal raised
    // again inside the filter cannot start the handler a second time.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    for (int sig : kCrashSignals) sigaction(sig, &sa, nullptr);
  }
  return previous;
}
