/*
 * Keeps the clock of the current world: S() fetches the state on each call, so the same function
 * reads another clock once another world is current. BeginFrame advances scaled and unscaled time
 * together, and EndFrame counts the frame.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/World.h"

namespace arena {
namespace {
constexpr float kFixedDelta = 0.02f;
// A frame longer than this is treated as this long, so a stall cannot trigger a
// storm of physics steps.
constexpr float kMaxFrame = 1.0f / 3.0f;

struct TimeState {
  float delta = 0;
  float unscaledDelta = 0;
  float scale = 1;
  double gameTime = 0;
  double levelStart = 0;
  double unscaledTime = 0;
  long frameCount = 0;
  int targetFrameRate = -1;
  bool inPhysicsStep = false;
  bool inFrame = false;
};
TimeState& S() { return World::Current().State<TimeState>(); }
}  // namespace

float Time::DeltaTime() { return S().inPhysicsStep ? kFixedDelta : S().delta; }
float Time::UnscaledDeltaTime() { return S().unscaledDelta; }
float Time::FixedDeltaTime() { return kFixedDelta; }
float Time::TimeScale() { return S().scale; }
void Time::SetTimeScale(float scale) { S().scale = std::max(0.0f, scale); }
double Time::GameTime() { return S().gameTime; }
float Time::TimeSinceLevelLoad() { return static_cast<float>(S().gameTime - S().levelStart); }
double Time::UnscaledTime() { return S().unscaledTime; }
long Time::FrameCount() { return S().frameCount; }
int Time::TargetFrameRate() { return S().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
bool Time::InPhysicsStep() { return S().inPhysicsStep; }
bool Time::InFrame() { return S().inFrame; }

void Time::BeginFrame(float unscaledDelta, bool sceneRuns) {
  // The lower bound keeps both clocks from running backwards.
  unscaledDelta = std::clamp(unscaledDelta, 0.0f, kMaxFrame);
  S().inFrame = true;
  S().unscaledDelta = unscaledDelta;
  // At scale 0.5 a 0.1 s frame adds 0.05 s to game time and 0.1 s to unscaled time. In a suspended
  // scene only unscaled time moves, so script waits and timeouts still progress.
  S().delta = sceneRuns ? unscaledDelta * S().scale : 0.0f;
  S().unscaledTime += unscaledDelta;
  S().gameTime += S().delta;
}

void Time::EndFrame() {
  ++S().frameCount;
  S().inFrame = false;
}
void Time::SetInPhysicsStep(bool inStep) { S().inPhysicsStep = inStep; }
void Time::ResetLevelTime() { S().levelStart = S().gameTime; }
// Also puts the time scale back to 1 and the target frame rate to -1.
void Time::ResetAll() { S() = TimeState{}; }

}  // namespace arena
