/*
 * Drives the log from creation to release and then reads back what was written, once with a file
 * that can be made and once with paths that cannot. Both tests work in a temporary directory, open
 * the log before the startup calls, write their lines and release the object before looking at the
 * text, because the closing line is part of what they expect. The second test points the standard
 * error descriptor at a file for the object's whole life, so that its output can be read back with
 * the same helper.
 */
#include "platform/pellam/Pellam.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(Pellam, LogHoldsErrorsWithTheLastStepsAndCaughtTextsStayText) {
  // mkdtemp writes the final name over the X's, so this has to be a writable array.
  char tmpl[] = "/tmp/pellamtest.XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::string log = dir + "/Tennis.log";
  {
    // The temporary stream closes at the end of the statement, so the old text is on disk before
    // the log is opened.
    std::ofstream(log) << "an old run\n";
  }
  Pellam* utility = nullptr;
  EXPECT_EQ(CreateUtility(IID_IUnknown, reinterpret_cast<void**>(&utility)), S_OK);
  ASSERT_NE(utility, nullptr);
  void* same = nullptr;
  EXPECT_EQ(utility->QueryInterface(IID_IPellam, &same), S_OK);
  EXPECT_EQ(same, utility);
  utility->Release();
  GUID other = IID_IPellam;
  // One flipped bit gives an unknown id. The refusal must also null the out pointer, which still
  // holds the object from the query above.
  other.Data1 ^= 1;
  EXPECT_EQ(utility->QueryInterface(other, &same), E_NOINTERFACE);
  EXPECT_EQ(same, nullptr);

  utility->OpenLog(log.c_str());
  utility->Startup1();
  utility->Startup2();
  utility->Startup3();
  EXPECT_STREQ(utility->LastCheckpoint(), "");
  // With the step after the loop there are 21. Losing step 4 and everything older leaves at most
  // 16: steps 5 to 19 and the last one.
  for (int i = 0; i < 20; ++i) utility->Checkpoint(("step " + std::to_string(i)).c_str());
  utility->Checkpoint("Init MsgBox.");
  EXPECT_STREQ(utility->LastCheckpoint(), "Init MsgBox.");
  // The argument carries percent sequences of its own. They must come out as plain text, since a
  // second formatting pass would look for arguments that were not passed.
  utility->Error("Fatal error. %s\n", "100% sure: %s %n %x");
  utility->Release();

  std::string text = Slurp(log);
  EXPECT_EQ(text.find("an old run"), std::string::npos);  // a new log for each run
  EXPECT_NE(text.find("Fatal error. 100% sure: %s %n %x\n"), std::string::npos) << text;
  size_t last = text.find("Init MsgBox.");
  EXPECT_NE(last, std::string::npos);
  // A missing step 19 fails here too, because npos is the largest size_t.
  EXPECT_LT(text.find("step 19"), last);        // the trail in order, the last step last
  EXPECT_EQ(text.find("step 4\n"), std::string::npos);  // only the most recent steps are kept
  EXPECT_NE(text.find("log closed"), std::string::npos);
  EXPECT_EQ(std::system(("rm -rf " + dir).c_str()), 0);
}

// With no log file to be had, every line still reaches someone: standard error, once each.
TEST(Pellam, LogThatCannotBeCreatedGoesToStandardError) {
  char tmpl[] = "/tmp/pellamtest.XXXXXX";
  std::string dir = mkdtemp(tmpl);
  // A directory under the log's name blocks opening it for writing even for root, which permission
  // bits would not.
  ASSERT_EQ(::mkdir((dir + "/Tennis.log").c_str(), 0755), 0);
  const struct {
    std::string log;
    const char* reason;
  } cases[] = {
      {dir + "/Tennis.log", "Is a directory"},             // a folder stands in its place
      {dir + "/no folder/Tennis.log", "No such file"},     // its folder is missing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    std::string captured = dir + "/stderr.txt";
    std::fflush(stderr);
    // Keeps the real standard error so that it can be put back after the release.
    int saved = ::dup(STDERR_FILENO);
    int to = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(saved, 0);
    ASSERT_GE(to, 0);
    ::dup2(to, STDERR_FILENO);
    ::close(to);
    Pellam* utility = nullptr;
    CreateUtility(IID_IPellam, reinterpret_cast<void**>(&utility));
    ASSERT_NE(utility, nullptr);
    utility->OpenLog(c.log.c_str());
    utility->Startup1();
    utility->Info("settings written");
    utility->Checkpoint("Init MsgBox.");
    utility->Error("Fatal error. %s\n", "no device");
    EXPECT_EQ(Pellam_LogFd(), STDERR_FILENO);  // the crash report appends there too
    utility->Release();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);

    std::string text = Slurp(captured);
    EXPECT_NE(text.find("ERROR cannot create the log file " + c.log + " (" + c.reason), std::string::npos) << text;
    EXPECT_NE(text.find("Tennis started"), std::string::npos) << text;
    EXPECT_NE(text.find("INFO settings written\n"), std::string::npos) << text;
    size_t fatal = text.find("Fatal error. no device\n");
    ASSERT_NE(fatal, std::string::npos) << text;
    // Searching from one past the first hit finds a second copy, if there is one.
    EXPECT_EQ(text.find("Fatal error. no device\n", fatal + 1), std::string::npos) << "written twice:\n" << text;
    // Starting at the error shows that the recent steps are written after it.
    EXPECT_NE(text.find("Init MsgBox.", fatal), std::string::npos) << text;
    EXPECT_NE(text.find("log closed"), std::string::npos) << text;
    EXPECT_EQ(Pellam_LogFd(), -1);
  }
  // Standard error is still open once the log is closed.
  EXPECT_NE(::fcntl(STDERR_FILENO, F_GETFD), -1) << "the log closed standard error";
  EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
}
