/*
 * Runs the game loop for one world, driving the scene, the clock and the services in list order.
 * Run chooses each frame's length and pacing, and RunFrame carries the frame out, feeding scaled
 * time into an accumulator that RunPhysicsSteps spends in fixed steps. Scene and Time calls act on
 * the current world, so the engine makes its own world current before it uses them in a frame or a
 * direct load.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace arena {

Engine::Engine() {
  // The first engine runs the default world (where set-up made before it landed); an engine
  // made while another is alive gets a world of its own.
  if (World::Default().GetEngine() == nullptr) {
    world_ = &World::Default();
  } else {
    ownWorld_ = std::make_unique<World>();
    world_ = ownWorld_.get();
  }
  world_->engine_ = this;
  World::MakeCurrent(world_);
  // Time belongs to the current world, so this has to come after MakeCurrent.
  Time::ResetAll();
}

Engine::~Engine() {
  World* previous = World::MakeCurrent(world_);
  // The scene goes first, while the services and the world's engine pointer are still in place for
  // components being destroyed.
  Scene::DestroyEverything();
  for (EngineService* s : services_) s->Shutdown();
  world_->engine_ = nullptr;
  // A world that was current before is restored, unless it is this engine's own, which the next
  // line may free.
  World::MakeCurrent(previous == world_ ? nullptr : previous);
  ownWorld_.reset();
}

Engine* Engine::Current() { return World::Current().GetEngine(); }

void Engine::MakeCurrent() { World::MakeCurrent(world_); }

void Engine::NotifySceneUnloading(const std::string& name) {
  for (EngineService* s : services_) s->SceneUnloading(name);
}

void Engine::NotifySceneLoaded(const std::string& name) {
  for (EngineService* s : services_) s->SceneLoaded(name);
}

void Engine::AddService(EngineService* service) {
  services_.push_back(service);
  // The stable sort keeps services of equal priority in the order they were added; lower numbers
  // run first.
  std::stable_sort(services_.begin(), services_.end(),
                   [](const EngineService* a, const EngineService* b) { return a->Priority() < b->Priority(); });
}

void Engine::RemoveService(EngineService* service) {
  services_.erase(std::remove(services_.begin(), services_.end(), service), services_.end());
}

void Engine::RunPhysicsSteps(float scaledDelta) {
  const float step = Time::FixedDeltaTime();
  accumulator_ += scaledDelta;
  // With 0.02 s steps, six frames of 1/60 s give 0, 1, 1, 1, 1 and 1 steps. The tolerance lets the
  // sixth run even if rounding leaves the sum just under 0.02.
  while (accumulator_ >= step - 1e-6f) {
    accumulator_ -= step;
    Time::SetInPhysicsStep(true);
    Scene::RunStarts();
    Scene::RunPhysicsSteps();
    for (EngineService* s : services_) s->SimulatePhysics(step);
    for (EngineService* s : services_) s->AfterPhysicsStep();
    Time::SetInPhysicsStep(false);
    Scene::Routines().RunPass(RoutineScheduler::Pass::PhysicsStep);
    ++physicsSteps_;
  }
  // A step taken within the tolerance can leave a tiny negative remainder.
  if (accumulator_ < 0) accumulator_ = 0;
}

void Engine::RunFrame(float unscaledDelta) {
  MakeCurrent();
  for (EngineService* s : services_) s->PollEvents();
  if (sceneSuspended_) return RunSuspendedFrame(unscaledDelta);
  Time::BeginFrame(unscaledDelta);
  Scene::RunStarts();
  RunPhysicsSteps(Time::DeltaTime());
  // Components that appeared during the physics steps get their start before their first update.
  Scene::RunStarts();
  Scene::RunUpdates();
  Scene::Routines().RunPass(RoutineScheduler::Pass::Frame);
  for (EngineService* s : services_) s->AfterUpdate(Time::DeltaTime());
  for (EngineService* s : services_) s->Render();
  Scene::Routines().RunPass(RoutineScheduler::Pass::EndOfFrame);
  Scene::RunDeferredDestruction();
  for (EngineService* s : services_) s->EndFrame();
  Time::EndFrame();
  if (Scene::LoadPending()) {
    Scene::ProcessPendingLoad();
    // Leftover physics time from the old scene must not carry into the new one.
    accumulator_ = 0;
  }
}

void Engine::RunSuspendedFrame(float unscaledDelta) {
  Time::BeginFrame(unscaledDelta, false);
  for (EngineService* s : services_) s->AfterUpdate(0.0f);
  for (EngineService* s : services_) s->Render();
  for (EngineService* s : services_) s->EndFrame();
  Time::EndFrame();
}

void Engine::LoadSceneNow(const std::string& name) {
  MakeCurrent();
  if (!Scene::LoadScene(name)) return;
  Scene::ProcessPendingLoad();
  accumulator_ = 0;
}

void Engine::Run(const RunOptions& options, const std::function<bool()>& stop) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  auto next = last;
  long frames = 0;
  double elapsed = 0;
  bool paced = false;
  while (!quitRequested_) {
    if (options.maxFrames >= 0 && frames >= options.maxFrames) break;
    // The margin absorbs rounding in the summed frame times, which could otherwise allow one extra
    // frame.
    if (options.maxSeconds >= 0 && elapsed >= options.maxSeconds - 1e-9) break;
    if (stop && stop()) break;
    float delta;
    if (options.fixedDelta > 0) {
      delta = options.fixedDelta;
      const bool pace = options.realtime || AnyServiceNeedsWallClock();
      // Without this reset, 10 s of unpaced running would leave the deadline 10 s behind, and
      // about 600 frames of 1/60 s would pass without sleeping.
      if (pace && !paced) next = Clock::now();  // real time starts now, not at the run's start
      paced = pace;
      if (pace) {
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delta));
        std::this_thread::sleep_until(next);
      }
    } else {
      // Wall clock, paced to the target frame rate when one is set.
      const int fps = Time::TargetFrameRate();
      if (fps > 0) {
        // The deadline counts from the previous frame's timestamp, so a slow frame is not made up
        // by shorter ones later.
        next = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        std::this_thread::sleep_until(next);
      }
      const auto now = Clock::now();
      delta = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    RunFrame(delta);
    ++frames;
    elapsed += delta;
  }
}

bool Engine::AnyServiceNeedsWallClock() const {
  for (const EngineService* s : services_)
    if (s->NeedsWallClock()) return true;
  return false;
}

void Engine::RequestQuit(int exitCode) {
  // The first request fixes the exit code; later ones leave it alone.
  if (!quitRequested_) exitCode_ = exitCode;
  quitRequested_ = true;
}

void Engine::NotifyApplicationPause(bool paused) {
  for (EngineService* s : services_) s->ApplicationPause(paused);
  Scene::NotifyApplicationPause(paused);
}

}  // namespace arena
