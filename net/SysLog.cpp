/*
 * Writes the network log as a file stream guarded by one mutex, flushing after each entry. The
 * constructor opens the file and writes a header, Line and Piece add text, and the destructor
 * closes with a header that includes the running time. Level is the switch they all obey: a failed
 * open raises it to 4, and later writes are then skipped.
 */
#include "net/SysLog.h"

#include <cstdio>
#include <iostream>

SysLog NetLog;

SysLog::SysLog(const char* name) {
  StartTime = std::time(nullptr);
  // Level has to be set before Open, which reads it and may raise it to 4.
  Level = 1;
  Open(name);
}

SysLog::~SysLog() {
  std::lock_guard<std::mutex> hold(lock_);
  if (Level < 4) {
    *this << '\n';
    WriteHeaderLocked(true);
  }
  close();
}

void SysLog::Open(const char* name) {
  if (Level > 3) {
    std::cout << "Logging disabled (QUIET_MODE set)" << std::endl;
    return;
  }
  open(name, std::ios::out | std::ios::trunc);
  if (!is_open()) {
    std::cout << "ERROR: Log file " << name << " could not be opened for write access." << std::endl;
    Level = 4;
    return;
  }
  FileName = name;
  std::lock_guard<std::mutex> hold(lock_);
  // The mutex is not recursive, so with the lock held this must be the Locked variant; WriteHeader
  // would lock it a second time.
  WriteHeaderLocked(false);
}

void SysLog::WriteHeader(bool withTime) {
  std::lock_guard<std::mutex> hold(lock_);
  WriteHeaderLocked(withTime);
}

void SysLog::WriteHeaderLocked(bool withTime) {
  if (Level > 3) return;
  // Clears error flags left by an earlier write, which would otherwise suppress the header.
  clear();
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char date[48], clock[48], line[400];
  // tm_mon counts from 0 and tm_year from 1900: a tm_year of 124 is printed as 24.
  std::snprintf(date, sizeof date, "%02d/%02d/%02d", utc.tm_mon + 1, utc.tm_mday, utc.tm_year % 100);
  std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", utc.tm_hour, utc.tm_min, utc.tm_sec);
  std::snprintf(line, sizeof line, "DATE: %s - %s%30s", date, clock, FileName.c_str());
  *this << line << '\n' << std::flush;
  *this << '\n' << std::flush;
  if (withTime) {
    long elapsed = static_cast<long>(now - StartTime);
    // The system clock may have been set back since the start.
    if (elapsed < 0) elapsed = 0;
    std::snprintf(line, sizeof line, "Execution time: %d minutes %d seconds", static_cast<int>(elapsed / 60),
                  static_cast<int>(elapsed % 60));
    *this << line << '\n' << std::flush;
  }
}

void SysLog::Line(const std::string& text) {
  std::lock_guard<std::mutex> hold(lock_);
  if (Level > 3) return;
  *this << text << '\n' << std::flush;
}

void SysLog::Piece(const std::string& text) {
  std::lock_guard<std::mutex> hold(lock_);
  if (Level > 3) return;
  *this << text << std::flush;
}
