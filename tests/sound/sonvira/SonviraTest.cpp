// The sound library's exports, linked directly, played through OpenAL Soft's file driver.
#include "sound/sonvira/Sonvira.h"
#include "sound/sonvira/SonviraSound.h"
#include "tests/sound/SoundTestSupport.h"
#include <gtest/gtest.h>
#include <dirent.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using namespace soundtest;

namespace {

// Runs before main, so the file driver is configured before the first fixture opens a device.
const bool g_output = (UseWaveOutput(), true);

// Waits by the wall clock; CaptureFor instead waits until the mixer has produced the given amount
// of output.
void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// A name used again overwrites the earlier file, as the loops over bad.wav and good.wav do.
std::string TempFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = TempDir() + "/" + name;
  WriteFile(path, bytes);
  return path;
}

// Each test starts with an initialised library and a 2 s mono tone at 22050 Hz.
class Sonvira : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT here makes gtest skip the test body, but TearDown still runs.
    ASSERT_EQ(Sonvira_Initialize(nullptr), S_OK);
    tone_ = SineWav(1, 22050, 2.0, 440, 0.5);
  }
  void TearDown() override {
    // Sounds go before the library is shut down. A test that deletes a sound itself must also take
    // it out of sounds_, or it would be deleted twice here.
    for (SonviraSound* s : sounds_) Sonvira_DeleteSound(s);
    // Both shutdowns also run after tests that never started MP3 or that already called
    // Sonvira_Shutdown, so the library has to accept that.
    Sonvira_ShutdownMP3();
    Sonvira_Shutdown();
  }
  SonviraSound* Load(const std::vector<uint8_t>& wav, BOOL is3D) {
    SonviraSound* s = Sonvira_LoadSoundFromMemory(wav.data(), DWORD(wav.size()), is3D);
    // A refused load returns null and is not recorded, so TearDown only sees real sounds.
    if (s) sounds_.push_back(s);
    return s;
  }
  // Hands a sound made by a clone or file load to TearDown and passes it through, so the call can
  // stand inside an expectation.
  SonviraSound* Keep(SonviraSound* s) {
    if (s) sounds_.push_back(s);
    return s;
  }
  std::vector<uint8_t> tone_;
  std::vector<SonviraSound*> sounds_;
};

LONG BufferVolume(SonviraSound* s) {
  // DirectSound volumes run from -10000 to 0, so a 1 that comes back means GetVolume wrote
  // nothing.
  LONG v = 1;
  s->buffer->GetVolume(&v);
  return v;
}

DWORD BufferFrequency(SonviraSound* s) {
  DWORD f = 0;
  s->buffer->GetFrequency(&f);
  return f;
}

}  // namespace

