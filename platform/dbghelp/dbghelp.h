// The crash report that stands in for a minidump: a text file with the signal, the faulting
// address, the instruction pointer, the thread, a backtrace and the process's memory map.
// MiniDumpWriteDump uses only async-signal-safe calls, so it may run in a signal handler.
#pragma once
#include "platform/win32/win32.h"

typedef enum _MINIDUMP_TYPE {
  MiniDumpNormal = 0x0,
  MiniDumpWithDataSegs = 0x1,
  MiniDumpWithFullMemory = 0x2,
  MiniDumpFilterMemory = 0x8,
  MiniDumpScanMemory = 0x10,
} MINIDUMP_TYPE;

typedef struct _MINIDUMP_EXCEPTION_INFORMATION {
  DWORD ThreadId;
  EXCEPTION_POINTERS* ExceptionPointers;
  BOOL ClientPointers;
} MINIDUMP_EXCEPTION_INFORMATION;

// The pseudo handle of the current process.
HANDLE GetCurrentProcess();

// Writes the report into file (a handle from CreateFile). TRUE when everything was written.
BOOL MiniDumpWriteDump(HANDLE process, DWORD processId, HANDLE file, MINIDUMP_TYPE dumpType,
                       const MINIDUMP_EXCEPTION_INFORMATION* exceptionParam, const void* userStreamParam,
                       const void* callbackParam);

// Loads what the backtrace needs ahead of time (a first backtrace allocates); called when
// the crash handler is installed.
void DbgHelp_Prepare();
