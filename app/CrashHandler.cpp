// The crash handler: a fatal signal writes a crash report into
// "application_name_user_<user>_<MM>-<DD>_<hh>-<mm>-<ss>.dmp" in the current directory and a
// line with the last checkpoints to the log.
//
// It runs in signal context, so it cannot ask the player anything (no window call is safe
// there): it always writes the report and ends the process. Everything the file name needs
// that is not safe to compute then (the user name, the time zone) is prepared at install time.
#include "app/GameState.h"
#include "app/Globals.h"
#include "app/String260.h"
#include "platform/dbghelp/dbghelp.h"

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

LPTOP_LEVEL_EXCEPTION_FILTER g_previousFilter = nullptr;
std::atomic<int> g_entered{0};
char g_userName[33] = "Unknown";
long g_utcOffset = 0;  // seconds east of UTC, at install time

void Put2(char* out, int v) {
  out[0] = static_cast<char>('0' + (v / 10) % 10);
  out[1] = static_cast<char>('0' + v % 10);
}

// Civil date from days since 1970-01-01 (proleptic Gregorian), without the C library.
void CivilFromDays(long long z, int& month, int& day) {
  z += 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
}

}  // namespace

// Builds the dump file name for a moment (seconds since the epoch, local offset applied);
// async-signal-safe. The month is counted from 0 (January is 00), as the dump names have
// always been.
void CrashDumpFileName(char* out, size_t size, const char* user, long long localSeconds) {
  char name[160];
  size_t n = 0;
  auto add = [&](const char* s) {
    while (*s && n < sizeof name - 1) name[n++] = *s++;
  };
  add("application_name_user_");
  add(user && user[0] ? user : "Unknown");
  long long days = localSeconds >= 0 ? localSeconds / 86400 : (localSeconds - 86399) / 86400;
  long long rest = localSeconds - days * 86400;
  int month = 1, day = 1;
  CivilFromDays(days, month, day);
  char stamp[16];  // _MM-DD_hh-mm-ss
  stamp[0] = '_';
  Put2(stamp + 1, month - 1);
  stamp[3] = '-';
  Put2(stamp + 4, day);
  stamp[6] = '_';
  Put2(stamp + 7, static_cast<int>(rest / 3600));
  stamp[9] = '-';
  Put2(stamp + 10, static_cast<int>(rest / 60 % 60));
  stamp[12] = '-';
  Put2(stamp + 13, static_cast<int>(rest % 60));
  stamp[15] = 0;
  add(stamp);
  add(".dmp");
  name[n] = 0;
  if (size == 0) return;
  size_t copy = n < size - 1 ? n : size - 1;
  std::memcpy(out, name, copy);
  out[copy] = 0;
}

void WriteCrashDump(EXCEPTION_POINTERS* info) {
  char fileName[200];
  CrashDumpFileName(fileName, sizeof fileName, g_userName, static_cast<long long>(time(nullptr)) + g_utcOffset);
  HANDLE file = CreateFile(fileName, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    static const char text[] = "Error: Can't create dump file\n";
    ssize_t ignored = write(2, text, sizeof text - 1);
    (void)ignored;
    return;
  }
  MINIDUMP_EXCEPTION_INFORMATION exception;
  exception.ThreadId = GetCurrentThreadId();
  exception.ExceptionPointers = info;
  exception.ClientPointers = FALSE;
  BOOL ok = MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file,
                              static_cast<MINIDUMP_TYPE>(MiniDumpFilterMemory | MiniDumpScanMemory), &exception,
                              nullptr, nullptr);
  int fd = HandleToFd(file);
  static const char trail[] = "\nlast checkpoints:\n";
  ssize_t ignored = write(fd, trail, sizeof trail - 1);
  (void)ignored;
  Pellam_WriteTrail(fd);
  if (!ok) {
    static const char text[] = "Error: Can't write dump file\n";
    ignored = write(2, text, sizeof text - 1);
  }
  CloseHandle(file);
  int log = Pellam_LogFd();
  if (log >= 0) {
    static const char line[] = "CRASH: fatal signal, crash report written; last checkpoints:\n";
    ignored = write(log, line, sizeof line - 1);
    Pellam_WriteTrail(log);
  }
}

LONG CrashFilter(EXCEPTION_POINTERS* info) {
  if (g_entered.exchange(1) != 0) return EXCEPTION_EXECUTE_HANDLER;
  WriteCrashDump(info);
  return EXCEPTION_EXECUTE_HANDLER;
}

void InstallCrashFilter() {
  char user[256];
  DWORD userSize = sizeof user;
  if (GetUserName(user, &userSize)) CopyText(g_userName, sizeof g_userName, user);  // at most 32 characters
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  g_utcOffset = local.tm_gmtoff;
  DbgHelp_Prepare();
  g_previousFilter = SetUnhandledExceptionFilter(CrashFilter);
}