TEST_F(Sonvira, VolumeFrequencyAndGlobalVolumeFormulas) {
  SonviraSound* s = Load(tone_, FALSE);
  ASSERT_NE(s, nullptr);
  // The volume is percent * 100 - 10000 hundredths of a decibel, with the percentage held to
  // 0..100: 50 gives -5000, 150 counts as 100 and -5 as 0.
  struct { int percent; LONG volume; } volumes[] = {{100, 0}, {0, -10000}, {50, -5000}, {150, 0}, {-5, -10000}};
  for (auto c : volumes) {
    EXPECT_EQ(Sonvira_SetVolume(s, c.percent), S_OK);
    EXPECT_EQ(BufferVolume(s), c.volume) << c.percent;
  }
  // A percentage of the sound's own 22050 Hz: 200 gives 44100. Zero and below count as 1 percent,
  // 220 Hz after truncation, and the top is 200000 Hz. The last entry times 22050 does not fit 32
  // bits, so it also checks the arithmetic for overflow.
  struct { int percent; DWORD hz; } freqs[] = {{100, 22050}, {200, 44100}, {0, 220}, {-3, 220}, {2000000000, 200000}};
  for (auto c : freqs) {
    EXPECT_EQ(Sonvira_SetFrequency(s, c.percent), S_OK);
    EXPECT_EQ(BufferFrequency(s), c.hz) << c.percent;
  }
  // The primary buffer's own volume, as the device hands it out.
  IDirectSoundBuffer* primary = nullptr;
  // Zeroed because DirectSound wants a buffer size of 0 and a null format for the primary buffer.
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
  ASSERT_EQ(Sonvira_GetDirectSound()->CreateSoundBuffer(&desc, &primary, nullptr), S_OK);
  // The global scale is half as steep: (percent - 100) * 50, so 99 gives -50 and 56 gives -2200.
  // Each percentage must read back unchanged, except 130, which is capped at 100.
  struct { int set, get; LONG volume; } globals[] = {{100, 100, 0},     {0, 0, -5000},     {50, 50, -2500},
                                                     {99, 99, -50},     {56, 56, -2200},   {81, 81, -950},
                                                     {130, 100, 0}};
  for (auto c : globals) {
    EXPECT_EQ(Sonvira_SetGlobalVolume(c.set), S_OK);
    int got = -1;
    EXPECT_EQ(Sonvira_GetGlobalVolume(&got), S_OK);
    EXPECT_EQ(got, c.get) << c.set;
    LONG volume = 1;
    primary->GetVolume(&volume);
    EXPECT_EQ(volume, c.volume) << c.set;
  }
  // The test's own reference is given back while the device still exists; the shutdown comes after
  // it.
  primary->Release();
  Sonvira_Shutdown();
  int got = 0;
  EXPECT_EQ(Sonvira_SetGlobalVolume(50), E_FAIL) << "needs Sonvira_Initialize";
  EXPECT_EQ(Sonvira_GetGlobalVolume(&got), E_FAIL);
  EXPECT_EQ(Sonvira_GetDirectSound(), nullptr);
}

TEST_F(Sonvira, LengthProgressAndTimeArithmetic) {
  SonviraSound* s = Load(tone_, FALSE);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Sonvira_GetLength(s), 2000u);
  // Half of the 2 s tone; the 500 ms set below are 500 of 2000, or 25 percent.
  EXPECT_EQ(Sonvira_SetProgress(s, 50), S_OK);
  EXPECT_EQ(Sonvira_GetProgress(s), 50);
  EXPECT_EQ(Sonvira_SetTime(s, 500), S_OK);
  EXPECT_EQ(Sonvira_GetProgress(s), 25);
  EXPECT_EQ(Sonvira_SetTime(s, 0xFFFFFFFFu), S_OK) << "far past the end: the last position, no overflow";
  // The last position lies just before the end, and the percentage is rounded down, so it is 99
  // and not 100.
  EXPECT_EQ(Sonvira_GetProgress(s), 99);

  // A sound shorter than a millisecond has length 0: setting a time must not divide by it.
  SonviraSound* tiny = Load(SineWav(1, 22050, 0.0005, 440, 0.5), FALSE);
  ASSERT_NE(tiny, nullptr);
  // The 11 frames last about 0.499 ms, which is cut to 0.
  EXPECT_EQ(Sonvira_GetLength(tiny), 0u);
  EXPECT_EQ(Sonvira_SetTime(tiny, 100), S_OK);
  EXPECT_EQ(Sonvira_GetProgress(tiny), 0);

  // Null handles answer with their neutral values.
  EXPECT_EQ(Sonvira_GetLength(nullptr), 0u);
  EXPECT_EQ(Sonvira_Play(nullptr, 0), E_INVALIDARG);
  EXPECT_EQ(Sonvira_SetLooped(nullptr, TRUE), E_INVALIDARG);
  EXPECT_EQ(Sonvira_IsPlaying(nullptr), 0);
  EXPECT_EQ(Sonvira_Get3DEnabled(nullptr), 0);
  EXPECT_EQ(Sonvira_CloneSound(nullptr), nullptr);
}

