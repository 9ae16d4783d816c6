// A machine without an audio device: sound objects of the component and of the library are
// made and work, silently, so the game runs; a file that is missing still fails its load.
#include "sound/sonvira/Sonvira.h"
#include "sound/tonbrel/client/CreateTonbrelSound.h"
#include "tests/sound/SoundTestSupport.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <thread>

using namespace soundtest;

namespace {
// A static initialiser runs before main, so the driver configuration is in place before any test
// opens a device.
const bool g_noDevice = (UseNoAudioDevice(), true);
}

TEST(TonbrelWithoutAudio, ObjectsWorkSilentlyAndFollowTheClock) {
  // The sounds are loaded by bare name and short.wav is written under data/sound, so the working
  // directory has to be the temporary folder.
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
  // 450 ms is well past the 300 ms of the sound, whose end is kept by the clock alone.
  std::this_thread::sleep_for(std::chrono::milliseconds(450));
  EXPECT_EQ(s->IsPlaying(), S_FALSE) << "a 0.3 s sound has ended";
  EXPECT_EQ(s->Play(), S_OK);
  EXPECT_EQ(s->Stop(), S_OK);
  EXPECT_EQ(s->IsPlaying(), S_FALSE);
  EXPECT_EQ(s->Release(), 0u);
}

TEST(SonviraWithoutAudio, SoundsPlayByTheClock) {
  ASSERT_EQ(Sonvira_Initialize(nullptr), S_OK);
  auto wav = SineWav(1, 22050, 0.4, 440, 0.5);
  SonviraSound* s = Sonvira_LoadSoundFromMemory(wav.data(), DWORD(wav.size()), TRUE);
  ASSERT_NE(s, nullptr);
  // 0.4 s at 22050 Hz are 8820 frames, that is 400 ms.
  EXPECT_EQ(Sonvira_GetLength(s), 400u);
  EXPECT_EQ(Sonvira_SetGlobalVolume(40), S_OK);
  Sonvira_Play(s, SONVIRA_PLAY);
  EXPECT_EQ(Sonvira_IsPlaying(s), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  int progress = Sonvira_GetProgress(s);
  // 200 of 400 ms is 50 percent; the band reaches further up than down because a sleep can
  // overrun.
  EXPECT_GE(progress, 40);
  EXPECT_LE(progress, 70);
  Sonvira_Play(s, SONVIRA_PAUSE);
  EXPECT_NEAR(Sonvira_GetProgress(s), progress, 1);
  // Blocks until the sound has ended, so the next line needs no sleep.
  Sonvira_Play(s, SONVIRA_PLAY_AND_WAIT);
  EXPECT_EQ(Sonvira_IsPlaying(s), 0);
  Sonvira_DeleteSound(s);
  Sonvira_Shutdown();
}
