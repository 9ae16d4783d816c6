// Time to write the models, rooms (with their baked lightmaps) and sounds of the data tree
// (all cores), and to bake the lightmaps of one hall alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/models/GameModels.h"
#include "assets/sounds/GameSounds.h"

namespace {

std::string TempDir() {
    char tmpl[] = "/tmp/bench_assets_XXXXXX";
    return mkdtemp(tmpl) ? tmpl : "/tmp";
}

void BM_GenerateModels(benchmark::State& state) {
    const std::string dir = TempDir();
    for (auto _ : state) GenerateModels(dir);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GenerateModels)->Unit(benchmark::kMillisecond);

void BM_GenerateSounds(benchmark::State& state) {
    const std::string dir = TempDir();
    for (auto _ : state) GenerateSounds(dir);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GenerateSounds)->Unit(benchmark::kMillisecond);

void BM_WriteOneWorldsRooms(benchmark::State& state) {
    const std::string dir = TempDir();
    for (auto _ : state) WriteWorldRooms(dir, int(state.range(0)));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteOneWorldsRooms)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
