#include "platform/core/Time.h"

#include <algorithm>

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
TimeState state;
}  // namespace

float Time::DeltaTime() { return state.inPhysicsStep ? kFixedDelta : state.delta; }
float Time::UnscaledDeltaTime() { return state.unscaledDelta; }
float Time::FixedDeltaTime() { return kFixedDelta; }
float Time::TimeScale() { return state.scale; }
void Time::SetTimeScale(float scale) { state.scale = std::max(0.0f, scale); }
double Time::GameTime() { return state.gameTime; }
float Time::TimeSinceLevelLoad() { return static_cast<float>(state.gameTime - state.levelStart); }
double Time::UnscaledTime() { return state.unscaledTime; }
long Time::FrameCount() { return state.frameCount; }
int Time::TargetFrameRate() { return state.targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { state.targetFrameRate = fps; }
bool Time::InPhysicsStep() { return state.inPhysicsStep; }
bool Time::InFrame() { return state.inFrame; }

void Time::BeginFrame(float unscaledDelta) {
  unscaledDelta = std::clamp(unscaledDelta, 0.0f, kMaxFrame);
  state.inFrame = true;
  state.unscaledDelta = unscaledDelta;
  state.delta = unscaledDelta * state.scale;
  state.unscaledTime += unscaledDelta;
  state.gameTime += state.delta;
}

void Time::EndFrame() {
  ++state.frameCount;
  state.inFrame = false;
}
void Time::SetInPhysicsStep(bool inStep) { state.inPhysicsStep = inStep; }
void Time::ResetLevelTime() { state.levelStart = state.gameTime; }
void Time::ResetAll() { state = TimeState{}; }

}  // namespace arena
