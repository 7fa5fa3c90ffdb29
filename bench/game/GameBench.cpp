// Game-level benchmark: the real scenes, headless, on the virtual clock, timed frame by frame.
//   game_bench [--frames N] [--walk] [--screenshot FILE]
// Prints, for each case, the simulation CPU time per frame (median and worst of the run, ms)
// with the number of live enemies, and the cost of one enemy spawn. Every sound clip is
// synthesised before the first case, as the sound worker does in a game with a sound device.
// Cases: Survival with 50, 100 and 250 live enemies piled on the fighter (the fighter is kept
// unkillable by this benchmark, the game has no such switch), a high Level with its bosses
// streaming in, and the main menu. --walk moves the fighter round a circle through the timed
// frames of Survival, so that the crowd chases a moving target; --screenshot renders the run
// (offscreen with SDL_VIDEODRIVER=offscreen) and writes the last frame of each case to FILE.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "app/CommandLine.h"
#include "app/PlatformServices.h"
#include "app/PrefsService.h"
#include "content/Content.h"
#include "fighters/Player.h"
#include "match/AutoplayBrain.h"
#include "match/GameManager.h"
#include "match/offline/Enemy.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"

using namespace arena;

// Times are this thread's CPU time, so that other work on a shared machine does not count.
struct Clock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<Clock, duration>;
  static time_point now() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return time_point(duration(static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec));
  }
};

