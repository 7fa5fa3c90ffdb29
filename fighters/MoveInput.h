#pragma once
// Running and turning from the devices besides the on-screen RUN and turn buttons:
// the arrow keys and W A S D on a keyboard (up or W runs, left/right or A/D turn), a game
// controller's left stick and the on-screen thumb stick (forward runs, sideways turns).
// They write the fighter's run input (0/1) and turn input (-1/0/+1) only when what they ask
// for changes, so a button held on screen is not undone by a keyboard left alone.
//
// RUN on screen can also be locked for a one-hand or mouse-only player: two presses within
// kLockSeconds lock running on, and the next press lets go.
#include <glm/glm.hpp>

namespace arena {

class MoveInput {
 public:
  static constexpr float kStickThreshold = 0.35f;  // of the stick's full travel
  static constexpr float kLockSeconds = 0.35f;

  // Reads this frame's keys and the controller stick, with `screenStick` the on-screen
  // thumb stick (x right, y forward, -1..1).
  void Apply(float& run, float& turn, glm::vec2 screenStick);

  // The on-screen RUN button.
  void PressRun(float& run, double now);
  void ReleaseRun(float& run);
  bool RunLocked() const { return locked_; }

 private:
  int lastRun_ = 0, lastTurn_ = 0;
  double lastPress_ = -1e9;
  bool locked_ = false, unlocking_ = false;
};

}  // namespace arena
