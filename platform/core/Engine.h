#pragma once
// The main loop. One frame, in order:
//   input events -> starts -> zero or more fixed 0.02 s physics steps (each: components'
//   physics steps, simulation, contact callbacks, routines waiting for the physics step)
//   -> per-frame steps -> routines waiting a frame, seconds or a condition -> services'
//   after-update work -> render -> routines waiting for the end of the frame -> deferred
//   destruction -> services' end of frame -> a pending scene load.
// Headless runs advance a virtual clock by a fixed frame time as fast as they can;
// windowed and --realtime runs pace the loop to the wall clock, and so does a headless run
// while any service needs the wall clock (EngineService::NeedsWallClock: a network client in
// touch with a room server), so an online match keeps real time without --realtime.
//
// Each engine owns one World (scene, objects, time, random, preferences, singletons; see
// World.h). Several engines may live at once (several game clients in one test); the one
// whose world is current is Engine::Current(), and RunFrame makes its own world current for
// the frame and leaves it current afterwards.
//
// While the scene is suspended (a full-screen video of the ads service is in front of the
// game, as another application's window would be) a frame runs only the services: input
// events -> services' after-update work (with a frame time of 0) -> render -> services' end
// of frame. The scene gets no starts, physics steps, per-frame steps or routines, game time
// stands still (unscaled time goes on), and a pending scene load waits.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/World.h"

namespace arena {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of the current world (nullptr when none runs it).
  static Engine* Current();
  World& GetWorld() const { return *world_; }
  // Makes this engine's world current (static calls then reach it).
  void MakeCurrent();

  // Services are owned by the caller and must outlive the engine or be removed.
  void AddService(EngineService* service);
  void RemoveService(EngineService* service);
  template <class T>
  T* FindService() const {
    for (EngineService* s : services_)
      if (auto* t = dynamic_cast<T*>(s)) return t;
    return nullptr;
  }

  // Runs one frame of the given unscaled length (seconds).
  void RunFrame(float unscaledDelta);
  // Loads the scene at once (as at the end of a frame) and runs its starts.
  void LoadSceneNow(const std::string& name);

  // Runs frames until Quit is requested or stop() says so.
  //   fixedDelta > 0: virtual clock, as fast as possible; <= 0: wall clock.
  //   realtime: with a fixed delta, sleep so that frames keep pace with the wall clock
  //   (without it, frames keep that pace only while a service needs the wall clock).
  struct RunOptions {
    float fixedDelta = 1.0f / 60.0f;
    bool realtime = false;
    long maxFrames = -1;     // < 0: no limit
    double maxSeconds = -1;  // unscaled seconds of game clock; < 0: no limit
  };
  void Run(const RunOptions& options, const std::function<bool()>& stop = {});

  void RequestQuit(int exitCode = 0);
  bool QuitRequested() const { return quitRequested_; }
  int ExitCode() const { return exitCode_; }
  void NotifyApplicationPause(bool paused);
  // Takes effect from the next frame on; see the top of this file.
  void SuspendScene(bool suspended) { sceneSuspended_ = suspended; }
  bool SceneSuspended() const { return sceneSuspended_; }

  // Physics steps run so far (tests and benchmarks).
  long PhysicsStepCount() const { return physicsSteps_; }

  // Called by the scene around a load.
  void NotifySceneUnloading(const std::string& name);
  void NotifySceneLoaded(const std::string& name);

 private:
  std::unique_ptr<World> ownWorld_;  // empty when this engine runs the default world
  World* world_ = nullptr;
  void RunPhysicsSteps(float scaledDelta);
  bool AnyServiceNeedsWallClock() const;
  void RunSuspendedFrame(float unscaledDelta);
  std::vector<EngineService*> services_;
  float accumulator_ = 0;
  long physicsSteps_ = 0;
  bool quitRequested_ = false;
  bool sceneSuspended_ = false;
  int exitCode_ = 0;
};

}  // namespace arena
