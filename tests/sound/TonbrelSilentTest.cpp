// A machine without an audio device: sound objects are made and work, silently, so the
// game runs; a file that is missing still fails its load.
#include "sound/tonbrel/client/CreateTonbrelSound.h"
#include "tests/sound/SoundTestSupport.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <thread>

using namespace soundtest;

namespace {
const bool g_noDevice = (UseNoAudioDevice(), true);
}

TEST(TonbrelWithoutAudio, ObjectsWorkSilentlyAndFollowTheClock) {
  ASSERT_EQ(::chdir(TempDir().c_str()), 0);
  ::mkdir("data", 0755);
  ::mkdir("data/sound", 0755);
  WriteFile("data/sound/short.wav", SineWav(1, 22050, 0.3, 440, 0.5));

  ITonbrelSound* s = nullptr;
  EXPECT_FALSE(LoadTonbrelSound(s, nullptr, "missing"));
  ASSERT_TRUE(LoadTonbrelSound(s, nullptr, "short"));
  EXPECT_EQ(s->SetVolume(5000), S_OK);
  EXPECT_EQ(s->Play(), S_OK);
  EXPECT_EQ(s->IsPlaying(), S_OK);
  std::this_thread::sleep_for(std::chrono::milliseconds(450));
  EXPECT_EQ(s->IsPlaying(), S_FALSE) << "a 0.3 s sound has ended";
  EXPECT_EQ(s->Play(), S_OK);
  EXPECT_EQ(s->Stop(), S_OK);
  EXPECT_EQ(s->IsPlaying(), S_FALSE);
  EXPECT_EQ(s->Release(), 0u);
}