TEST_F(Sonvira, PlayModesKeepOrResetThePosition) {
  SonviraSound* s = Load(tone_, FALSE);
  ASSERT_NE(s, nullptr);
  // Progress in percent once the mixer has played past `above`, polled on the mixer's own
  // clock (it lags the wall clock on a busy machine, then catches up in bursts).
  auto playPast = [&](int above) {
    // Each round waits for 10 ms of new output. The loop also ends when the sound stops or after
    // 400 rounds, so a sound that stands still fails the caller's check and does not hang the
    // test.
    for (int i = 0; i < 400 && Sonvira_GetProgress(s) <= above && Sonvira_IsPlaying(s); ++i) CaptureFor(0.01);
    return Sonvira_GetProgress(s);
  };
  Sonvira_Play(s, SONVIRA_PLAY);
  EXPECT_EQ(Sonvira_IsPlaying(s), 1);
  // Ten percent of the tone is 200 ms, enough to tell a paused position from the start.
  ASSERT_GT(playPast(10), 10) << "the sound does not advance";
  Sonvira_Play(s, SONVIRA_PAUSE);
  EXPECT_EQ(Sonvira_IsPlaying(s), 0);
  int paused = Sonvira_GetProgress(s);
  EXPECT_GT(paused, 10);
  EXPECT_LT(paused, 100);
  CaptureFor(0.1);
  EXPECT_EQ(Sonvira_GetProgress(s), paused) << "a paused sound stands still";
  Sonvira_Play(s, SONVIRA_PLAY);  // continues where it paused
  // Equality is allowed because the mixer may not have run since the call.
  EXPECT_GE(Sonvira_GetProgress(s), paused);
  EXPECT_GT(playPast(paused), paused);
  Sonvira_Play(s, SONVIRA_STOP);
  EXPECT_EQ(Sonvira_GetProgress(s), 0);
  // A stop sets the progress to 0 but keeps the old position in savedPosition, here turned into a
  // percentage of the size. The product is widened to 64 bits so that it cannot overflow for long
  // sounds.
  int stoppedAt = int(uint64_t(s->savedPosition) * 100 / s->size);
  // The sound had played past the pause point before the stop, so the saved position must lie
  // beyond it. This also tells it from a position left over from the pause.
  EXPECT_GT(stoppedAt, paused);
  Sonvira_Play(s, SONVIRA_RESUME);  // continues where it stopped
  EXPECT_GE(Sonvira_GetProgress(s), stoppedAt);
  Sonvira_Play(s, SONVIRA_STOP);
  Sonvira_Play(s, SONVIRA_PLAY);  // after a stop: from the start
  // A plain play ignores the position that a resume would have used.
  EXPECT_LT(Sonvira_GetProgress(s), stoppedAt);
  // Plays well into the tone first, so that the jump back to the start shows as a smaller
  // percentage.
  const int before = playPast(20);
  Sonvira_Play(s, SONVIRA_REWIND);
  EXPECT_LT(Sonvira_GetProgress(s), before) << "back to the start";
  Sonvira_Play(s, 5);  // unknown modes do nothing
  // The sound was playing before the unknown mode and must still be playing after it.
  EXPECT_EQ(Sonvira_IsPlaying(s), 1);
  Sonvira_Play(s, SONVIRA_STOP);

  // Play and wait returns once the sound has ended: by then the mixer has written most of its
  // length of output (the file lags by what is still buffered), and the sound was in it.
  SonviraSound* shortOne = Load(SineWav(1, 22050, 0.2, 440, 0.5), FALSE);
  // Taken before the call, so that the range up to the later count holds the output written while
  // it blocked.
  const size_t start = OutputFrames();
  Sonvira_Play(shortOne, SONVIRA_PLAY_AND_WAIT);
  EXPECT_EQ(Sonvira_IsPlaying(shortOne), 0);
  const size_t end = OutputFrames();
  // Half of the 0.2 s sound: 4410 of its 8820 output frames.
  EXPECT_GE(end - start, size_t(0.1 * kOutputRate)) << "returned before the sound was played";
  // The tone peaks at 0.5, so 0.2 leaves room for level changes but not for silence.
  EXPECT_GT(Measure(ReadOutput(start, end)).peak, 0.2) << "the sound is not in the output";

  // Looped, it still plays after more than its length of output.
  Sonvira_SetLooped(shortOne, TRUE);
  Sonvira_Play(shortOne, SONVIRA_PLAY);
  // 0.35 s of output is more than one pass of the 0.2 s sound, which would have ended by now
  // without the loop.
  CaptureFor(0.35);
  EXPECT_EQ(Sonvira_IsPlaying(shortOne), 1) << "looped";
  Sonvira_Play(shortOne, SONVIRA_STOP);
}

