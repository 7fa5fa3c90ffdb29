#pragma once
// The keyframed clips of the humanoid rig (HumanoidRig), one table of keys each, in
// HumanoidClips.cpp. Each clip is built once and shared. Keys are euler degrees
// (pitch X, yaw Y, roll Z) and position offsets relative to the rest pose, over
// normalized time, so they play on every proportion of the rig (a zombie swings hunched,
// a boss swings large). A state's length decides how long a clip takes.
//
// Clip          loops  moments worth an event (normalized time)
// Idle          yes    -
// Walk, Run     yes    feet touch the ground at 0 and 0.5
// Swing         no     wind-up ends 0.3, blade travels 0.38-0.6, back to guard 1
// HeavySwing    no     leaves the ground 0.4, lands and strikes 0.6, recovers 0.8-1
// Spin          no     two turns 0.25-0.75 (a whirlwind attack)
// Cast          no     gathers 0.1-0.35, releases 0.5, holds to 0.75
// Hit1, Hit2    no     recoil peaks at 0.15 (upper body only: play them on a masked layer)
// Die           no     falls 0.1-0.75, lies still from 0.85
// Defend        yes    guard raised (fade into it)
// Victory       yes    fist pumps at 0 and 0.5
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace arena {

class HumanoidClips {
 public:
  using ClipPtr = std::shared_ptr<const AnimationClip>;
  static ClipPtr Idle();
  static ClipPtr Walk();
  static ClipPtr Run();
  static ClipPtr Swing();
  static ClipPtr HeavySwing();
  static ClipPtr Spin();
  static ClipPtr Cast();
  static ClipPtr Hit1();
  static ClipPtr Hit2();
  static ClipPtr Die();
  static ClipPtr Defend();
  static ClipPtr Victory();
  // Every clip above, by its name ("Idle", "Run", ...); nullptr for another name.
  static ClipPtr ByName(const std::string& name);
  static std::vector<std::string> Names();
  // The bones the hit reactions move: a mask for an upper-body layer.
  static std::vector<std::string> UpperBody();
};

}  // namespace arena
