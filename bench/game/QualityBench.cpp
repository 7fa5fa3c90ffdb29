// The six graphics quality levels timed on a real Level match, drawn in a window.
//   quality_bench [--frames N] [--width W --height H]
// Run with SDL_VIDEODRIVER=offscreen for a headless machine (Mesa's software rasteriser):
// absolute times there say little about a phone's GPU, so the figure to read is each level's
// time per frame relative to level 0. Times are wall-clock per frame (simulation, drawing and
// the frame read-back), median over N frames after a warm-up.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/CommandLine.h"
#include "app/PlatformServices.h"
#include "app/PrefsService.h"
#include "content/Content.h"
#include "fighters/Player.h"
#include "match/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "settings/QualityLevels.h"

using namespace arena;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

void KeepFighterAlive() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  if (Player* p = gm->mainPlayer.Get()) {
    p->isImmortal = true;
    p->timeImmortal = 0;
    p->hp = p->maxHP;
  }
}
}  // namespace

int main(int argc, char** argv) {
  int frames = 120, width = 1280, height = 720;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0) frames = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--width") == 0) width = std::max(64, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--height") == 0) height = std::max(64, std::atoi(argv[i + 1]));
  }
  Log::SetQuiet(true);
  const auto dir = std::filesystem::temp_directory_path() / ("arena-quality-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::string error;
  auto store = PrefsStore::Open(dir.string(), &error, [](const std::string&) {});
  if (!store) {
    std::fprintf(stderr, "quality_bench: %s\n", error.c_str());
    return 1;
  }
  Prefs::Install(store.get());
  Random::SetSeed(1);
  int code = 0;
  {
    Engine engine;
    PrefsService prefsService(*store);
    engine.AddService(&prefsService);
    PlatformServices platform;
    Options options;
    options.windowWidth = width;
    options.windowHeight = height;
    options.windowSizeGiven = true;
    int exitCode = 0;
    if (!platform.Create(engine, options, &error, &exitCode)) {
      std::fprintf(stderr, "quality_bench: %s\n", error.c_str());
      engine.RemoveService(&prefsService);
      return exitCode;
    }
    RegisterContent();
    engine.LoadSceneNow("MainMenu");
    engine.RunFrame(kFrame);
    Prefs::SetString("OfflineMode", "Level");
    Prefs::SetInt("Level", 0);
    engine.LoadSceneNow("GameplayOffline");
    for (int i = 0; i < 120; ++i) {  // the first enemies arrive and the camera settles
      KeepFighterAlive();
      engine.RunFrame(kFrame);
    }
    std::printf("quality_bench: Level 0 match, %dx%d window, %d timed frames per level\n", width, height, frames);
    double base = 0.0;
    for (int level = 0; level < QualityLevels::kCount; ++level) {
      Prefs::SetInt("Quality", level);
      QualityLevels::Apply(level);
      for (int i = 0; i < 20; ++i) {
        KeepFighterAlive();
        engine.RunFrame(kFrame);
      }
      std::vector<double> times;
      for (int i = 0; i < frames; ++i) {
        KeepFighterAlive();
        const auto t0 = std::chrono::steady_clock::now();
        engine.RunFrame(kFrame);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      }
      const double m = Median(times);
      if (level == 0) base = m;
      std::printf("quality %d  median %8.3f ms/frame  x%.2f of level 0\n", level, m, base > 0 ? m / base : 0.0);
    }
    Scene::DestroyEverything();
    platform.Finish(options);
    engine.RemoveService(&prefsService);
  }
  Prefs::Uninstall(store.get());
  store.reset();
  std::filesystem::remove_all(dir);
  return code;
}