TEST_F(Sonvira, OnlyPlayAndResumeSwitchThreeDProcessingOn) {
  // Only 0.1 s long, as the play-and-wait step below blocks for its length.
  SonviraSound* s = Load(SineWav(1, 22050, 0.1, 440, 0.5), TRUE);
  ASSERT_NE(s, nullptr);
  auto mode = [](SonviraSound* x) {
    // 99 is no DirectSound 3D mode, so a GetMode that writes nothing cannot pass for a valid
    // answer.
    DWORD m = 99;
    x->buffer3D->GetMode(&m);
    return m;
  };
  EXPECT_EQ(mode(s), DWORD(DS3DMODE_DISABLE)) << "after the load";
  // The steps run in this order on one sound, and each starts from the mode the last one left.
  // Play and wait follows a stop, so 3D is already off there and the check shows that this mode
  // does not switch it on.
  struct { int play; DWORD mode; } steps[] = {
      {SONVIRA_PLAY, DS3DMODE_NORMAL},          {SONVIRA_PAUSE, DS3DMODE_DISABLE},
      {SONVIRA_RESUME, DS3DMODE_NORMAL},        {SONVIRA_STOP, DS3DMODE_DISABLE},
      {SONVIRA_PLAY_AND_WAIT, DS3DMODE_DISABLE}, {SONVIRA_REWIND, DS3DMODE_DISABLE},
  };
  for (auto st : steps) {
    Sonvira_Play(s, st.play);
    EXPECT_EQ(mode(s), st.mode) << "mode " << st.play;
  }
  // Switches 3D on in the source first; otherwise a clone that merely copied the mode would pass
  // as well.
  Sonvira_Play(s, SONVIRA_PLAY);
  SonviraSound* c = Keep(Sonvira_CloneSound(s));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(mode(c), DWORD(DS3DMODE_DISABLE)) << "a clone starts with 3D off";
  Sonvira_Play(s, SONVIRA_STOP);
}

TEST_F(Sonvira, ClonesShareTheSoundAndPlayOnTheirOwn) {
  SonviraSound* s = Load(tone_, TRUE);
  ASSERT_NE(s, nullptr);
  // Set before cloning, since the test expects the clone to take over the flag.
  Sonvira_SetLooped(s, TRUE);
  SonviraSound* c = Keep(Sonvira_CloneSound(s));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Sonvira_GetLength(c), 2000u);
  EXPECT_EQ(c->looped, TRUE);
  EXPECT_NE(c->buffer3D, nullptr);
  Sonvira_Play(c, SONVIRA_PLAY);
  // Playing the clone must leave the source silent: each has its own play state.
  EXPECT_EQ(Sonvira_IsPlaying(c), 1);
  EXPECT_EQ(Sonvira_IsPlaying(s), 0);
  Sonvira_DeleteSound(s);  // the clone keeps the data
  // The source was loaded first and is therefore the first entry. Without the erase TearDown would
  // delete it a second time.
  sounds_.erase(sounds_.begin());
  Sleep(0.1);
  // The clone was playing when its source was deleted and must go on undisturbed.
  EXPECT_EQ(Sonvira_IsPlaying(c), 1);
}

