// A machine without an audio device: sound objects of the component and of the library are
// made and work, silently, so the game runs; a file that is missing still fails its load.
#include "platform/ambrel/Ambrel.h"
#include "sound/sonvira/Sonvira.h"
#include "sound/tonbrel/client/CreateTonbrelSound.h"
#include "tests/sound/SoundTestSupport.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using namespace soundtest;

namespace {
// The initialiser of this namespace-scope constant runs before the tests do, so the choice of no
// device is made before a sound object could open an output. The comma expression drops the call's
// result and yields true.
const bool g_noDevice = (UseNoAudioDevice(), true);
}

TEST(TonbrelWithoutAudio, ObjectsWorkSilentlyAndFollowTheClock) {
  // Sounds are named relative to the current directory: "short" is looked up as
  // data/sound/short.wav below it.
  ASSERT_EQ(::chdir(TempDir().c_str()), 0);
  ::mkdir("data", 0755);
  ::mkdir("data/sound", 0755);
  WriteFile("data/sound/short.wav", SineWav(1, 22050, 0.3, 440, 0.5));

  ITonbrelSound* s = nullptr;
  EXPECT_FALSE(LoadTonbrelSound(s, nullptr, "missing"));
  ASSERT_TRUE(LoadTonbrelSound(s, nullptr, "short"));
  EXPECT_EQ(s->SetVolume(5000), S_OK);
  EXPECT_EQ(s->Play(), S_OK);
  // S_OK and S_FALSE are both success codes, so the exact value has to be compared; SUCCEEDED
  // would accept either.
  EXPECT_EQ(s->IsPlaying(), S_OK);
  // Leaves 150 ms beyond the sound's 300 ms. A sleep may run long but not short, so a busy machine
  // cannot break the next check.
  std::this_thread::sleep_for(std::chrono::milliseconds(450));
  EXPECT_EQ(s->IsPlaying(), S_FALSE) << "a 0.3 s sound has ended";
  // Played again after its end. The check after Stop comes well within 0.3 s, so S_FALSE there is
  // the work of Stop and not of the clock.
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
  // In milliseconds: 0.4 s at 22050 Hz is 8820 frames, and 8820 * 1000 / 22050 = 400.
  EXPECT_EQ(Sonvira_GetLength(s), 400u);
  EXPECT_EQ(Sonvira_SetGlobalVolume(40), S_OK);
  using Clock = std::chrono::steady_clock;
  auto percentOf = [](Clock::duration d) { return std::chrono::duration<double>(d).count() / 0.4 * 100; };
  // The sound starts somewhere between before and started. Counting from started gives the least
  // time it can have played, counting from before the most.
  Clock::time_point before = Clock::now();
  Sonvira_Play(s, SONVIRA_PLAY);
  Clock::time_point started = Clock::now();
  EXPECT_EQ(Sonvira_IsPlaying(s), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // The progress follows the clock: between the time surely played and the time that may have
  // passed (a busy machine may sleep longer than asked).
  Clock::time_point asking = Clock::now();
  int progress = Sonvira_GetProgress(s);
  Clock::time_point answered = Clock::now();
  // (Once the whole 0.4 s may have passed the sound may have ended, and its progress is 0.)
  if (percentOf(asking - started) < 95) {
    // After a sleep of exactly 200 ms percentOf gives 50, so a progress from 45 to about 55
    // passes.
    EXPECT_GE(progress, percentOf(asking - started) - 5);
  }
  EXPECT_LE(progress, std::min(100.0, percentOf(answered - before)) + 5);
  Sonvira_Play(s, SONVIRA_PAUSE);
  // One point is 4 ms of the 0.4 s, which is the room left for the time between reading the
  // progress and pausing.
  EXPECT_NEAR(Sonvira_GetProgress(s), progress, 1);
  // Returns only once the sound has ended, so the next check needs no sleep.
  Sonvira_Play(s, SONVIRA_PLAY_AND_WAIT);
  EXPECT_EQ(Sonvira_IsPlaying(s), 0);
  Sonvira_DeleteSound(s);
  Sonvira_Shutdown();
}

TEST(AmbrelWithoutAudio, RefusesWhatItCannotPlayAndPlaysByTheClock) {
  Ambrel player;
  // Starts as a non-null dummy, so the null check below proves that the refused call cleared it.
  AmbrelStream* stream = reinterpret_cast<AmbrelStream*>(1);
  const uintptr_t none[10] = {Ambrel::kSourceTag, 0, 0, 0, 4, Ambrel::kSourceMemory, 2, 0, 0, 0};
  EXPECT_EQ(player.getSoundClass(Ambrel::kSoundClassStream, none, &stream), 0) << "before init";
  EXPECT_EQ(stream, nullptr);
  Ambrel::DeviceInfo info{};
  EXPECT_EQ(player.init(&info, 44100, 0), 0) << "no size, no device";
  EXPECT_EQ(player.init(7, 44100, 0), 0) << "unknown device type";
  ASSERT_EQ(player.init(int(Ambrel::kDeviceDirectSound), 44100, 0), 1);
  EXPECT_EQ(player.init(int(Ambrel::kDeviceDirectSound), 44100, 0), 0) << "initialised already";

  std::string wav = TempDir() + "/tone.wav", mp3 = TempDir() + "/tone.mp3";
  WriteFile(wav, SineWav(1, 22050, 0.3, 440, 0.5));
  if (std::system(("lame --quiet '" + wav + "' '" + mp3 + "'").c_str()) != 0) GTEST_SKIP() << "no lame";
  // The array holds a bare pointer into mp3, so that string must stay alive and unchanged while
  // the array is in use.
  uintptr_t file[10] = {Ambrel::kSourceTag, reinterpret_cast<uintptr_t>(mp3.c_str()), 0, 0, 4, Ambrel::kSourceFile,
                        2, 0, 0, 0};
  EXPECT_EQ(player.getSoundClass(4, file, &stream), 0) << "unknown class";
  // Each refusal changes one element and then restores it, so the successful call below shows that
  // this element alone was the cause.
  file[0] = 0x200;
  EXPECT_EQ(player.getSoundClass(Ambrel::kSoundClassStream, file, &stream), 0) << "unknown description";
  file[0] = Ambrel::kSourceTag;
  file[5] = 9;
  EXPECT_EQ(player.getSoundClass(Ambrel::kSoundClassStream, file, &stream), 0) << "unknown source kind";
  file[5] = Ambrel::kSourceFile;
  ASSERT_EQ(player.getSoundClass(Ambrel::kSoundClassStream, file, &stream), 1);
  int state = 0;
  EXPECT_EQ(stream->play(), 1);
  EXPECT_EQ(stream->getState(&state), 1);
  EXPECT_EQ(state, AmbrelStream::kPlaying);
  EXPECT_EQ(stream->pause(), 1);
  stream->getState(&state);
  EXPECT_EQ(state, AmbrelStream::kPaused);
  stream->play();
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  stream->getState(&state);
  EXPECT_EQ(state, AmbrelStream::kStopped) << "the decoded 0.3 s (plus the encoder's padding) has ended";
  EXPECT_EQ(stream->release(), 1);
}
