// CPU time of interface text: a full screen of 200 labels drawn per frame, with texts that
// stay the same (the usual menu frame: no quads rebuilt) and with texts that change every
// frame (every label rebuilt). Run under Xvfb; reports rebuilds per frame as a counter.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gui/Label.h"
#include "platform/d3d8/D3D8Linux.h"

namespace {

const int kW = 1024, kH = 768, kLabels = 200;

IDirect3DDevice8* Device() {
  static IDirect3DDevice8* device = D3D8_CreateHiddenDevice(kW, kH);
  return device;
}

// 200 labels in a 10 x 20 grid covering the screen, in two styles.
std::vector<std::unique_ptr<Label>> MakeLabels(IDirect3DDevice8* device) {
  std::vector<std::unique_ptr<Label>> labels;
  for (int i = 0; i < kLabels; ++i) {
    LabelProperty p;
    p.device = device;
    float x = (i % 10) * 102.4f, y = (i / 10) * 38.4f;
    p.rect.Set(x, y, x + 100, y + 36);
    p.size = i % 2 ? 14 : 18;
    p.bold = i % 2;
    p.caption = ("Label number " + std::to_string(i)).c_str();
    auto l = std::make_unique<Label>();
    if (!l->Create(p)) return {};
    labels.push_back(std::move(l));
  }
  return labels;
}

void Frame(IDirect3DDevice8* device, std::vector<std::unique_ptr<Label>>& labels) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  device->BeginScene();
  for (auto& l : labels) l->Draw(1);
  device->EndScene();
  device->Present(nullptr, nullptr, nullptr, nullptr);
}

unsigned Rebuilds(std::vector<std::unique_ptr<Label>>& labels) {
  unsigned n = 0;
  for (auto& l : labels) n += l->GetFont().RebuildCount();
  return n;
}

void BM_Labels200_Unchanged(benchmark::State& state) {
  IDirect3DDevice8* device = Device();
  if (!device) {
    state.SkipWithError("no OpenGL display");
    return;
  }
  auto labels = MakeLabels(device);
  Frame(device, labels);  // the first frame builds every label's quads
  unsigned before = Rebuilds(labels);
  for (auto _ : state) Frame(device, labels);
  state.counters["rebuilds_per_frame"] =
      benchmark::Counter(static_cast<double>(Rebuilds(labels) - before) / state.iterations());
}
BENCHMARK(BM_Labels200_Unchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Labels200_AllChanged(benchmark::State& state) {
  IDirect3DDevice8* device = Device();
  if (!device) {
    state.SkipWithError("no OpenGL display");
    return;
  }
  auto labels = MakeLabels(device);
  unsigned before = Rebuilds(labels);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < kLabels; ++i)
      std::snprintf(labels[i]->caption.GetText(), 260, "Score %d : %d", i, frame);
    Frame(device, labels);
  }
  state.counters["rebuilds_per_frame"] =
      benchmark::Counter(static_cast<double>(Rebuilds(labels) - before) / state.iterations());
}
BENCHMARK(BM_Labels200_AllChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
