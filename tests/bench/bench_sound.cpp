// Sound component latency: from TonbrelSound::Play to the first samples of the sound in the
// output (OpenAL Soft's file driver, 44100 Hz, its default period). Reported as manual
// time per play; the counter "output_ms" is the same distance measured in output samples
// from the output's end at the moment of Play.
#include "sound/tonbrel/client/CreateTonbrelSound.h"
#include "tests/sound/SoundTestSupport.h"
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <thread>

using namespace soundtest;

namespace {

const bool g_output = (UseWaveOutput(), true);

void BM_PlayToFirstOutput(benchmark::State& state) {
  if (::chdir(TempDir().c_str()) != 0) {
    state.SkipWithError("no temporary folder");
    return;
  }
  ::mkdir("data", 0755);
  ::mkdir("data/sound", 0755);
  WriteFile("data/sound/click.wav", SineWav(1, 22050, 0.25, 1000, 0.8));
  ITonbrelSound* s = nullptr;
  if (!LoadTonbrelSound(s, nullptr, "click")) {
    state.SkipWithError("load failed");
    return;
  }
  s->SetVolume(5000);
  double outputMs = 0;
  for (auto _ : state) {
    s->Stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    size_t mark = OutputFrames();
    auto t0 = std::chrono::steady_clock::now();
    s->Play();
    long loud = -1;
    auto deadline = t0 + std::chrono::seconds(2);
    while (loud < 0 && std::chrono::steady_clock::now() < deadline) {
      loud = FirstLoudFrame(ReadOutput(mark, OutputFrames()), 0.05);
      if (loud < 0) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    auto t1 = std::chrono::steady_clock::now();
    if (loud < 0) {
      state.SkipWithError("no output");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    outputMs += double(loud) * 1000.0 / kOutputRate;
  }
  state.counters["output_ms"] = benchmark::Counter(outputMs, benchmark::Counter::kAvgIterations);
  s->Release();
}

// The cost of Play itself on the caller's thread (no file access: the sound is in memory).
void BM_PlayCall(benchmark::State& state) {
  if (::chdir(TempDir().c_str()) != 0) return;
  ::mkdir("data", 0755);
  ::mkdir("data/sound", 0755);
  WriteFile("data/sound/tick.wav", SineWav(1, 22050, 0.05, 1000, 0.5));
  ITonbrelSound* s = nullptr;
  if (!LoadTonbrelSound(s, nullptr, "tick")) {
    state.SkipWithError("load failed");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(s->Play());
  s->Release();
}

}  // namespace

BENCHMARK(BM_PlayToFirstOutput)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayCall)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
