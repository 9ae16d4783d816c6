// The sound component through the game's side: loaded from the program's folder, created
// by the owners' sequence, played through OpenAL Soft's file driver and measured.
#include "sound/tonbrel/client/CreateTonbrelSound.h"
#include "sound/tonbrel/client/TonbrelLibrary.h"
#include "tests/sound/SoundTestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <string>
#include <thread>

using namespace soundtest;

namespace {

const bool g_output = (UseWaveOutput(), true);

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Runs every test in a folder holding data/sound with the test's sounds, and keeps one
// sound object alive so the output stays open (and its file grows) for the whole run.
class Sounds : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_EQ(::chdir(TempDir().c_str()), 0);
    ::mkdir("data", 0755);
    ::mkdir("data/sound", 0755);
    WriteFile("data/sound/tone.wav", SineWav(2, 22050, 1.5, 440, 0.5));
    WriteFile("data/sound/short.wav", SineWav(1, 22050, 0.3, 440, 0.5));
    WriteFile("data/sound/Mixed.wav", SineWav(1, 11025, 0.5, 300, 0.5));
    WriteFile("data/sound/broken.wav", RiffImage({{"fmt ", FmtBody(1, 1, 22050, 16)}}));
    ::mkdir("data/sound/folder.wav", 0755);
    ASSERT_TRUE(LoadTonbrelSound(keeper_, nullptr, "short"));
  }
  void TearDown() override {
    if (keeper_) keeper_->Release();
  }

 private:
  ITonbrelSound* keeper_ = nullptr;
};

const auto* g_env = ::testing::AddGlobalTestEnvironment(new Sounds);

// A loaded object in the owners' way; released by the test's end.
struct Sound {
  ITonbrelSound* p = nullptr;
  explicit Sound(const char* name) { EXPECT_TRUE(LoadTonbrelSound(p, nullptr, name)); }
  ~Sound() {
    if (p) p->Release();
  }
  ITonbrelSound* operator->() { return p; }
};

}  // namespace

