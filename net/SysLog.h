// The network log: session events and failures of the network code, one line each, in a
// text file of its own ("syslog.log" in the current directory, truncated at each start),
// apart from the program log. Each line is flushed as it is written, so the file shows what
// happened up to a crash. Both the main thread and a match's receive thread write to it, so
// every write takes the logger's lock.
#pragma once
#include <ctime>
#include <fstream>
#include <mutex>
#include <string>

class SysLog : public std::ofstream {
 public:
  std::string FileName;
  int Level = 1;            // 1 normal; above 3 quiet: nothing is written to the file
  std::time_t StartTime = 0;

  // Start time now, level 1, Open(name).
  explicit SysLog(const char* name = "syslog.log");
  // An empty line and the closing header with the execution time (unless quiet).
  ~SysLog() override;

  // Creates or truncates the file and writes the opening header. A file that cannot be
  // opened is reported on standard output and turns the logger quiet (level 4).
  void Open(const char* name);
  // "DATE: MM/DD/YY - hh:mm:ss" (UTC) with the file name right-aligned in 30 columns and an
  // empty line; with withTime also "Execution time: M minutes S seconds" since the start.
  void WriteHeader(bool withTime);

  // One whole line (a line break added), flushed.
  void Line(const std::string& text);
  // A piece of a line, no line break: the text before " -> " that a session end completes.
  void Piece(const std::string& text);

 private:
  std::mutex lock_;
  void WriteHeaderLocked(bool withTime);
};

// The one network log of the program, built before main and closed after it.
extern SysLog NetLog;