TEST_F(Sonvira, PositionsExistOnlyForThreeDSounds) {
  SonviraSound* flat = Load(tone_, FALSE);
  SonviraSound* spatial = Load(tone_, TRUE);
  ASSERT_NE(flat, nullptr);
  ASSERT_NE(spatial, nullptr);
  const float where[3] = {1, 2, 3}, speed[3] = {4, 5, 6};
  // Filled with 9 so that the zeros expected from a sound without 3D must have been written by the
  // call.
  float got[3] = {9, 9, 9};
  // Setting a position on a sound without 3D succeeds but has no effect; reading it back gives
  // zeros.
  EXPECT_EQ(Sonvira_SetPosition(flat, where), S_OK);
  EXPECT_EQ(Sonvira_GetPosition(flat, got), S_OK);
  EXPECT_EQ(got[0], 0);
  EXPECT_EQ(got[2], 0);
  EXPECT_EQ(Sonvira_SetPosition(spatial, where), S_OK);
  EXPECT_EQ(Sonvira_SetPosition(spatial, nullptr), S_OK) << "a null vector is ignored";
  EXPECT_EQ(Sonvira_GetPosition(spatial, got), S_OK);
  // Still the z of the earlier vector, so the null call changed nothing.
  EXPECT_EQ(got[2], 3);
  EXPECT_EQ(Sonvira_SetVelocity(spatial, speed), S_OK);
  EXPECT_EQ(Sonvira_GetVelocity(spatial, got), S_OK);
  EXPECT_EQ(got[1], 5);
  EXPECT_EQ(Sonvira_SetDistances(spatial, 1, 100), S_OK);
  EXPECT_EQ(Sonvira_Enable3D(spatial, TRUE), S_OK);
  EXPECT_EQ(Sonvira_Get3DEnabled(spatial), 1);
  // Listener factors: accepted in range only.
  struct { HRESULT (*set)(float); float value; HRESULT result; } factors[] = {
      {Sonvira_RolloffFactor, 10, S_OK},   {Sonvira_RolloffFactor, 10.5f, E_FAIL}, {Sonvira_RolloffFactor, -1, E_FAIL},
      {Sonvira_DopplerFactor, 0, S_OK},    {Sonvira_DopplerFactor, 11, E_FAIL},    {Sonvira_DistanceFactor, 0, S_OK},
      {Sonvira_DistanceFactor, 3.5f, S_OK}, {Sonvira_DistanceFactor, -0.1f, E_FAIL}};
  for (auto f : factors) EXPECT_EQ(f.set(f.value), f.result) << f.value;
  // 1 is DirectSound's default for all three factors.
  Sonvira_RolloffFactor(1);
  Sonvira_DistanceFactor(1);
  Sonvira_DopplerFactor(1);
}

TEST_F(Sonvira, ASoundToTheLeftIsLouderOnTheLeft) {
  SonviraSound* s = Load(tone_, TRUE);
  ASSERT_NE(s, nullptr);
  // The listener looks along +z with +y up. DirectSound's axes are left-handed, so +x is to the
  // right.
  const float origin[3] = {0, 0, 0}, front[3] = {0, 0, 1}, top[3] = {0, 1, 0};
  ASSERT_EQ(Sonvira_SetEarsPosition(origin, front, top), S_OK);
  auto balance = [] {  // left minus right, dB
    // The pause lets output mixed under the previous setting pass before the measurement begins.
    Sleep(0.1);
    Levels l = Measure(CaptureFor(0.25));
    return l.left - l.right;
  };
  const float left[3] = {-3, 0, 1}, right[3] = {3, 0, 1};
  // Looped because the measurements below together take longer than one pass may last.
  Sonvira_SetLooped(s, TRUE);
  Sonvira_SetPosition(s, left);
  // Position changes are deferred, so without the commit the sound would not start on the left.
  Sonvira_Commit();
  Sonvira_Play(s, SONVIRA_PLAY);
  // 6 dB is about twice the amplitude on the louder side.
  EXPECT_GT(balance(), 6) << "left";
  Sonvira_SetPosition(s, right);  // deferred: nothing moves before the commit
  EXPECT_GT(balance(), 6) << "still left";
  Sonvira_Commit();
  EXPECT_LT(balance(), -6) << "right";
  Sonvira_Enable3D(s, FALSE);  // 3D processing off while playing: in the middle, at its own level
  Sleep(0.1);
  Levels off = Measure(CaptureFor(0.25));
  EXPECT_NEAR(off.left - off.right, 0, 0.5) << "3D off";
  // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2) = 0.354, or -9.03 dBFS.
  EXPECT_NEAR(off.left, -9.03, 0.5) << "3D off: the file's level, as a sound without 3D";
  EXPECT_EQ(Sonvira_IsPlaying(s), 1) << "switching 3D off does not stop it";
  Sonvira_Enable3D(s, TRUE);
  // Nobody set the position again, so it must have survived the time with 3D off.
  EXPECT_LT(balance(), -6) << "3D on again: to the right";
  Sonvira_Play(s, SONVIRA_STOP);
}