TEST(TonbrelComponent, ExportsOnlyTheComponentClassAndCountsReferences) {
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(TonbrelGetClassObject(IID_IClassFactory, IID_IClassFactory, &p), E_FAIL);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(TonbrelGetClassObject(CLSID_TonbrelSound, IID_ITonbrelSound, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);

  IClassFactory* factory = nullptr;
  ASSERT_EQ(TonbrelGetClassObject(CLSID_TonbrelSound, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);

  IUnknown* unknown = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  EXPECT_EQ(factory->Release(), 0u);
  EXPECT_EQ(unknown->AddRef(), 2u);  // created with one reference
  EXPECT_EQ(unknown->Release(), 1u);
  ITonbrelSound* sound = nullptr;
  ASSERT_EQ(unknown->QueryInterface(IID_ITonbrelSound, reinterpret_cast<void**>(&sound)), S_OK);
  EXPECT_EQ(unknown->Release(), 1u);
  EXPECT_EQ(sound->QueryInterface(IID_IClassFactory, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(sound->Release(), 0u);
}

TEST(TonbrelComponent, LoadsFromTheProgramFolderOnly) {
  std::string path = TonbrelLibraryPath();
  char exe[4096];
  ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  std::string dir(exe, size_t(n));
  dir.resize(dir.rfind('/'));
  EXPECT_EQ(path, dir + "/libTonbrel.so");
}

TEST(TonbrelLoad, SucceedsOnlyForAReadableWaveWithinThePathLimit) {
  ITonbrelSound* s = nullptr;
  CreateTonbrelSound(s);
  EXPECT_EQ(s->Load("data\\sound\\tone.wav"), E_FAIL) << "Load before Init";
  ASSERT_EQ(s->Init(nullptr), S_OK);
  EXPECT_EQ(s->Load("data\\sound\\missing.wav"), E_FAIL);
  EXPECT_EQ(s->IsPlaying(), S_FALSE);
  EXPECT_EQ(s->Play(), E_FAIL) << "nothing loaded";
  EXPECT_EQ(s->Load("data\\sound\\broken.wav"), E_FAIL);
  EXPECT_EQ(s->Load("data\\sound\\folder.wav"), E_FAIL) << "a folder is no sound";
  EXPECT_EQ(s->Load("DATA\\Sound\\mixed.WAV"), S_OK) << "names match whatever their case";

  // The same file named with 134 and with 135 characters.
  for (size_t length : {size_t(134), size_t(135)}) {
    std::string path = "data\\sound\\";
    const std::string file = "short.wav";
    while (path.size() + file.size() < length) path += ".\\";
    if (path.size() + file.size() < length) path = "." + path;
    path = path.substr(0, length - file.size()) + file;
    if (path.size() + 0 != length) path = "." + path.substr(1);
    ASSERT_EQ(path.size(), length);
    EXPECT_EQ(s->Load(path.c_str()), length == 134 ? S_OK : E_FAIL) << path;
  }
  s->Release();
}

TEST(TonbrelLoad, OwnerSequenceReplacesTheSlotAndReportsFailuresWithoutThrowing) {
  ITonbrelSound* slot = nullptr;
  EXPECT_TRUE(LoadTonbrelSound(slot, nullptr, "tone"));
  EXPECT_FALSE(LoadTonbrelSound(slot, nullptr, "missing"));
  ASSERT_NE(slot, nullptr) << "the owner keeps the object to release it";
  EXPECT_EQ(slot->IsPlaying(), S_FALSE);
  EXPECT_EQ(slot->Release(), 0u);
}

TEST(TonbrelPlayback, OutputLevelFollowsTheVolumeInHundredthsOfADecibel) {
  // Both files' sines have amplitude 0.5: -9.03 dBFS RMS in each channel at full volume,
  // for the mono file as for the stereo one.
  for (const char* name : {"tone", "Mixed"}) {
    Sound s(name);
    struct Case {
      long volume;
      double expectDb;
    } cases[] = {{5000, -9.03}, {3000, -13.03}, {0, -19.03}, {-4000, -27.03}, {9000, -9.03}};
    for (const Case& c : cases) {
      ASSERT_EQ(s->SetVolume(c.volume), S_OK);
      // Everything the mixer writes from before the Play on: the sound is in it however late
      // a busy machine wakes up.
      // (after the previous case's sound has left the output).
      for (int i = 0; i < 40 && Measure(CaptureFor(0.05)).peak != 0.0; ++i) {
      }
      size_t from = OutputFrames();
      ASSERT_EQ(s->Play(), S_OK);
      Sleep(0.1);
      CaptureFor(0.25);
      std::vector<int16_t> out = ReadOutput(from, OutputFrames());
      s->Stop();
      // Only the stretch that holds the sound: on a busy machine the capture may begin late
      // and run past the sound's end, and the silence after it is not its level.
      size_t first = out.size(), last = 0;
      for (size_t i = 0; i < out.size(); ++i)
        if (std::abs(out[i]) > 8) {
          first = std::min(first, i & ~size_t(1));
          last = i | 1;
        }
      if (first < last) out = std::vector<int16_t>(out.begin() + long(first), out.begin() + long(last) + 1);
      ASSERT_GT(out.size(), size_t(2 * kOutputRate / 20)) << name << ": less than 50 ms of the sound captured";
      Levels l = Measure(out);
      EXPECT_NEAR(l.left, c.expectDb, 0.5) << name << " volume " << c.volume;
      EXPECT_NEAR(l.right, c.expectDb, 0.5) << name << " volume " << c.volume;
      if (c.volume >= 5000) {
        EXPECT_NEAR(l.peak, 0.5, 0.01) << name << ": full scale is the file's own level, not boosted";
      }
    }
    ASSERT_EQ(s->SetVolume(-5000), S_OK);
    ASSERT_EQ(s->Play(), S_OK);
    // Polled: on a busy machine the output may still carry what was mixed before the Stop.
    double peak = 1;
    for (int i = 0; i < 20 && peak != 0.0; ++i) peak = Measure(CaptureFor(0.2)).peak;
    EXPECT_EQ(peak, 0.0) << name << ": the bottom of the range is silence";
    s->Stop();
  }
}

TEST(TonbrelPlayback, StopAndMuteSilenceTheSound) {
  Sound s("tone");
  s->SetVolume(5000);
  ASSERT_EQ(s->Play(), S_OK);
  EXPECT_EQ(s->IsPlaying(), S_OK);
  Sleep(0.2);
  EXPECT_EQ(s->Stop(), S_OK);
  EXPECT_EQ(s->IsPlaying(), S_FALSE);
  Sleep(0.1);
  EXPECT_EQ(Measure(CaptureFor(0.3)).peak, 0.0) << "stopped";

  EXPECT_EQ(s->SetMute(TRUE), S_OK);
  EXPECT_EQ(s->Play(), S_OK);
  EXPECT_EQ(s->IsPlaying(), S_FALSE);
  EXPECT_EQ(Measure(CaptureFor(0.3)).peak, 0.0) << "muted";

  EXPECT_EQ(s->SetMute(FALSE), S_OK);
  EXPECT_EQ(s->Play(), S_OK);
  Sleep(0.15);
  EXPECT_GT(Measure(CaptureFor(0.2)).peak, 0.4) << "unmuted";
  s->Stop();
}

TEST(TonbrelPlayback, EndsByItselfAndRestartsWhenPlayedAgain) {
  Sound s("short");  // 0.3 s
  ASSERT_EQ(s->Play(), S_OK);
  Sleep(0.2);
  // Counted in output frames, the mixer's own clock: after a stall on a busy machine the mixer
  // catches up faster than the wall clock runs.
  size_t restarted = OutputFrames();
  ASSERT_EQ(s->Play(), S_OK);  // restarts: ends 0.3 s of output from now, not 0.1 s
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (s->IsPlaying() == S_OK && std::chrono::steady_clock::now() < end) Sleep(0.005);
  double played = double(OutputFrames() - restarted) / kOutputRate;
  EXPECT_EQ(s->IsPlaying(), S_FALSE) << "still playing after 10 s";
  EXPECT_GE(played, 0.25) << "ended before the restarted sound played through";
}

TEST(TonbrelPlayback, PlayingNeedsNoFileAfterTheLoad) {
  WriteFile("data/sound/gone.wav", SineWav(1, 22050, 1.0, 440, 0.5));
  Sound s("gone");
  ASSERT_EQ(::unlink("data/sound/gone.wav"), 0);
  s->SetVolume(5000);
  ASSERT_EQ(s->Play(), S_OK);
  Sleep(0.15);
  EXPECT_GT(Measure(CaptureFor(0.2)).peak, 0.2);
  s->Stop();
}

TEST(TonbrelPlayback, EachObjectStopsOnlyItsOwnPerformance) {
  Sound a("tone"), b("tone");
  a->SetVolume(5000);
  b->SetVolume(5000);
  a->Play();
  b->Play();
  a->Stop();
  EXPECT_EQ(a->IsPlaying(), S_FALSE);
  EXPECT_EQ(b->IsPlaying(), S_OK);
  Sleep(0.15);
  EXPECT_NEAR(Measure(CaptureFor(0.3)).left, -9.03, 0.5) << "only b plays";
  b->Stop();
}

// The network receive thread plays match sounds while the main thread plays its own: two
// threads using their own objects and a shared one at the same time.
TEST(TonbrelPlayback, ObjectsMayBeUsedFromTwoThreadsAtOnce) {
  Sound shared("short");
  auto work = [&shared](const char* name) {
    Sound own(name);
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    for (long v = -5000; std::chrono::steady_clock::now() < end; v = v >= 5000 ? -5000 : v + 250) {
      own->SetVolume(v);
      own->Play();
      shared->SetMute(v > 0);
      shared->Play();
      own->IsPlaying();
      shared->IsPlaying();
      if (v % 1000 == 0) own->Stop();
    }
    own->Stop();
  };
  std::thread other(work, "tone");
  work("Mixed");
  other.join();
  shared->SetMute(FALSE);
  shared->Stop();
  EXPECT_EQ(shared->IsPlaying(), S_FALSE);
}

TEST(TonbrelData, EveryGeneratedSoundLoads) {
  const char* gameDir = std::getenv("GAME_DIR");
  std::string soundDir = gameDir ? std::string(gameDir) + "/data/sound" : std::string();
  DIR* d = soundDir.empty() ? nullptr : ::opendir(soundDir.c_str());
  if (!d) GTEST_SKIP() << "no generated data tree at " << soundDir;
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n.size() > 4 && strcasecmp(n.c_str() + n.size() - 4, ".wav") == 0) names.push_back(n.substr(0, n.size() - 4));
  }
  ::closedir(d);
  if (names.empty()) GTEST_SKIP() << "no sounds generated yet";
  char here[4096];
  ASSERT_NE(::getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(::chdir(gameDir), 0);
  for (const std::string& n : names) {
    ITonbrelSound* s = nullptr;
    EXPECT_TRUE(LoadTonbrelSound(s, nullptr, n.c_str())) << n;
    if (s) s->Release();
  }
  ASSERT_EQ(::chdir(here), 0);
}
