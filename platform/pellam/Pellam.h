// The utility object: the game's log and the checkpoint trace.
//
// Checkpoints are kept in memory (a small ring of the last texts) and do not touch the disk,
// so they are cheap enough to be recorded every frame; the trail of the last ones is written
// to the log with every Error and on a crash, so the log shows the last step reached.
#pragma once
#include "platform/com/com.h"

// {A4F89391-778F-4A3F-ABFA-95A1C759F484}
extern const IID IID_IPellam;

struct Pellam : IUnknown {
  // Opens (truncates) the log file for this run. The name is a game path ("Tennis.log"). When
  // the file cannot be created, the log goes to standard error, its first line saying why.
  virtual void OpenLog(const char* fileName) = 0;
  // Writes one error line, formatted like printf. Callers pass caught texts as arguments
  // ("Fatal error. %s\n", text), never as the format.
  virtual void Error(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
  // Records the step that is about to run.
  virtual void Checkpoint(const char* text) = 0;
  // Start calls, once each in this order right after OpenLog: a header line with the date,
  // a line with the start directory, a line that the log is ready.
  virtual void Startup1() = 0;
  virtual void Startup2() = 0;
  virtual void Startup3() = 0;

  // The last checkpoint text ("" before the first); for the crash report and the tests.
  virtual const char* LastCheckpoint() = 0;
  // Writes a plain information line to the log (start-up notes such as a missing picture).
  virtual void Info(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;

 protected:
  ~Pellam() = default;
};

// Creates the utility object. *object is null on failure (the caller tests only the pointer).
HRESULT CreateUtility(REFIID iid, void** object);

// The log's file descriptor (standard error's when the file could not be created), or -1
// before OpenLog: the crash report appends to it.
int Pellam_LogFd();
// Writes the checkpoint trail to a file descriptor using only async-signal-safe calls.
void Pellam_WriteTrail(int fd);
