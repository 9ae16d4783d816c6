// Time to draw and write every picture of the data tree (all cores), and one full-screen
// background alone (one core).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/pictures/PictureList.h"
#include "assets/pictures/Pictures.h"

static void BM_GenerateAllPictures(benchmark::State& state)
{
    char tmpl[] = "/tmp/bench_pictures_XXXXXX";
    const std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp";
    for (auto _ : state)
        benchmark::DoNotOptimize(GeneratePictures(dir));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GenerateAllPictures)->Unit(benchmark::kMillisecond);

static void BM_DrawOneBackground(benchmark::State& state)
{
    const PictureList list = AllPictures();
    const PictureJob& job = list.front(); // a 1024 x 768 menu background
    for (auto _ : state) {
        PictureCanvas canvas(job.width, job.height);
        job.draw(canvas);
        benchmark::DoNotOptimize(canvas.Pixels());
    }
}
BENCHMARK(BM_DrawOneBackground)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
