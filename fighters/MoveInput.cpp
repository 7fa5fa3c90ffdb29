#include "fighters/MoveInput.h"

#include "platform/input/Input.h"

namespace arena {

void MoveInput::Apply(float& run, float& turn, glm::vec2 screenStick) {
  // A controller's stick reads y downwards; forward is up.
  const glm::vec2 pad(Input::GetJoystickAxis(0), -Input::GetJoystickAxis(1));
  const bool runWanted =
      Input::GetKey("up") || Input::GetKey("w") || pad.y > kStickThreshold || screenStick.y > kStickThreshold;
  const bool right =
      Input::GetKey("right") || Input::GetKey("d") || pad.x > kStickThreshold || screenStick.x > kStickThreshold;
  const bool left =
      Input::GetKey("left") || Input::GetKey("a") || pad.x < -kStickThreshold || screenStick.x < -kStickThreshold;
  const int wantRun = runWanted ? 1 : 0;
  const int wantTurn = (right ? 1 : 0) - (left ? 1 : 0);
  if (wantRun != lastRun_) run = locked_ && !wantRun ? 1.0f : static_cast<float>(wantRun);
  if (wantTurn != lastTurn_) turn = static_cast<float>(wantTurn);
  lastRun_ = wantRun;
  lastTurn_ = wantTurn;
}

void MoveInput::PressRun(float& run, double now) {
  run = 1;
  if (locked_) {
    unlocking_ = true;  // this press ends the lock when it is let go
  } else if (now - lastPress_ <= kLockSeconds) {
    locked_ = true;
  }
  lastPress_ = now;
}

void MoveInput::ReleaseRun(float& run) {
  if (unlocking_) {
    locked_ = unlocking_ = false;
    lastPress_ = -1e9;  // the press that unlocked does not start a new lock
  }
  if (!locked_) run = 0;
}

}  // namespace arena
