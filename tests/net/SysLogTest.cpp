/*
 * Checks the log file's exact text and the logger's behaviour when the file cannot be opened. Each
 * SysLog lives in an inner block, because its destructor writes the closing lines and the file is
 * complete only after that.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

#include "net/SysLog.h"

namespace {
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

TEST(SysLog, WritesHeaderLinesAndTheExecutionTimeAndStartsFreshEachRun) {
  // A folder of this run's own: test programs of several build folders run side by side.
  char folder[] = "/tmp/syslog_test_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr) << std::strerror(errno);
  const std::string path = std::string(folder) + "/syslog.log";
  {
    std::ofstream old(path);
    old << "from an earlier run\n";
  }
  {
    SysLog log(path.c_str());
    // Moving the start back 125 seconds yields "2 minutes 5 seconds" without waiting.
    log.StartTime -= 125;
    log.Line("Sent RM_END_SESSION message");
    // Piece ends no line, so the next Line continues on the same one.
    log.Piece("ClientSession() return false. -> ");
    log.Line("Client  session closed.");
  }
  std::string text = ReadAll(path);
  EXPECT_EQ(text.find("from an earlier run"), std::string::npos);
  // The header right-aligns the path in 30 columns; a longer path is written in full.
  std::string name = path.size() < 30 ? std::string(30 - path.size(), ' ') + path : path;
  std::regex header("DATE: \\d\\d/\\d\\d/\\d\\d - \\d\\d:\\d\\d:\\d\\d");
  // Characters of the path that mean something in a regex, such as the dot, are escaped before it
  // joins the pattern.
  std::regex whole("^DATE: [0-9/]{8} - [0-9:]{8}" + std::regex_replace(name, std::regex("[.^$|()\\[\\]{}*+?\\\\]"), "\\$&") +
                   "\n\nSent RM_END_SESSION message\nClientSession\\(\\) return false\\. -> Client  session closed\\.\n"
                   "\nDATE: [0-9/]{8} - [0-9:]{8}.*\n\nExecution time: 2 minutes 5 seconds\n$");
  EXPECT_TRUE(std::regex_match(text, whole)) << text;
  std::remove(path.c_str());
  rmdir(folder);
}

TEST(SysLog, AFileThatCannotBeCreatedLeavesTheLoggerQuiet) {
  testing::internal::CaptureStdout();
  {
    SysLog log("/nonexistent-folder/syslog.log");
    EXPECT_EQ(log.Level, 4);
    log.Line("nothing");
  }
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ERROR: Log file /nonexistent-folder/syslog.log could not be opened for write access."),
            std::string::npos);
}
