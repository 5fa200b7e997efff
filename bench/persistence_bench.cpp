// The save record: building and encoding it, decoding it, and the whole atomic save set
// against plain writes of the same bytes into the same directory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/persistence/record_codec.h"
#include "app/persistence/save_system.h"
#include "bench/bench_run.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The record of a board the player is half-way through: letters dealt, some placed.
Data typicalRecord(bench::GameRun& run) {
  run.headless().tap("btn1");
  run.headless().tap("btn2");
  return run.game().record();
}

void BM_BuildAndEncodeRecord(benchmark::State& state) {
  bench::GameRun run(bench::Storage::kMemory);
  typicalRecord(run);
  for (auto _ : state) {
    Bytes bytes = record_codec::encode(run.game().record());
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_BuildAndEncodeRecord);

void BM_DecodeRecord(benchmark::State& state) {
  bench::GameRun run(bench::Storage::kMemory);
  const Bytes bytes = record_codec::encode(typicalRecord(run));
  for (auto _ : state) {
    auto data = record_codec::decode(bytes);
    benchmark::DoNotOptimize(data);
  }
}
BENCHMARK(BM_DecodeRecord);

// The game's save: record, encoding, temporary file, flush, rename, directory flush.
void BM_SaveDatas(benchmark::State& state) {
  bench::GameRun run(bench::Storage::kDisk);
  typicalRecord(run);
  for (auto _ : state) {
    if (!SaveSystem::SaveDatas(run.game().record(), run.headless().files(),
                               run.headless().system())) {
      state.SkipWithError("save failed");
    }
  }
}
BENCHMARK(BM_SaveDatas)->Unit(benchmark::kMicrosecond);

// The floor for the save: the same bytes, the same steps, written with bare system calls.
bool plainAtomicWrite(const std::string& directory, const std::string& path, const Bytes& bytes) {
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                  ::fsync(fd) == 0;
  if (::close(fd) != 0 || !ok || ::rename(temp.c_str(), path.c_str()) != 0) return false;
  const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  ::fsync(dir);
  ::close(dir);
  return true;
}

bool plainWrite(const std::string& path, const Bytes& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return ::close(fd) == 0 && ok;
}

void BM_PlainAtomicWrite(benchmark::State& state) {
  bench::GameRun run(bench::Storage::kDisk);
  const Bytes bytes = record_codec::encode(typicalRecord(run));
  const std::string directory = run.headless().dataDir();
  const std::string path = directory + "/plain.data";
  for (auto _ : state) {
    if (!plainAtomicWrite(directory, path, bytes)) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_PlainAtomicWrite)->Unit(benchmark::kMicrosecond);

void BM_PlainWrite(benchmark::State& state) {
  bench::GameRun run(bench::Storage::kDisk);
  const Bytes bytes = record_codec::encode(typicalRecord(run));
  const std::string path = run.headless().dataDir() + "/plain.data";
  for (auto _ : state) {
    if (!plainWrite(path, bytes)) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