TEST_F(Sonvira, OutputFollowsTheVolumeAndStops) {
  SonviraSound* s = Load(tone_, FALSE);
  ASSERT_NE(s, nullptr);
  double at[2];
  int percents[2] = {100, 80};  // 80 % = -2000 hundredths of a decibel
  for (int i = 0; i < 2; ++i) {
    Sonvira_SetVolume(s, percents[i]);
    Sonvira_Play(s, SONVIRA_PLAY);
    Sleep(0.15);
    at[i] = Measure(CaptureFor(0.3)).left;
    // Stopping here makes the next round play from the start, so both measurements take a similar
    // stretch of the tone.
    Sonvira_Play(s, SONVIRA_STOP);
  }
  // 2000 hundredths of a decibel are 20 dB.
  EXPECT_NEAR(at[0] - at[1], 20.0, 0.5);
  Sleep(0.1);
  // An exact zero can be asked for because UseWaveOutput turns dithering off; with it, silence
  // could carry noise.
  EXPECT_EQ(Measure(CaptureFor(0.2)).peak, 0.0) << "stopped";
}

TEST_F(Sonvira, DamagedWavesAreRefused) {
  // The sound parts below are 16-bit mono at 22050 Hz with 200 bytes of data. Nearly every case
  // spoils one thing in them, so a refusal points at one check.
  auto fmt = FmtBody(1, 1, 22050, 16);
  std::vector<uint8_t> pcm(200, 0);
  auto withFmt = [&](std::vector<uint8_t> f) { return RiffImage({{"fmt ", f}, {"data", pcm}}); };
  auto riff = RiffImage({{"fmt ", fmt}, {"data", pcm}});
  // 14 bytes leave out the last field, the bits per sample.
  std::vector<uint8_t> shortFmt(fmt.begin(), fmt.begin() + 14);
  std::vector<uint8_t> notWave = riff;
  // Offset 8 is the first letter of the WAVE tag.
  notWave[8] = 'A';
  std::vector<uint8_t> notRiff = riff;
  notRiff[0] = 'X';
  // The RIFF and data sizes stay as they were and now reach 50 bytes past the end.
  std::vector<uint8_t> truncated(riff.begin(), riff.end() - 50);
  std::vector<uint8_t> dataPastEnd = riff;
  // The size field stands directly before the 200 data bytes. Its bytes C8 00 00 00 become FF FF
  // 00 00, so the chunk claims 65535 bytes.
  dataPastEnd[dataPastEnd.size() - 200 - 4] = 0xFF;  // the data chunk's size byte 0: 255 + ...
  dataPastEnd[dataPastEnd.size() - 200 - 3] = 0xFF;
  // Tag 3 is IEEE float. The two zero bytes appended below are the extra-size field of an 18-byte
  // fmt chunk; the case that sets f[16] to 40 makes it claim bytes the chunk does not have.
  auto floatFmt = FmtBody(3, 1, 22050, 32);
  floatFmt.push_back(0);
  floatFmt.push_back(0);
  auto zeroRate = FmtBody(1, 1, 0, 16);
  auto zeroChannels = FmtBody(1, 0, 22050, 16);
  auto bits24 = FmtBody(1, 1, 22050, 24);
  auto badAlign = fmt;
  // Bytes 12 and 13 hold the block alignment, which is 2 for 16-bit mono.
  badAlign[12] = 3;
  auto zeroAvg = fmt;
  // Bytes 8 to 11 hold the average number of bytes per second.
  zeroAvg[8] = zeroAvg[9] = zeroAvg[10] = zeroAvg[11] = 0;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"header only", {'R', 'I', 'F', 'F', 4, 0, 0, 0}},
      {"not RIFF", notRiff},
      {"not WAVE", notWave},
      {"RIFF size past the end", RiffImage({{"fmt ", fmt}, {"data", pcm}}, 8)},
      {"file cut short", truncated},
      {"data size past the end", dataPastEnd},
      {"fmt shorter than 16", RiffImage({{"fmt ", shortFmt}, {"data", pcm}})},
      {"no fmt", RiffImage({{"data", pcm}})},
      {"no data", RiffImage({{"fmt ", fmt}})},
      {"empty data", RiffImage({{"fmt ", fmt}, {"data", {}}})},
      {"data shorter than a frame", RiffImage({{"fmt ", fmt}, {"data", {7}}})},
      {"not PCM", withFmt(floatFmt)},
      {"extra size past the chunk", withFmt([&] { auto f = floatFmt; f[16] = 40; return f; }())},
      {"zero rate", withFmt(zeroRate)},
      {"zero channels", withFmt(zeroChannels)},
      {"24 bit", withFmt(bits24)},
      {"block alignment wrong", withFmt(badAlign)},
      {"byte rate 0", withFmt(zeroAvg)},
  };
  // Each image goes through the memory and the file loader, which must both refuse it.
  for (const Case& c : cases) {
    EXPECT_EQ(Load(c.bytes, FALSE), nullptr) << c.what;
    EXPECT_EQ(Keep(Sonvira_LoadSoundFromFile(TempFile("bad.wav", c.bytes).c_str(), FALSE)), nullptr) << c.what;
  }
  EXPECT_EQ(Sonvira_LoadSoundFromFile((TempDir() + "/missing.wav").c_str(), FALSE), nullptr);
  EXPECT_EQ(Sonvira_LoadSoundFromFile("", FALSE), nullptr);
  EXPECT_EQ(Sonvira_LoadSoundFromFile(TempDir().c_str(), FALSE), nullptr) << "a folder";
  // The mono tone loads as a 3D sound while a stereo one is refused; both halves must hold.
  EXPECT_EQ(Load(tone_, TRUE) != nullptr && Load(SineWav(2, 22050, 0.1, 440, 0.5), TRUE) == nullptr, true)
      << "3D sounds are mono";

  // Sound layouts that are valid all the same.
  std::vector<uint8_t> odd{1, 2, 3};
  // The 3-byte LIST chunk is followed by a pad byte the loader must skip to find fmt. A partial
  // last frame is allowed: 201 bytes are 100 mono frames and 1 byte over, and 203 bytes are 50
  // stereo frames and 3 over.
  struct Case good[] = {
      {"odd chunk with its pad byte first", RiffImage({{"LIST", odd}, {"fmt ", fmt}, {"data", pcm}})},
      {"data before fmt", RiffImage({{"data", pcm}, {"fmt ", fmt}})},
      {"bytes after the RIFF chunk", [&] { auto b = riff; b.insert(b.end(), 7, 0xEE); return b; }()},
      {"8-bit stereo", RiffImage({{"fmt ", FmtBody(1, 2, 11025, 8)}, {"data", pcm}})},
      {"16-bit data ending inside a frame", RiffImage({{"fmt ", fmt}, {"data", std::vector<uint8_t>(201, 0)}})},
      {"stereo data ending inside a frame",
       RiffImage({{"fmt ", FmtBody(1, 2, 22050, 16)}, {"data", std::vector<uint8_t>(203, 0)}})},
  };
  for (const Case& c : good) {
    EXPECT_NE(Load(c.bytes, FALSE), nullptr) << c.what;
    EXPECT_NE(Keep(Sonvira_LoadSoundFromFile(TempFile("good.wav", c.bytes).c_str(), FALSE)), nullptr) << c.what;
  }
}

