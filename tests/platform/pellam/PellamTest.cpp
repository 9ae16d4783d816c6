#include "platform/pellam/Pellam.h"

#include <gtest/gtest.h>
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
  char tmpl[] = "/tmp/pellamtest.XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::string log = dir + "/Tennis.log";
  {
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
  other.Data1 ^= 1;
  EXPECT_EQ(utility->QueryInterface(other, &same), E_NOINTERFACE);
  EXPECT_EQ(same, nullptr);

  utility->OpenLog(log.c_str());
  utility->Startup1();
  utility->Startup2();
  utility->Startup3();
  EXPECT_STREQ(utility->LastCheckpoint(), "");
  for (int i = 0; i < 20; ++i) utility->Checkpoint(("step " + std::to_string(i)).c_str());
  utility->Checkpoint("Init MsgBox.");
  EXPECT_STREQ(utility->LastCheckpoint(), "Init MsgBox.");
  utility->Error("Fatal error. %s\n", "100% sure: %s %n %x");
  utility->Release();

  std::string text = Slurp(log);
  EXPECT_EQ(text.find("an old run"), std::string::npos);  // a new log for each run
  EXPECT_NE(text.find("Fatal error. 100% sure: %s %n %x\n"), std::string::npos) << text;
  size_t last = text.find("Init MsgBox.");
  EXPECT_NE(last, std::string::npos);
  EXPECT_LT(text.find("step 19"), last);        // the trail in order, the last step last
  EXPECT_EQ(text.find("step 4\n"), std::string::npos);  // only the most recent steps are kept
  EXPECT_NE(text.find("log closed"), std::string::npos);
  EXPECT_EQ(std::system(("rm -rf " + dir).c_str()), 0);
}
