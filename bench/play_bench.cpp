// Play on the headless backend: one level setup (the next-level step), and one whole level
// played by taps through its win sequence to the next level. On disk every setup carries its
// two saves and two preference writes; in memory only the game's own work is left.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_run.h"

namespace {

// A fresh run once the last level comes close, outside the timing.
void renewAtLastLevel(benchmark::State& state, std::unique_ptr<bench::GameRun>& run,
                      bench::Storage storage) {
  if (run->hasNextLevel()) return;
  state.PauseTiming();
  run.reset();
  run = std::make_unique<bench::GameRun>(storage);
  state.ResumeTiming();
}

void BM_LevelSetup(benchmark::State& state, bench::Storage storage) {
  auto run = std::make_unique<bench::GameRun>(storage);
  for (auto _ : state) {
    renewAtLastLevel(state, run, storage);
    run->game().NextButton();
    // Let the letter buttons' appear steps run out, so that none pile up across iterations.
    state.PauseTiming();
    run->headless().advance(1.2);
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_LevelSetup, disk, bench::Storage::kDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelSetup, memory, bench::Storage::kMemory)->Unit(benchmark::kMicrosecond);

// Taps, 2 s of frames at 60 Hz while the win sequence runs, the next button, the next setup.
void BM_PlayLevel(benchmark::State& state, bench::Storage storage) {
  auto run = std::make_unique<bench::GameRun>(storage);
  for (auto _ : state) {
    renewAtLastLevel(state, run, storage);
    if (!run->playLevel()) state.SkipWithError("the level could not be played");
  }
}
BENCHMARK_CAPTURE(BM_PlayLevel, disk, bench::Storage::kDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlayLevel, memory, bench::Storage::kMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
