// A temporary start directory for a test: the settings file and profiles the match reads
// and writes live there, never in the build folder.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "app/Globals.h"

struct MatchTestDir {
  std::string path;
  MatchTestDir() {
    char tmpl[] = "/tmp/match_test_XXXXXX";
    const char* made = ::mkdtemp(tmpl);
    path = made ? made : "/tmp";
    std::snprintf(StartDirectory, sizeof StartDirectory, "%s", path.c_str());
  }
  ~MatchTestDir() {
    StartDirectory[0] = 0;
    if (path.rfind("/tmp/match_test_", 0) == 0) (void)std::system(("rm -rf '" + path + "'").c_str());
  }
};