namespace {

constexpr float kFrame = 1.0f / 60.0f;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figures {
  double median = 0, worst = 0, mean = 0;
};
Figures Summarise(std::vector<double> v) {
  Figures f;
  if (v.empty()) return f;
  std::sort(v.begin(), v.end());
  f.median = v[v.size() / 2];
  f.worst = v.back();
  for (double x : v) f.mean += x;
  f.mean /= static_cast<double>(v.size());
  return f;
}

// One game run in a fresh data folder: engine, preferences and every platform service headless.
std::string screenshotFile;  // --screenshot: the runs render and leave their last frame here
bool walkFighter = false;    // --walk

class GameRun {
 public:
  GameRun() {
    dir_ = std::filesystem::temp_directory_path() / ("arena-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::string error;
    store_ = PrefsStore::Open(dir_.string(), &error, [](const std::string&) {});
    if (!store_) {
      std::fprintf(stderr, "game_bench: %s\n", error.c_str());
      std::exit(1);
    }
    Prefs::Install(store_.get());
    Random::SetSeed(1);
    engine_ = std::make_unique<Engine>();
    prefsService_ = std::make_unique<PrefsService>(*store_);
    engine_->AddService(prefsService_.get());
    options_.headless = screenshotFile.empty();
    options_.screenshot = screenshotFile;
    int exitCode = 0;
    if (!platform_.Create(*engine_, options_, &error, &exitCode)) {
      std::fprintf(stderr, "game_bench: %s\n", error.c_str());
      std::exit(1);
    }
    RegisterContent();
  }
  ~GameRun() {
    platform_.Finish(options_);
    Scene::DestroyEverything();
    engine_->RemoveService(prefsService_.get());
    Prefs::Uninstall(store_.get());
    std::filesystem::remove_all(dir_);
  }
  Engine& engine() { return *engine_; }

  // Seeds the menu's first-run data by passing through the menu, then loads the scene.
  void Load(const std::string& scene) {
    engine_->LoadSceneNow("MainMenu");
    engine_->RunFrame(kFrame);
    if (scene != "MainMenu") engine_->LoadSceneNow(scene);
  }
  __attribute__((noinline)) double TimedFrame() {  // out of line: profilers collect just the timed frames
    const auto t0 = Clock::now();
    engine_->RunFrame(kFrame);
    return Ms(Clock::now() - t0);
  }

 private:
  std::filesystem::path dir_;
  Options options_;
  std::unique_ptr<PrefsStore> store_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PrefsService> prefsService_;
  PlatformServices platform_;
};

// The benchmark keeps the local fighter alive: it never loses its spawn protection.
void KeepFighterAlive() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  if (Player* p = gm->mainPlayer.Get()) {
    p->isImmortal = true;
    p->timeImmortal = 0;
    p->hp = p->maxHP;
  }
}

// --walk: the fighter goes round a circle of 4 m at 3 m/s from where it stands at `from`.
void WalkFighter(const glm::vec3& from, int frame) {
  GameManager* gm = GameManager::Instance;
  Player* p = gm ? gm->mainPlayer.Get() : nullptr;
  if (!p) return;
  const float angle = 0.75f * kFrame * static_cast<float>(frame);
  Node* node = p->GetNode();
  node->SetPosition(
      glm::vec3(from.x + 4.0f * (std::cos(angle) - 1.0f), node->Position().y, from.z + 4.0f * std::sin(angle)));
}

size_t LiveEnemies() {
  size_t n = 0;
  for (Enemy* e : FindAll<Enemy>())
    if (!e->isDeath) ++n;
  return n;
}

// Survival with `target` live enemies: spawned at the arena's spawn points (the waves are
// stopped so the count holds), walked in for a while, then timed.
void Survival(int target, int frames, double* spawnMs) {
  GameRun run;
  Prefs::SetString("OfflineMode", "Survival");
  run.Load("GameplayOffline");
  GameManager* gm = GameManager::Instance;
  for (int i = 0; i < 30; ++i) {
    KeepFighterAlive();
    run.engine().RunFrame(kFrame);
  }
  gm->StopAllRoutines();  // no more waves: the benchmark holds the count itself
  std::vector<double> spawns;
  int point = 0;
  while (static_cast<int>(LiveEnemies()) < target) {
    const std::string& name = gm->listZombie[static_cast<size_t>(point) % gm->listZombie.size()];
    const auto& spawn = gm->listPositionSpawn[static_cast<size_t>(point) % gm->listPositionSpawn.size()];
    const auto t0 = Clock::now();
    Scene::Instantiate(name, spawn.position, glm::quat(1, 0, 0, 0));
    spawns.push_back(Ms(Clock::now() - t0));
    ++point;
    if (point % 10 == 0) run.engine().RunFrame(kFrame);
  }
  for (int i = 0; i < 300; ++i) {  // let them reach the fighter
    KeepFighterAlive();
    run.engine().RunFrame(kFrame);
  }
  std::vector<double> times;
  size_t least = 1 << 30;
  const glm::vec3 from = gm->mainPlayer ? gm->mainPlayer->GetNode()->Position() : glm::vec3(0.0f);
  for (int i = 0; i < frames; ++i) {
    KeepFighterAlive();
    if (walkFighter) WalkFighter(from, i);
    times.push_back(run.TimedFrame());
    least = std::min(least, LiveEnemies());
  }
  const Figures f = Summarise(times);
  const Figures s = Summarise(spawns);
  if (spawnMs) *spawnMs = s.median;
  std::printf(
      "survival %3d enemies%s  median %7.3f ms  mean %7.3f ms  worst %7.3f ms  (fewest live %zu)  spawn median %.3f ms "
      "worst %.3f ms\n",
      target, walkFighter ? " (fighter walking)" : "", f.median, f.mean, f.worst, least, s.median, s.worst);
}

// A high level played by the autoplay (kills bring the next enemies and bosses in).
void HighLevel(int level, int frames) {
  GameRun run;
  Prefs::SetString("OfflineMode", "Level");
  Prefs::SetInt("Level", level);
  AutoplayBrain::enabled = true;
  run.Load("GameplayOffline");
  AutoplayBrain::enabled = false;
  const double first = run.TimedFrame();  // the scene's starts (the level layout, its walkable area)
  std::vector<double> times;
  size_t most = 0;
  for (int i = 0; i < frames; ++i) {
    KeepFighterAlive();
    times.push_back(run.TimedFrame());
    most = std::max(most, LiveEnemies());
  }
  const Figures f = Summarise(times);
  std::printf(
      "level %d played by the autoplay (%d frames)  median %7.3f ms  mean %7.3f ms  worst %7.3f ms  (most live enemies "
      "%zu; first frame with the scene's starts %.1f ms)\n",
      level, frames, f.median, f.mean, f.worst, most, first);
}

void Menu(int frames) {
  GameRun run;
  run.Load("MainMenu");
  std::vector<double> times;
  for (int i = 0; i < frames; ++i) times.push_back(run.TimedFrame());
  const Figures f = Summarise(times);
  std::printf("main menu  median %7.3f ms  mean %7.3f ms  worst %7.3f ms\n", f.median, f.mean, f.worst);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 600;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) screenshotFile = argv[++i];
    if (std::strcmp(argv[i], "--walk") == 0) walkFighter = true;
  }
  Log::SetQuiet(true);
  // A game with a sound device has every clip synthesised by the sound worker within its first
  // seconds; without one (as here, headless) a clip is synthesised at its first use, a one-off
  // of several milliseconds that would show as the worst frame. Synthesise them first.
  AudioLibrary::LoadNow();
  std::printf("game_bench: %s, %d timed frames of %.4f s per case\n", screenshotFile.empty() ? "headless" : "rendered",
              frames, kFrame);
  const char* only = std::getenv("GAME_BENCH_CASE");  // survival-N, level, menu: one case (for profiling)
  const std::string one = only ? only : "";
  for (int n : {50, 100, 250})
    if (one.empty() || one == "survival-" + std::to_string(n)) Survival(n, frames, nullptr);
  if (one.empty() || one == "level") HighLevel(40, std::max(frames, 7200));
  if (one.empty() || one == "menu") Menu(frames);
  return 0;
}