TEST_F(Sonvira, AnMp3MadeByTheEncoderDecodesAndPlays) {
  std::string wav = TempFile("music.wav", SineWav(2, 44100, 1.5, 440, 0.5));
  std::string mp3 = TempDir() + "/music.mp3";
  std::string cmd = "lame --quiet -b 128 '" + wav + "' '" + mp3 + "'";
  // A non-zero status also covers a shell that cannot find the encoder, so the test is skipped
  // there.
  if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "lame is not available";

  // Loading has to fail until the MP3 part is initialised, so this check must stay ahead of the
  // next line.
  EXPECT_EQ(Sonvira_LoadMP3FromFile(mp3.c_str()), nullptr) << "before Sonvira_InitializeMP3";
  ASSERT_EQ(Sonvira_InitializeMP3(), S_OK);
  EXPECT_EQ(Sonvira_LoadMP3FromFile(""), nullptr);
  EXPECT_EQ(Sonvira_LoadMP3FromMemory(nullptr, 10), nullptr);

  AmbrelStream* m = Sonvira_LoadMP3FromFile(mp3.c_str());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(Sonvira_GetFrequencyMP3(m), 44100);
  EXPECT_EQ(Sonvira_SetVolumeMP3(m, 10000), 1);
  EXPECT_EQ(Sonvira_GetVolumeMP3(m), 10000);
  EXPECT_EQ(Sonvira_IsPlayingMP3(m), 0);
  Sonvira_PlayMP3(m);
  EXPECT_EQ(Sonvira_IsPlayingMP3(m), 1);
  Sleep(0.2);
  Levels l = Measure(CaptureFor(0.4));
  // MP3 coding is lossy, so the tolerance is wider than the 0.5 dB used for the WAV tone.
  EXPECT_NEAR(l.left, -9.03, 1.0) << "the encoded sine's level";
  EXPECT_NEAR(l.right, -9.03, 1.0);
  Sonvira_PauseMP3(m);
  EXPECT_EQ(Sonvira_IsPlayingMP3(m), 0);
  EXPECT_EQ(Sonvira_RewindMP3(m), 1);
  // Rewinding starts a paused stream again; no separate play call is needed.
  EXPECT_EQ(Sonvira_IsPlayingMP3(m), 1);
  EXPECT_EQ(Sonvira_StopMP3(m), 1);
  EXPECT_EQ(Sonvira_IsPlayingMP3(m), 0);
  // Streams are not in sounds_, so the test deletes each one itself.
  Sonvira_DeleteMP3(m);

  // The same from memory.
  std::vector<uint8_t> bytes;
  {
    FILE* f = std::fopen(mp3.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // An int, because a uint8_t could not tell EOF from the byte 0xFF, which begins every MP3
    // frame header.
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
    std::fclose(f);
  }
  m = Sonvira_LoadMP3FromMemory(bytes.data(), DWORD(bytes.size()));
  ASSERT_NE(m, nullptr);
  Sonvira_DeleteMP3(m);

  // Things that are not MP3s fail cleanly.
  std::vector<uint8_t> text(4000, 'a');
  std::vector<uint8_t> noise(20000);
  uint32_t seed = 12345;
  // A linear congruential generator with a fixed seed gives the same bytes on each run. The top
  // byte is used because the low bits of such a generator repeat after short periods.
  for (uint8_t& b : noise) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
  // At 128 kbit/s and 44100 Hz a frame is about 417 bytes, so 100 bytes do not hold even one.
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 100);
  struct { const char* what; std::vector<uint8_t> data; } bad[] = {
      {"text", text}, {"a WAV file", SineWav(1, 22050, 0.5, 440, 0.5)}, {"noise", noise}, {"100 bytes of MP3", cut}};
  for (const auto& b : bad) {
    AmbrelStream* s = Sonvira_LoadMP3FromMemory(b.data.data(), DWORD(b.data.size()));
    EXPECT_EQ(s, nullptr) << b.what;
    // Only reached if the expectation above failed; it keeps the unexpected stream from leaking.
    if (s) Sonvira_DeleteMP3(s);
  }
  EXPECT_EQ(Sonvira_LoadMP3FromFile((TempDir() + "/missing.mp3").c_str()), nullptr);
  EXPECT_EQ(Sonvira_LoadMP3FromFile(TempDir().c_str()), nullptr) << "a folder";
}

TEST_F(Sonvira, EveryGeneratedSoundLoads) {
  const char* gameDir = std::getenv("GAME_DIR");
  // Without GAME_DIR the path stays empty, no folder is opened and the test is skipped.
  std::string dir = gameDir ? std::string(gameDir) + "/data/sound" : std::string();
  DIR* d = dir.empty() ? nullptr : ::opendir(dir.c_str());
  if (!d) GTEST_SKIP() << "no generated data tree at " << dir;
  int count = 0;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    // The length check comes first because it keeps the subtraction from going below zero for
    // short names such as the "." entry. The extension is compared without regard to case.
    if (n.size() <= 4 || strcasecmp(n.c_str() + n.size() - 4, ".wav") != 0) continue;
    ++count;
    // The sounds are kept until TearDown, so the whole set is loaded at the same time.
    EXPECT_NE(Keep(Sonvira_LoadSoundFromFile((dir + "/" + n).c_str(), FALSE)), nullptr) << n;
  }
  ::closedir(d);
  // An empty folder counts as skipped, since a pass would say that sounds were checked.
  if (count == 0) GTEST_SKIP() << "no sounds generated yet";
}
