// arena: the game. See UsageText() in CommandLine.cpp for the flags.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>

#include "app/CommandLine.h"
#include "app/DataDir.h"
#include "app/PlatformServices.h"
#include "app/PrefsService.h"
#include "app/ScreenshotTarget.h"
#include "content/Content.h"
#include "match/AutoplayBrain.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/ScriptRunner.h"
#include "platform/core/Time.h"
#include "platform/core/TreeDump.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/StartupMarks.h"
#include "save/SaveData.h"
#include "settings/QualityProbe.h"

using namespace arena;

namespace {

// Returns null when the store cannot open, with the reason already logged, so the caller has only
// to pick an exit code.
std::unique_ptr<PrefsStore> OpenPrefs(const Options& options) {
  const std::string dir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  std::string error;
  auto store = PrefsStore::Open(dir, &error, [](const std::string& line) { Log::Warning(line); });
  if (!store) Log::Error("cannot open the saved preferences in " + dir + ": " + error);
  return store;
}

int Run(const Options& options) {
  std::unique_ptr<PrefsStore> store = OpenPrefs(options);
  if (!store) return 3;
  // Answered before the store is installed or an engine exists, so a dump opens no window and
  // loads no scene.
  if (options.prefsDump) {
    store->DumpJson(std::cout);
    return 0;
  }
  Prefs::Install(store.get());

  const uint64_t seed = options.seed ? *options.seed : std::random_device{}();
  Random::SetSeed(seed);
  // Logged even when drawn at random, so that a run can be repeated from the same seed.
  Log::Info(Str("seed ", seed));
  AutoplayBrain::enabled = options.autoplay;  // offline scenes give the local fighter a brain
  // The first-launch quality measurement needs real frame times: a window on the wall clock,
  // not driven by a script.
  QualityProbe::allowed = !options.headless && !options.frameTimeGiven && options.script.empty();

  // Declaration order matters here: locals die in reverse, so platform, whose destructor removes
  // its services from the engine, goes while the engine still exists. The store, declared first,
  // outlives them all.
  Engine engine;
  PrefsService prefsService(*store);
  engine.AddService(&prefsService);
  RegisterPrefsAutomation();

  StartupMarks::Mark("preferences open");
  PlatformServices platform;
  platform.openWindowLater = true;  // the window opens while the first scene is built
  std::string error;
  int exitCode = 1;
  if (!platform.Create(engine, options, &error, &exitCode)) {
    Log::Error(error);
    engine.RemoveService(&prefsService);  // it goes before the engine does
    return exitCode;
  }

  StartupMarks::Mark("services started");
  RegisterContent();
  if (!Scene::HasScene(options.scene)) {
    Log::Error("no scene named '" + options.scene + "'");
    return 2;
  }

  ScriptRunner script;
  if (!options.script.empty()) {
    if (!script.LoadFile(options.script, &error)) {
      Log::Error(error);  // a script that cannot run is a bad command line: nothing ran
      engine.RemoveService(&prefsService);
      return 2;
    }
    engine.AddService(&script);
  }

  SaveData::SeedFirstRun();  // a game started straight in a match has them too
  engine.LoadSceneNow(options.scene);
  StartupMarks::Mark("first scene built");
  if (!platform.OpenWindow(&error, &exitCode)) {
    Log::Error(error);
    if (!options.script.empty()) engine.RemoveService(&script);
    Scene::DestroyEverything();
    engine.RemoveService(&prefsService);
    return exitCode;
  }
  StartupMarks::Mark("window ready");
  Engine::RunOptions run;
  // A headless run, or one given a frame time, advances by options.frameTime. The other runs pass
  // -1, the same wall-clock windows that the quality probe is allowed on, scripts aside.
  run.fixedDelta = options.headless || options.frameTimeGiven ? options.frameTime : -1.0f;
  run.realtime = options.realtime;
  run.maxFrames = options.frames;
  run.maxSeconds = options.seconds;
  long framesRun = 0;
  engine.Run(run, [&] {
    // Testing for exactly 2 makes the report print once, however long the run lasts.
    if (++framesRun == 2 && options.reportStart) {  // called before each frame: one is done
      StartupMarks::Mark("first frame shown");
      StartupMarks::SetEnabled(false);
      for (const StartupMarks::Entry& e : StartupMarks::Take())
        std::printf("start-mark %.3f %s\n", e.ms, e.phase.c_str());
      std::fputs("first frame shown\n", stdout);
      // Piped stdout is buffered in blocks; without the flush a waiting reader could see these
      // lines only much later.
      std::fflush(stdout);
    }
    return false;
  });

  // The picture and the tree dump both come before the teardown: Finish looks the renderer up in
  // the engine, and the dump needs the scene's nodes.
  platform.Finish(options);
  if (options.dumpTree) DumpTree(std::cout);
  if (!options.script.empty()) engine.RemoveService(&script);
  const int code = engine.ExitCode();
  // Scene objects go while the platform services are still registered; those leave when platform
  // is destroyed on return.
  Scene::DestroyEverything();
  engine.RemoveService(&prefsService);
  int exit = code;
  // This last commit follows the teardown, so it also covers preferences written during it. A
  // failure turns exit code 0 into 3, but a nonzero code from the run is kept.
  if (!store->CommitDurable()) {
    Log::Error("the saved preferences could not be written at quit (" + store->Notice() +
               "); this session's progress is lost");
    if (exit == 0) exit = 3;
  }
  Prefs::Uninstall(store.get());
  return exit;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!ParseCommandLine(argc, argv, options, &error)) {
    std::fprintf(stderr, "arena: %s\n%s", error.c_str(), UsageText());
    return 2;
  }
  if (options.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  // Checked before Run, so a refused picture path ends the program with the preferences still
  // unopened. Help is answered earlier and does not depend on it.
  if (!CheckScreenshotTarget(options, &error)) {
    std::fprintf(stderr, "arena: %s\n", error.c_str());
    return 2;
  }
  // Set before Run, whose first steps already log. The command line errors above go straight to
  // stderr and do not depend on it.
  Log::SetQuiet(options.quiet);
  if (options.reportStart) {
    // Marks must be enabled before the first one is made.
    StartupMarks::SetEnabled(true);
    StartupMarks::Mark("main");
  }
  return Run(options);
}
