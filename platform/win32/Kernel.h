// The kernel part of the Win32 subset: performance counter, local time, user name, files and
// directories, file search, threads, critical sections and interlocked counters.
// Included by platform/win32/win32.h.
#pragma once
#include "platform/win32/win32.h"

// ---- time ----
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
DWORD GetTickCount();

typedef struct _SYSTEMTIME {
  WORD wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
} SYSTEMTIME;
// wMonth is 1..12, as documented.
void GetLocalTime(SYSTEMTIME* time);
void Sleep(DWORD milliseconds);

// ---- user ----
// The login name of the user running the game. *size is the buffer size in; the length
// including the terminator out. FALSE (and nothing written) when the buffer is too small or
// the name cannot be found.
BOOL GetUserName(char* buffer, DWORD* size);

// ---- directories and files ----
// Both return the number of characters written (0 on failure), like the documented calls.
DWORD GetCurrentDirectory(DWORD size, char* buffer);
BOOL SetCurrentDirectory(const char* path);
// The absolute form of a game path (backslashes and case resolved). 0 on failure.
DWORD GetFullPathName(const char* name, DWORD size, char* buffer, char** filePart);
BOOL CreateDirectory(const char* path, void* securityAttributes);
BOOL DeleteFile(const char* name);
BOOL MoveFileReplace(const char* from, const char* to);  // rename(), replacing the target
// 0 success, -1 failure (also when it already exists), like the C runtime's _mkdir.
int _mkdir(const char* path);
BOOL FileExists(const char* name);

#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x1u
#define FILE_SHARE_WRITE 0x2u
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define FILE_ATTRIBUTE_NORMAL 0x80u
#define FILE_ATTRIBUTE_DIRECTORY 0x10u
// A file handle is a POSIX file descriptor behind HANDLE. CreateFile is async-signal-safe
// when given a real path (no backslashes), so the crash report may use it.
HANDLE CreateFile(const char* name, DWORD access, DWORD share, void* security, DWORD creation,
                  DWORD flags, HANDLE templateFile);
BOOL WriteFile(HANDLE file, const void* data, DWORD size, DWORD* written, void* overlapped);
BOOL ReadFile(HANDLE file, void* data, DWORD size, DWORD* read, void* overlapped);
int HandleToFd(HANDLE h);

// File search: FindFirstFile("Users\\*.dat", &data) ... FindNextFile ... FindClose.
// The pattern's folder part is resolved like every game path; the last part may hold
// '*' and '?' and matches names ignoring case. "." and ".." are reported like any entry.
typedef struct _WIN32_FIND_DATA {
  DWORD dwFileAttributes;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  char cFileName[MAX_PATH];
} WIN32_FIND_DATA;
HANDLE FindFirstFile(const char* pattern, WIN32_FIND_DATA* data);
BOOL FindNextFile(HANDLE search, WIN32_FIND_DATA* data);
BOOL FindClose(HANDLE search);

// ---- threads ----
typedef DWORD (*LPTHREAD_START_ROUTINE)(void* parameter);
#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0u
#define WAIT_TIMEOUT 258u
#define WAIT_FAILED 0xFFFFFFFFu
#define STILL_ACTIVE 259u
// A thread handle is closed with CloseHandle (after or instead of waiting for it).
HANDLE CreateThread(void* security, size_t stackSize, LPTHREAD_START_ROUTINE start, void* parameter,
                    DWORD flags, DWORD* threadId);
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
BOOL GetExitCodeThread(HANDLE thread, DWORD* code);
BOOL CloseHandle(HANDLE handle);
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();

// ---- critical sections (recursive, like the real ones) ----
typedef struct _CRITICAL_SECTION {
  alignas(8) unsigned char opaque[64];
} CRITICAL_SECTION;
void InitializeCriticalSection(CRITICAL_SECTION* cs);
void EnterCriticalSection(CRITICAL_SECTION* cs);
BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs);
void LeaveCriticalSection(CRITICAL_SECTION* cs);
void DeleteCriticalSection(CRITICAL_SECTION* cs);

// ---- interlocked counters ----
LONG InterlockedIncrement(volatile LONG* value);
LONG InterlockedDecrement(volatile LONG* value);

// ---- unhandled-exception filter (crash handling) ----
// On Linux a crash is a fatal signal. EXCEPTION_POINTERS carries the signal, the faulting
// address and the machine context to the filter.
typedef struct _EXCEPTION_RECORD {
  DWORD ExceptionCode;      // the signal number
  void* ExceptionAddress;   // the faulting address (si_addr)
} EXCEPTION_RECORD;
typedef struct _EXCEPTION_POINTERS {
  EXCEPTION_RECORD* ExceptionRecord;
  void* ContextRecord;      // the ucontext_t of the signal
} EXCEPTION_POINTERS;
#define EXCEPTION_EXECUTE_HANDLER 1
#define EXCEPTION_CONTINUE_SEARCH 0
typedef LONG (*LPTOP_LEVEL_EXCEPTION_FILTER)(EXCEPTION_POINTERS* info);
// Installs the filter for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT (on an alternate stack,
// so a stack overflow reaches it too) and returns the filter it replaces (null the first time).
// The filter runs in signal context: it must only do async-signal-safe work.
// EXCEPTION_EXECUTE_HANDLER ends the process at once (exit code 128 + signal);
// EXCEPTION_CONTINUE_SEARCH hands the signal to the system's default action.
LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);
