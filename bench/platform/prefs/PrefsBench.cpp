// Costs of the preferences store as the game pays them: reads from memory, writes inside a
// frame (with their share of the frame commit), the end-of-frame commit, the durable commit.
// Goals: a read at most 200 ns, an amortised write at most 5 us.
#include "platform/prefs/PrefsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kKeyCount = 1024;  // power of two: index with a mask
constexpr int kWritesPerFrame = 50;

// A store in a fresh temp directory holding kKeyCount keys named like the game's, deleted after.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "arena-prefs-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data()) ? pattern : std::string();
    std::string error;
    store = PrefsStore::Open(dir, &error, [](const std::string&) {});
    if (!store) std::abort();
    for (int i = 0; i < kKeyCount; ++i) {
      keys.push_back("Character" + std::to_string(i % 12) + "LevelWeapon" + std::to_string(i));
      store->SetInt(keys.back(), i);
      flagKeys.push_back("Chapter" + std::to_string(i % 6) + "Stage" + std::to_string(i) + "Clear");
      store->SetString(flagKeys.back(), "OK");
    }
    store->CommitDurable();
  }
  ~BenchStore() {
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string dir;
  std::unique_ptr<PrefsStore> store;
  std::vector<std::string> keys;
  std::vector<std::string> flagKeys;
};

void GetIntPresent(benchmark::State& state) {
  BenchStore bench;
  unsigned i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(bench.store->GetInt(bench.keys[i++ & (kKeyCount - 1)]));
}
BENCHMARK(GetIntPresent);

void GetIntAbsent(benchmark::State& state) {
  BenchStore bench;
  const std::string absent = "Character11LevelWeaponAbsent";
  for (auto _ : state) benchmark::DoNotOptimize(bench.store->GetInt(absent));
}
BENCHMARK(GetIntAbsent);

void GetStringFlag(benchmark::State& state) {
  BenchStore bench;
  unsigned i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(bench.store->GetString(bench.flagKeys[i++ & (kKeyCount - 1)]));
}
BENCHMARK(GetStringFlag);

// One iteration is one SetInt; every 50th also ends the frame, so the figure is the write's
// full amortised cost including its share of the commit.
void SetIntAmortisedOverFrame(benchmark::State& state) {
  BenchStore bench;
  unsigned i = 0;
  int value = 0;
  for (auto _ : state) {
    bench.store->SetInt(bench.keys[i++ & (kKeyCount - 1)], ++value);
    if (i % kWritesPerFrame == 0) bench.store->CommitFrame();
  }
}
BENCHMARK(SetIntAmortisedOverFrame);

// The same, with each frame's 50 writes going to one character's neighbouring keys (what the
// end of a match or an upgrade screen does) rather than spread over the whole store.
void SetIntAmortisedOverFrameOneRecord(benchmark::State& state) {
  BenchStore bench;
  std::vector<std::string> record;
  for (int i = 0; i < kWritesPerFrame; ++i) record.push_back("Character7Record" + std::to_string(100 + i));
  unsigned i = 0;
  int value = 0;
  for (auto _ : state) {
    bench.store->SetInt(record[i++ % kWritesPerFrame], ++value);
    if (i % kWritesPerFrame == 0) bench.store->CommitFrame();
  }
}
BENCHMARK(SetIntAmortisedOverFrameOneRecord);

// The part of a write paid at the call site (memory and the frame's queue).
void SetIntCallOnly(benchmark::State& state) {
  BenchStore bench;
  unsigned i = 0;
  int value = 0;
  for (auto _ : state) bench.store->SetInt(bench.keys[i++ & (kKeyCount - 1)], ++value);
}
BENCHMARK(SetIntCallOnly);

void CommitFrameWith50Writes(benchmark::State& state) {
  BenchStore bench;
  unsigned i = 0;
  int value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int w = 0; w < kWritesPerFrame; ++w) bench.store->SetInt(bench.keys[i++ & (kKeyCount - 1)], ++value);
    state.ResumeTiming();
    bench.store->CommitFrame();
  }
}
BENCHMARK(CommitFrameWith50Writes);

void CommitFrameWithNoWrites(benchmark::State& state) {
  BenchStore bench;
  for (auto _ : state) bench.store->CommitFrame();
}
BENCHMARK(CommitFrameWithNoWrites);

// Scene load / background / quit with 2048 keys: checkpoint with full syncs and a new backup.
void CommitDurable(benchmark::State& state) {
  BenchStore bench;
  int value = 0;
  for (auto _ : state) {
    bench.store->SetInt(bench.keys[0], ++value);
    bench.store->CommitDurable();
  }
}
BENCHMARK(CommitDurable)->Unit(benchmark::kMillisecond);

}  // namespace
