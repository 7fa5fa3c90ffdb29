#pragma once
// A service the engine drives at fixed points of every frame (physics world, navigation,
// animation, audio, renderer, preferences, network client). Services run in the order
// of their priority (lower first) at each point.
#include <string>

namespace arena {

class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual const char* ServiceName() const = 0;
  // Lower runs first at every point.
  virtual int Priority() const { return 0; }

  // Input events: once per frame, before anything else.
  virtual void PollEvents() {}
  // After the components' physics steps of one fixed step: advance the simulation.
  virtual void SimulatePhysics(float /*step*/) {}
  // After the simulation of one fixed step: deliver contact callbacks.
  virtual void AfterPhysicsStep() {}
  // After the per-frame steps and the frame's routines (animation, navigation, audio).
  virtual void AfterUpdate(float /*deltaTime*/) {}
  // Draw the frame.
  virtual void Render() {}
  // After the end-of-frame routines and deferred destruction (preferences commit).
  virtual void EndFrame() {}
  virtual void SceneUnloading(const std::string& /*scene*/) {}
  virtual void SceneLoaded(const std::string& /*scene*/) {}
  virtual void ApplicationPause(bool /*paused*/) {}
  virtual void Shutdown() {}
  // True while the service talks to peers that live on the wall clock (a room server that
  // limits message rates per second, other machines): a headless run on the virtual clock
  // then paces its frames to real time, as --realtime does, and runs fast again after.
  virtual bool NeedsWallClock() const { return false; }
};

}  // namespace arena
