/*
 * Builds the animation clips of a humanoid figure from key poses written in code, and finds them
 * by name. A clip function fills its clip on the first call, keeps it in a static and hands out
 * the same shared clip from then on. A key pairs a time from 0 to 1, the share of one pass and not
 * seconds, with three angles in degrees or an offset of the hips. Looping clips repeat their first
 * values at 1 so that the wrap does not jump, while Swing, HeavySwing, Spin and Cast start and end
 * in the pose written by Guard.
 */
#include "platform/anim/HumanoidClips.h"

#include "platform/anim/HumanoidRig.h"

namespace arena {

namespace {
using R = HumanoidRig;
using ClipPtr = HumanoidClips::ClipPtr;

// Builds a clip once per program.
template <class Fill>
ClipPtr Once(const char* name, bool loop, Fill fill) {
  // The single build does not come from here: each caller keeps the result in a function-local
  // static, which C++ initialises on the first call, and only once even with several threads.
  // Without that static, each call would build a new clip.
  auto clip = std::make_shared<AnimationClip>(name, loop);
  fill(*clip);
  return clip;
}

// The guard every one-shot clip starts and ends in: knees soft, weapon held in front.
void Guard(AnimationClip& c, float t) {
  // These are also the values Idle has at 0 and 1 for arms, legs, spine, chest and hips height, so
  // a fade between Idle and a one-shot clip moves little; only the head differs, turned by -6 in
  // Idle. Change the two together. Die writes this pose at 0 only, and Hit1 and Hit2 write keys of
  // their own.
  c.Rotate(R::kUpperArmR, {{t, {-22, 0, 4}}}).Rotate(R::kLowerArmR, {{t, {-38, 0, 0}}});
  c.Rotate(R::kUpperArmL, {{t, {-10, 0, -8}}}).Rotate(R::kLowerArmL, {{t, {-30, 0, 0}}});
  c.Rotate(R::kUpperLegL, {{t, {-10, 0, -2}}})
      .Rotate(R::kLowerLegL, {{t, {16, 0, 0}}})
      .Rotate(R::kFootL, {{t, {-6, 0, 0}}});
  c.Rotate(R::kUpperLegR, {{t, {-4, 0, 2}}})
      .Rotate(R::kLowerLegR, {{t, {10, 0, 0}}})
      .Rotate(R::kFootR, {{t, {-6, 0, 0}}});
  // A key of zero still matters: without the chest key at 1, Swing would have nothing to lead its
  // chest back from -25 at 0.8.
  c.Rotate(R::kSpine, {{t, {4, 0, 0}}}).Rotate(R::kChest, {{t, {0, 0, 0}}}).Rotate(R::kHead, {{t, {-4, 0, 0}}});
  c.Rotate(R::kHips, {{t, {0, 0, 0}}}).Move(R::kHips, {{t, {0, -0.03f, 0}}});
}
}  // namespace

ClipPtr HumanoidClips::Idle() {
  static const ClipPtr clip = Once("Idle", true, [](AnimationClip& c) {
    // Breathing: the chest rises, the hips settle, the head looks around a little.
    c.Rotate(R::kChest, {{0, {0, 0, 0}}, {0.5f, {-3, 2, 0}}, {1, {0, 0, 0}}});
    // Each track here has equal values at 0 and 1 and its one change at 0.5, so the loop closes
    // smoothly.
    c.Rotate(R::kSpine, {{0, {4, 0, 0}}, {0.5f, {3, -2, 0}}, {1, {4, 0, 0}}});
    c.Rotate(R::kHead, {{0, {-4, -6, 0}}, {0.5f, {-2, 6, 2}}, {1, {-4, -6, 0}}});
    c.Move(R::kHips, {{0, {0, -0.03f, 0}}, {0.5f, {0, -0.045f, 0}}, {1, {0, -0.03f, 0}}});
    c.Rotate(R::kUpperArmR, {{0, {-22, 0, 4}}, {0.5f, {-25, 0, 7}}, {1, {-22, 0, 4}}});
    c.Rotate(R::kLowerArmR, {{0, {-38, 0, 0}}, {0.5f, {-42, 0, 0}}, {1, {-38, 0, 0}}});
    c.Rotate(R::kUpperArmL, {{0, {-10, 0, -8}}, {0.5f, {-12, 0, -11}}, {1, {-10, 0, -8}}});
    c.Rotate(R::kLowerArmL, {{0, {-30, 0, 0}}, {0.5f, {-34, 0, 0}}, {1, {-30, 0, 0}}});
    // The legs fold as the hips sink: while the hips drop by 0.015, both knees bend 4 degrees
    // further (16 to 20 and 10 to 14) and thighs and feet turn by 2. Adjust the hips height and
    // these tracks together, or the feet will shift against the floor.
    c.Rotate(R::kUpperLegL, {{0, {-10, 0, -2}}, {0.5f, {-12, 0, -2}}, {1, {-10, 0, -2}}});
    c.Rotate(R::kLowerLegL, {{0, {16, 0, 0}}, {0.5f, {20, 0, 0}}, {1, {16, 0, 0}}});
    c.Rotate(R::kFootL, {{0, {-6, 0, 0}}, {0.5f, {-8, 0, 0}}, {1, {-6, 0, 0}}});
    c.Rotate(R::kUpperLegR, {{0, {-4, 0, 2}}, {0.5f, {-6, 0, 2}}, {1, {-4, 0, 2}}});
    c.Rotate(R::kLowerLegR, {{0, {10, 0, 0}}, {0.5f, {14, 0, 0}}, {1, {10, 0, 0}}});
    c.Rotate(R::kFootR, {{0, {-6, 0, 0}}, {0.5f, {-8, 0, 0}}, {1, {-6, 0, 0}}});
  });
  return clip;
}

ClipPtr HumanoidClips::Walk() {
  static const ClipPtr clip = Once("Walk", true, [](AnimationClip& c) {
    // The right leg plays the left leg's keys half a pass later: at 0, 0.25, 0.5 and 0.75 the left
    // thigh has -24, -2, 20, -10 and the right one 20, -10, -24, -2. A change to one leg needs the
    // same change in the other, moved by 0.5.
    c.Rotate(R::kUpperLegL,
             {{0, {-24, 0, 0}}, {0.25f, {-2, 0, 0}}, {0.5f, {20, 0, 0}}, {0.75f, {-10, 0, 0}}, {1, {-24, 0, 0}}});
    // The knee bends most, 45, at 0.75, while the thigh travels from 20 back to -24. That lifts
    // the foot as the leg swings through.
    c.Rotate(R::kLowerLegL,
             {{0, {6, 0, 0}}, {0.25f, {8, 0, 0}}, {0.5f, {24, 0, 0}}, {0.75f, {45, 0, 0}}, {1, {6, 0, 0}}});
    c.Rotate(R::kUpperLegR,
             {{0, {20, 0, 0}}, {0.25f, {-10, 0, 0}}, {0.5f, {-24, 0, 0}}, {0.75f, {-2, 0, 0}}, {1, {20, 0, 0}}});
    c.Rotate(R::kLowerLegR,
             {{0, {24, 0, 0}}, {0.25f, {45, 0, 0}}, {0.5f, {6, 0, 0}}, {0.75f, {8, 0, 0}}, {1, {24, 0, 0}}});
    c.Rotate(R::kFootL, {{0, {-14, 0, 0}}, {0.5f, {12, 0, 0}}, {1, {-14, 0, 0}}});
    c.Rotate(R::kFootR, {{0, {12, 0, 0}}, {0.5f, {-14, 0, 0}}, {1, {12, 0, 0}}});
    // Each arm swings against the leg on its own side: at 0 the left thigh is at -24 and the left
    // arm at 16. The right arm runs from -20 to 8, not the left arm's 16 to -16, so the half-pass
    // shift of the legs does not hold here.
    c.Rotate(R::kUpperArmL, {{0, {16, 0, -6}}, {0.5f, {-16, 0, -6}}, {1, {16, 0, -6}}});
    c.Rotate(R::kUpperArmR, {{0, {-20, 0, 6}}, {0.5f, {8, 0, 6}}, {1, {-20, 0, 6}}});
    c.Rotate(R::kLowerArmL, {{0, {-20, 0, 0}}, {0.5f, {-30, 0, 0}}, {1, {-20, 0, 0}}});
    c.Rotate(R::kLowerArmR, {{0, {-30, 0, 0}}, {0.5f, {-20, 0, 0}}, {1, {-30, 0, 0}}});
    // Chest and hips twist in opposite directions, -5 against 4 at 0, and swap at 0.5.
    c.Rotate(R::kChest, {{0, {0, -5, 0}}, {0.5f, {0, 5, 0}}, {1, {0, -5, 0}}});
    c.Rotate(R::kHips, {{0, {0, 4, 0}}, {0.5f, {0, -4, 0}}, {1, {0, 4, 0}}});
    c.Rotate(R::kSpine, {{0, {3, 0, 0}}, {1, {3, 0, 0}}});
    // The height runs at twice the pace of the legs, with one dip per step: lowest at 0 and 0.5,
    // when one thigh is at its foremost, and highest halfway between.
    c.Move(R::kHips, {{0, {0, -0.02f, 0}},
                      {0.25f, {0, 0.01f, 0}},
                      {0.5f, {0, -0.02f, 0}},
                      {0.75f, {0, 0.01f, 0}},
                      {1, {0, -0.02f, 0}}});
  });
  return clip;
}

ClipPtr HumanoidClips::Run() {
  static const ClipPtr clip = Once("Run", true, [](AnimationClip& c) {
    // Left foot strikes at 0, right foot at 0.5; arms swing against the legs.
    c.Rotate(R::kUpperLegL,
             {{0, {-42, 0, 0}}, {0.25f, {-4, 0, 0}}, {0.5f, {32, 0, 0}}, {0.75f, {-20, 0, 0}}, {1, {-42, 0, 0}}});
    // The half-pass shift of Walk holds here too, with wider angles: this knee reads 12, 24, 58,
    // 95 at the quarters and the right one 58, 95, 12, 24.
    c.Rotate(R::kLowerLegL,
             {{0, {12, 0, 0}}, {0.25f, {24, 0, 0}}, {0.5f, {58, 0, 0}}, {0.75f, {95, 0, 0}}, {1, {12, 0, 0}}});
    c.Rotate(R::kUpperLegR,
             {{0, {32, 0, 0}}, {0.25f, {-20, 0, 0}}, {0.5f, {-42, 0, 0}}, {0.75f, {-4, 0, 0}}, {1, {32, 0, 0}}});
    c.Rotate(R::kLowerLegR,
             {{0, {58, 0, 0}}, {0.25f, {95, 0, 0}}, {0.5f, {12, 0, 0}}, {0.75f, {24, 0, 0}}, {1, {58, 0, 0}}});
    c.Rotate(R::kFootL, {{0, {-12, 0, 0}}, {0.5f, {24, 0, 0}}, {1, {-12, 0, 0}}});
    c.Rotate(R::kFootR, {{0, {24, 0, 0}}, {0.5f, {-12, 0, 0}}, {1, {24, 0, 0}}});
    c.Rotate(R::kUpperArmL, {{0, {38, 0, -10}}, {0.5f, {-40, 0, -10}}, {1, {38, 0, -10}}});
    c.Rotate(R::kUpperArmR, {{0, {-44, 0, 10}}, {0.5f, {30, 0, 10}}, {1, {-44, 0, 10}}});
    c.Rotate(R::kLowerArmL, {{0, {-60, 0, 0}}, {0.5f, {-80, 0, 0}}, {1, {-60, 0, 0}}});
    c.Rotate(R::kLowerArmR, {{0, {-80, 0, 0}}, {0.5f, {-60, 0, 0}}, {1, {-80, 0, 0}}});
    // A forward lean held through the whole pass. The head's -12 takes back most of these 14
    // degrees, so the figure looks ahead and not at the ground; change both together.
    c.Rotate(R::kSpine, {{0, {14, 0, 0}}, {0.5f, {14, 0, 0}}, {1, {14, 0, 0}}});
    c.Rotate(R::kChest, {{0, {0, -9, 0}}, {0.5f, {0, 9, 0}}, {1, {0, -9, 0}}});
    c.Rotate(R::kHips, {{0, {0, 7, 0}}, {0.5f, {0, -7, 0}}, {1, {0, 7, 0}}});
    c.Rotate(R::kHead, {{0, {-12, 4, 0}}, {0.5f, {-12, -4, 0}}, {1, {-12, 4, 0}}});
    // Lowest at the two foot strikes and 0.08 higher between them, against 0.03 in Walk.
    c.Move(R::kHips, {{0, {0, -0.05f, 0}},
                      {0.25f, {0, 0.03f, 0}},
                      {0.5f, {0, -0.05f, 0}},
                      {0.75f, {0, 0.03f, 0}},
                      {1, {0, -0.05f, 0}}});
  });
  return clip;
}

ClipPtr HumanoidClips::Swing() {
  static const ClipPtr clip = Once("Swing", false, [](AnimationClip& c) {
    // The end poses go in first and the keys between them follow on the same tracks, so this
    // relies on a track accepting further keys, and out of time order. HeavySwing, Spin and Cast
    // are built the same way. After its last key here a bone has the rest of the pass to return to
    // guard.
    Guard(c, 0.0f);
    Guard(c, 1.0f);
    // Wind-up over the right shoulder, a diagonal cut across the body, follow-through.
    c.Rotate(R::kUpperArmR,
             {{0.3f, {-155, 0, 35}}, {0.45f, {-100, -20, 5}}, {0.6f, {-45, -10, -25}}, {0.78f, {-35, 0, -20}}});
    // The elbow opens from -75 to -8 while the upper arm comes down from -155 to -45, so the arm
    // is straightest at 0.6. Event times use the same 0 to 1 scale, so an event placed to match
    // the cut has to move when these keys do.
    c.Rotate(R::kLowerArmR, {{0.3f, {-75, 0, 0}}, {0.45f, {-25, 0, 0}}, {0.6f, {-8, 0, 0}}, {0.78f, {-20, 0, 0}}});
    c.Rotate(R::kUpperArmL, {{0.3f, {-55, 0, -15}}, {0.6f, {25, 0, -20}}, {0.78f, {15, 0, -15}}});
    c.Rotate(R::kLowerArmL, {{0.3f, {-50, 0, 0}}, {0.6f, {-35, 0, 0}}});
    c.Rotate(R::kChest, {{0.3f, {-8, 35, 0}}, {0.5f, {12, -20, 0}}, {0.62f, {16, -38, 0}}, {0.8f, {8, -25, 0}}});
    c.Rotate(R::kSpine, {{0.3f, {-2, 10, 0}}, {0.6f, {16, -10, 0}}, {0.8f, {10, -6, 0}}});
    // The head turns against the chest, -25 while the chest is at 35 and 25 when it is near -38,
    // which keeps the face to the front.
    c.Rotate(R::kHead, {{0.3f, {-2, -25, 0}}, {0.6f, {-12, 25, 0}}, {0.8f, {-8, 15, 0}}});
    c.Rotate(R::kUpperLegL, {{0.3f, {-14, 0, -4}}, {0.55f, {-38, 0, -4}}, {0.8f, {-32, 0, -4}}});
    c.Rotate(R::kLowerLegL, {{0.3f, {20, 0, 0}}, {0.55f, {40, 0, 0}}, {0.8f, {36, 0, 0}}});
    c.Rotate(R::kUpperLegR, {{0.3f, {0, 0, 2}}, {0.55f, {22, 0, 2}}, {0.8f, {18, 0, 2}}});
    c.Rotate(R::kLowerLegR, {{0.3f, {10, 0, 0}}, {0.55f, {22, 0, 0}}, {0.8f, {20, 0, 0}}});
    // The lunge is deepest at 0.55, the moment the left thigh and knee reach -38 and 40. Guard's
    // key at 1 takes the offset back, so the clip itself does not carry the figure forward.
    c.Move(R::kHips, {{0.3f, {0, -0.02f, -0.02f}}, {0.55f, {0, -0.1f, 0.12f}}, {0.8f, {0, -0.09f, 0.1f}}});
    c.Rotate(R::kHips, {{0.3f, {0, 10, 0}}, {0.6f, {0, -12, 0}}, {0.8f, {0, -8, 0}}});
  });
  return clip;
}

ClipPtr HumanoidClips::HeavySwing() {
  static const ClipPtr clip = Once("HeavySwing", false, [](AnimationClip& c) {
    Guard(c, 0.0f);
    Guard(c, 1.0f);
    // Crouch with both arms high, leap, slam the weapon down two-handed.
    c.Rotate(R::kUpperArmR,
             {{0.3f, {-170, 0, 10}}, {0.45f, {-175, 0, 5}}, {0.6f, {-70, 0, -12}}, {0.8f, {-60, 0, -10}}});
    c.Rotate(R::kLowerArmR, {{0.3f, {-60, 0, 0}}, {0.45f, {-50, 0, 0}}, {0.6f, {-5, 0, 0}}, {0.8f, {-10, 0, 0}}});
    // Mirrors the right arm by turning the sign of z, as with -10 against 10 at 0.3, so both hands
    // stay together on the weapon. Edit the two arms as a pair.
    c.Rotate(R::kUpperArmL,
             {{0.3f, {-170, 0, -10}}, {0.45f, {-175, 0, -5}}, {0.6f, {-70, 0, 14}}, {0.8f, {-60, 0, 12}}});
    c.Rotate(R::kLowerArmL, {{0.3f, {-60, 0, 0}}, {0.45f, {-50, 0, 0}}, {0.6f, {-5, 0, 0}}, {0.8f, {-10, 0, 0}}});
    // The back arches at the top of the leap and folds in the slam: from 0.45 to 0.6 the spine
    // goes from -12 to 30 and the chest from -14 to 22, 78 degrees between them.
    c.Rotate(R::kSpine, {{0.3f, {18, 0, 0}}, {0.45f, {-12, 0, 0}}, {0.6f, {30, 0, 0}}, {0.8f, {26, 0, 0}}});
    c.Rotate(R::kChest, {{0.3f, {6, 0, 0}}, {0.45f, {-14, 0, 0}}, {0.6f, {22, 0, 0}}, {0.8f, {18, 0, 0}}});
    c.Rotate(R::kHead, {{0.3f, {-20, 0, 0}}, {0.45f, {0, 0, 0}}, {0.6f, {-30, 0, 0}}, {0.8f, {-26, 0, 0}}});
    c.Rotate(R::kUpperLegL, {{0.3f, {-60, 0, -6}}, {0.45f, {-30, 0, -4}}, {0.6f, {-70, 0, -8}}, {0.8f, {-60, 0, -8}}});
    c.Rotate(R::kLowerLegL, {{0.3f, {90, 0, 0}}, {0.45f, {60, 0, 0}}, {0.6f, {95, 0, 0}}, {0.8f, {85, 0, 0}}});
    c.Rotate(R::kFootL, {{0.3f, {-30, 0, 0}}, {0.45f, {10, 0, 0}}, {0.6f, {-25, 0, 0}}, {0.8f, {-25, 0, 0}}});
    // The legs crouch nearly alike at 0.3 but land apart: at 0.6 this thigh is at 20 and the left
    // one at -70.
    c.Rotate(R::kUpperLegR, {{0.3f, {-50, 0, 6}}, {0.45f, {-10, 0, 4}}, {0.6f, {20, 0, 8}}, {0.8f, {15, 0, 8}}});
    c.Rotate(R::kLowerLegR, {{0.3f, {85, 0, 0}}, {0.45f, {50, 0, 0}}, {0.6f, {70, 0, 0}}, {0.8f, {65, 0, 0}}});
    c.Rotate(R::kFootR, {{0.3f, {-30, 0, 0}}, {0.45f, {15, 0, 0}}, {0.6f, {-10, 0, 0}}, {0.8f, {-10, 0, 0}}});
    // The y values are the crouch (-0.28), the leap (0.35) and the landing (-0.32), a fall of 0.67
    // within 0.15 of the pass. The 0.4 gained along z is gone again at 1, so the figure ends where
    // it began. The key at 1 repeats Guard's offset, so change both together.
    c.Move(R::kHips, {{0.3f, {0, -0.28f, -0.05f}},
                      {0.45f, {0, 0.35f, 0.2f}},
                      {0.6f, {0, -0.32f, 0.4f}},
                      {0.8f, {0, -0.3f, 0.4f}},
                      {1.0f, {0, -0.03f, 0.0f}}});
  });
  return clip;
}

ClipPtr HumanoidClips::Spin() {
  static const ClipPtr clip = Once("Spin", false, [](AnimationClip& c) {
    // Guard puts the hips at 0 at time 1, while the track below ends at 720 at that same time.
    // Both face the same way, as 720 is two turns of 360; an end value that is no multiple of 360
    // would clash with the guard pose.
    Guard(c, 0.0f);
    Guard(c, 1.0f);
    // Two full turns with the weapon held straight out.
    c.Rotate(R::kHips, {{0.15f, {0, -30, 0}},
                        {0.25f, {0, 0, 0}},
                        {0.5f, {0, 360, 0}},
                        {0.75f, {0, 720, 0}},
                        {0.9f, {0, 720, 0}},
                        {1.0f, {0, 720, 0}}});
    // The arm is out at 88 from 0.25 to 0.75, exactly while the hips go from 0 to 720 at 360
    // degrees per quarter pass. If the turns are moved, move these two keys with them.
    c.Rotate(R::kUpperArmR,
             {{0.15f, {-40, 0, 60}}, {0.25f, {-10, 0, 88}}, {0.75f, {-10, 0, 88}}, {0.9f, {-30, 0, 30}}});
    c.Rotate(R::kLowerArmR, {{0.15f, {-40, 0, 0}}, {0.25f, {-5, 0, 0}}, {0.75f, {-5, 0, 0}}, {0.9f, {-30, 0, 0}}});
    c.Rotate(R::kUpperArmL,
             {{0.15f, {-20, 0, -50}}, {0.25f, {-10, 0, -80}}, {0.75f, {-10, 0, -80}}, {0.9f, {-15, 0, -20}}});
    c.Rotate(R::kLowerArmL, {{0.25f, {-10, 0, 0}}, {0.75f, {-10, 0, 0}}});
    c.Rotate(R::kSpine, {{0.15f, {10, -10, 0}}, {0.25f, {6, 0, 0}}, {0.75f, {6, 0, 0}}});
    // Equal values at 0.25 and 0.75 hold the stance during the turns. The feet have only Guard's
    // keys.
    c.Rotate(R::kUpperLegL, {{0.25f, {-25, 0, -10}}, {0.75f, {-25, 0, -10}}});
    c.Rotate(R::kLowerLegL, {{0.25f, {40, 0, 0}}, {0.75f, {40, 0, 0}}});
    c.Rotate(R::kUpperLegR, {{0.25f, {-20, 0, 10}}, {0.75f, {-20, 0, 10}}});
    c.Rotate(R::kLowerLegR, {{0.25f, {35, 0, 0}}, {0.75f, {35, 0, 0}}});
    c.Move(R::kHips, {{0.25f, {0, -0.12f, 0}}, {0.5f, {0, -0.08f, 0}}, {0.75f, {0, -0.12f, 0}}});
  });
  return clip;
}

ClipPtr HumanoidClips::Cast() {
  static const ClipPtr clip = Once("Cast", false, [](AnimationClip& c) {
    Guard(c, 0.0f);
    Guard(c, 1.0f);
    // Gather power with both hands high, then thrust them forward and hold.
    c.Rotate(R::kUpperArmR,
             {{0.12f, {-60, 0, 40}}, {0.35f, {-150, 0, 35}}, {0.5f, {-88, 0, -12}}, {0.75f, {-85, 0, -10}}});
    c.Rotate(R::kLowerArmR, {{0.12f, {-80, 0, 0}}, {0.35f, {-60, 0, 0}}, {0.5f, {-4, 0, 0}}, {0.75f, {-8, 0, 0}}});
    // The exact mirror of the right arm, with equal x and the sign of z turned: -150 and -35 here,
    // -150 and 35 there at 0.35. Changing one side alone pulls the hands apart.
    c.Rotate(R::kUpperArmL,
             {{0.12f, {-60, 0, -40}}, {0.35f, {-150, 0, -35}}, {0.5f, {-88, 0, 12}}, {0.75f, {-85, 0, 10}}});
    c.Rotate(R::kLowerArmL, {{0.12f, {-80, 0, 0}}, {0.35f, {-60, 0, 0}}, {0.5f, {-4, 0, 0}}, {0.75f, {-8, 0, 0}}});
    // From 0.5 to 0.75 the thrust is held: the body and arm tracks drift by 4 degrees at most,
    // then return to guard in the last quarter.
    c.Rotate(R::kSpine, {{0.35f, {-14, 0, 0}}, {0.5f, {14, 0, 0}}, {0.75f, {12, 0, 0}}});
    c.Rotate(R::kChest, {{0.35f, {-12, 0, 0}}, {0.5f, {8, 0, 0}}, {0.75f, {6, 0, 0}}});
    c.Rotate(R::kHead, {{0.35f, {-22, 0, 0}}, {0.5f, {-14, 0, 0}}, {0.75f, {-12, 0, 0}}});
    c.Rotate(R::kUpperLegL, {{0.35f, {-6, 0, -4}}, {0.5f, {-34, 0, -4}}, {0.75f, {-32, 0, -4}}});
    c.Rotate(R::kLowerLegL, {{0.35f, {10, 0, 0}}, {0.5f, {34, 0, 0}}, {0.75f, {32, 0, 0}}});
    // The right knee and both feet get no keys between Guard's two equal ones, so they keep the
    // guard angles.
    c.Rotate(R::kUpperLegR, {{0.35f, {-2, 0, 4}}, {0.5f, {18, 0, 4}}, {0.75f, {16, 0, 4}}});
    c.Move(R::kHips, {{0.35f, {0, 0.02f, -0.04f}}, {0.5f, {0, -0.08f, 0.1f}}, {0.75f, {0, -0.07f, 0.09f}}});
  });
  return clip;
}

ClipPtr HumanoidClips::Hit1() {
  // Guard is not used: only spine, chest, head and arms are keyed, and all of them are in
  // UpperBody. Played on a higher layer over Walk or Run, this clip leaves hips and legs to the
  // layer below.
  static const ClipPtr clip = Once("Hit1", false, [](AnimationClip& c) {
    // Struck in the chest: the upper body snaps back and recovers.
    c.Rotate(R::kSpine, {{0, {0, 0, 0}}, {0.15f, {-20, 0, 0}}, {0.45f, {-6, 0, 0}}, {1, {0, 0, 0}}});
    c.Rotate(R::kChest, {{0, {0, 0, 0}}, {0.15f, {-14, 0, 3}}, {0.45f, {-4, 0, 0}}, {1, {0, 0, 0}}});
    // The head peaks at 0.12, just before spine and chest at 0.15, so the snap starts at the top.
    c.Rotate(R::kHead, {{0, {0, 0, 0}}, {0.12f, {-26, 0, 0}}, {0.4f, {-6, 0, 0}}, {1, {0, 0, 0}}});
    // The arms start and end at Guard's angles. Spine and head start and end at 0 instead, where
    // Guard has 4 and -4, so leaving the guard pose shifts them slightly.
    c.Rotate(R::kUpperArmL, {{0, {-10, 0, -8}}, {0.15f, {-40, 0, -35}}, {0.5f, {-15, 0, -12}}, {1, {-10, 0, -8}}});
    c.Rotate(R::kUpperArmR, {{0, {-22, 0, 4}}, {0.15f, {-45, 0, 30}}, {0.5f, {-25, 0, 8}}, {1, {-22, 0, 4}}});
    c.Rotate(R::kLowerArmL, {{0, {-30, 0, 0}}, {0.15f, {-20, 0, 0}}, {1, {-30, 0, 0}}});
    c.Rotate(R::kLowerArmR, {{0, {-38, 0, 0}}, {0.15f, {-20, 0, 0}}, {1, {-38, 0, 0}}});
  });
  return clip;
}

ClipPtr HumanoidClips::Hit2() {
  static const ClipPtr clip = Once("Hit2", false, [](AnimationClip& c) {
    // Struck from the side: the upper body twists away and the head whips round.
    c.Rotate(R::kSpine, {{0, {0, 0, 0}}, {0.15f, {6, 18, -10}}, {0.5f, {2, 6, -3}}, {1, {0, 0, 0}}});
    // The twist grows up the body: 18 at the spine, 26 here and 35 at the head.
    c.Rotate(R::kChest, {{0, {0, 0, 0}}, {0.15f, {8, 26, -8}}, {0.5f, {2, 8, -2}}, {1, {0, 0, 0}}});
    c.Rotate(R::kHead, {{0, {0, 0, 0}}, {0.12f, {10, 35, -18}}, {0.45f, {3, 10, -5}}, {1, {0, 0, 0}}});
    c.Rotate(R::kUpperArmL, {{0, {-10, 0, -8}}, {0.15f, {-70, 0, -20}}, {0.5f, {-20, 0, -10}}, {1, {-10, 0, -8}}});
    c.Rotate(R::kLowerArmL, {{0, {-30, 0, 0}}, {0.15f, {-90, 0, 0}}, {0.5f, {-40, 0, 0}}, {1, {-30, 0, 0}}});
    // The right forearm has no track in this clip, unlike in Hit1, so it is left alone.
    c.Rotate(R::kUpperArmR, {{0, {-22, 0, 4}}, {0.15f, {5, 0, 25}}, {0.5f, {-15, 0, 8}}, {1, {-22, 0, 4}}});
  });
  return clip;
}

ClipPtr HumanoidClips::Die() {
  static const ClipPtr clip = Once("Die", false, [](AnimationClip& c) {
    // There is no Guard at 1: a non-looping state holds its last frame, so the body stays down,
    // and a closing guard pose would stand it up again. Each bone that Guard keys therefore needs
    // its own key at 1 below.
    Guard(c, 0.0f);
    // Doubles over, knees give way, falls on the back and lies still.
    c.Rotate(
        R::kHips,
        {{0.15f, {8, 0, 0}}, {0.45f, {-35, 8, 0}}, {0.72f, {-92, 12, 0}}, {0.82f, {-84, 12, 0}}, {1, {-90, 12, 0}}});
    // The body bounces once as it lands: the height goes -0.8, -0.76, -0.8 at 0.72, 0.82 and 1,
    // while the hips angle goes -92, -84, -90. Both tracks use the same key times and must be
    // moved together.
    c.Move(R::kHips, {{0.15f, {0, -0.06f, 0}},
                      {0.45f, {0, -0.4f, -0.12f}},
                      {0.72f, {0, -0.8f, -0.4f}},
                      {0.82f, {0, -0.76f, -0.42f}},
                      {1, {0, -0.8f, -0.42f}}});
    c.Rotate(R::kSpine, {{0.15f, {22, 0, 0}}, {0.45f, {10, 0, 0}}, {0.72f, {-6, 0, 0}}, {1, {-4, 0, 0}}});
    c.Rotate(R::kChest, {{0.15f, {14, 0, 0}}, {0.45f, {4, 0, 0}}, {0.72f, {-4, 0, 0}}, {1, {-2, 0, 0}}});
    c.Rotate(R::kHead, {{0.15f, {25, 0, 0}}, {0.45f, {-20, 0, 0}}, {0.75f, {-8, 30, 0}}, {1, {-6, 35, 0}}});
    c.Rotate(R::kUpperArmL,
             {{0.15f, {-40, 0, -10}}, {0.45f, {-90, 0, -40}}, {0.75f, {-40, 0, -80}}, {1, {-35, 0, -85}}});
    c.Rotate(R::kLowerArmL, {{0.15f, {-60, 0, 0}}, {0.45f, {-30, 0, 0}}, {0.75f, {-20, 0, 0}}, {1, {-25, 0, 0}}});
    c.Rotate(R::kUpperArmR, {{0.15f, {-40, 0, 10}}, {0.45f, {-100, 0, 45}}, {0.75f, {-30, 0, 70}}, {1, {-25, 0, 75}}});
    c.Rotate(R::kLowerArmR, {{0.15f, {-60, 0, 0}}, {0.45f, {-20, 0, 0}}, {0.75f, {-15, 0, 0}}, {1, {-20, 0, 0}}});
    c.Rotate(R::kUpperLegL, {{0.15f, {-20, 0, -2}}, {0.45f, {-70, 0, -6}}, {0.75f, {-20, 0, -10}}, {1, {-15, 0, -12}}});
    // The knees buckle most at 0.45, 100 here and 90 on the right, when the hips are halfway down
    // at -0.4, and open again as the body reaches the floor.
    c.Rotate(R::kLowerLegL, {{0.15f, {30, 0, 0}}, {0.45f, {100, 0, 0}}, {0.75f, {35, 0, 0}}, {1, {30, 0, 0}}});
    c.Rotate(R::kUpperLegR, {{0.15f, {-14, 0, 2}}, {0.45f, {-60, 0, 6}}, {0.75f, {-8, 0, 8}}, {1, {-5, 0, 10}}});
    c.Rotate(R::kLowerLegR, {{0.15f, {26, 0, 0}}, {0.45f, {90, 0, 0}}, {0.75f, {12, 0, 0}}, {1, {10, 0, 0}}});
    c.Rotate(R::kFootL, {{0.45f, {-30, 0, 0}}, {1, {20, 0, 0}}});
    c.Rotate(R::kFootR, {{0.45f, {-30, 0, 0}}, {1, {25, 0, 0}}});
  });
  return clip;
}

ClipPtr HumanoidClips::Defend() {
  static const ClipPtr clip = Once("Defend", true, [](AnimationClip& c) {
    // Braced low, off hand thrust forward at chest height (a shield in it faces the
    // enemy), weapon drawn back; a slow sway.
    c.Rotate(R::kUpperArmL, {{0, {-72, 0, 24}}, {0.5f, {-75, 0, 26}}, {1, {-72, 0, 24}}});
    c.Rotate(R::kLowerArmL, {{0, {-30, 0, 0}}, {0.5f, {-33, 0, 0}}, {1, {-30, 0, 0}}});
    c.Rotate(R::kUpperArmR, {{0, {5, 0, 20}}, {0.5f, {3, 0, 22}}, {1, {5, 0, 20}}});
    c.Rotate(R::kLowerArmR, {{0, {-70, 0, 0}}, {0.5f, {-74, 0, 0}}, {1, {-70, 0, 0}}});
    // Spine and chest turn the body aside by -12 and -10, and the head turns back by 18 to keep
    // facing the enemy. Changing one of the three changes where the figure looks.
    c.Rotate(R::kSpine, {{0, {14, -12, 0}}, {0.5f, {16, -12, 0}}, {1, {14, -12, 0}}});
    // Two equal keys hold a bone still: chest, head and feet take no part in the sway.
    c.Rotate(R::kChest, {{0, {4, -10, 0}}, {1, {4, -10, 0}}});
    c.Rotate(R::kHead, {{0, {-16, 18, 0}}, {1, {-16, 18, 0}}});
    c.Rotate(R::kUpperLegL, {{0, {-34, 0, -8}}, {0.5f, {-36, 0, -8}}, {1, {-34, 0, -8}}});
    c.Rotate(R::kLowerLegL, {{0, {48, 0, 0}}, {0.5f, {52, 0, 0}}, {1, {48, 0, 0}}});
    c.Rotate(R::kFootL, {{0, {-14, 0, 0}}, {1, {-14, 0, 0}}});
    c.Rotate(R::kUpperLegR, {{0, {8, 0, 8}}, {0.5f, {6, 0, 8}}, {1, {8, 0, 8}}});
    c.Rotate(R::kLowerLegR, {{0, {36, 0, 0}}, {0.5f, {40, 0, 0}}, {1, {36, 0, 0}}});
    c.Rotate(R::kFootR, {{0, {-10, 0, 0}}, {1, {-10, 0, 0}}});
    // The hips sink by 0.015 at 0.5, when both knees bend 4 degrees further (48 to 52 and 36 to
    // 40), so the crouch deepens as one movement.
    c.Move(R::kHips, {{0, {0, -0.12f, 0}}, {0.5f, {0, -0.135f, 0}}, {1, {0, -0.12f, 0}}});
  });
  return clip;
}

ClipPtr HumanoidClips::Victory() {
  static const ClipPtr clip = Once("Victory", true, [](AnimationClip& c) {
    // Weapon thrust to the sky, off hand on the hip, a little hop on each pump.
    c.Rotate(
        R::kUpperArmR,
        {{0, {-172, 0, 8}}, {0.25f, {-150, 0, 20}}, {0.5f, {-172, 0, 8}}, {0.75f, {-150, 0, 20}}, {1, {-172, 0, 8}}});
    // The keys repeat after half a pass, so one loop holds two pumps: the arm is stretched at 0
    // and 0.5 (-6) and bent at 0.25 and 0.75 (-55).
    c.Rotate(R::kLowerArmR,
             {{0, {-6, 0, 0}}, {0.25f, {-55, 0, 0}}, {0.5f, {-6, 0, 0}}, {0.75f, {-55, 0, 0}}, {1, {-6, 0, 0}}});
    c.Rotate(R::kUpperArmL, {{0, {10, 0, -38}}, {1, {10, 0, -38}}});
    c.Rotate(R::kLowerArmL, {{0, {-95, -40, 0}}, {1, {-95, -40, 0}}});
    c.Rotate(R::kChest,
             {{0, {-10, 6, 0}}, {0.25f, {-6, 6, 0}}, {0.5f, {-10, 6, 0}}, {0.75f, {-6, 6, 0}}, {1, {-10, 6, 0}}});
    c.Rotate(R::kHead,
             {{0, {-18, 0, 0}}, {0.25f, {-10, 0, 0}}, {0.5f, {-18, 0, 0}}, {0.75f, {-10, 0, 0}}, {1, {-18, 0, 0}}});
    c.Rotate(R::kUpperLegL,
             {{0, {-4, 0, -4}}, {0.25f, {-14, 0, -4}}, {0.5f, {-4, 0, -4}}, {0.75f, {-14, 0, -4}}, {1, {-4, 0, -4}}});
    c.Rotate(R::kLowerLegL,
             {{0, {6, 0, 0}}, {0.25f, {26, 0, 0}}, {0.5f, {6, 0, 0}}, {0.75f, {26, 0, 0}}, {1, {6, 0, 0}}});
    c.Rotate(R::kUpperLegR,
             {{0, {-4, 0, 4}}, {0.25f, {-14, 0, 4}}, {0.5f, {-4, 0, 4}}, {0.75f, {-14, 0, 4}}, {1, {-4, 0, 4}}});
    c.Rotate(R::kLowerLegR,
             {{0, {6, 0, 0}}, {0.25f, {26, 0, 0}}, {0.5f, {6, 0, 0}}, {0.75f, {26, 0, 0}}, {1, {6, 0, 0}}});
    // The hop is in step with the arm: hips at 0.06 with knees nearly straight (6) when the weapon
    // is up, -0.05 with knees at 26 when it is down. Shifting the times of one track breaks this.
    c.Move(R::kHips, {{0, {0, 0.06f, 0}},
                      {0.25f, {0, -0.05f, 0}},
                      {0.5f, {0, 0.06f, 0}},
                      {0.75f, {0, -0.05f, 0}},
                      {1, {0, 0.06f, 0}}});
  });
  return clip;
}

ClipPtr HumanoidClips::ByName(const std::string& name) {
  // The table holds functions and not clips, so a lookup builds only the clip asked for; storing
  // clips would build all twelve on the first call. Names must match exactly, including case.
  static const std::vector<std::pair<std::string, ClipPtr (*)()>> table = {
      {"Idle", Idle},     {"Walk", Walk},      {"Run", Run},   {"Swing", Swing}, {"HeavySwing", HeavySwing},
      {"Spin", Spin},     {"Cast", Cast},      {"Hit1", Hit1}, {"Hit2", Hit2},   {"Die", Die},
      {"Defend", Defend}, {"Victory", Victory}};
  for (const auto& [n, make] : table)
    if (n == name) return make();
  // An unknown name gives a null pointer, so the caller has to check it. A state left with no clip
  // poses nothing.
  return nullptr;
}

std::vector<std::string> HumanoidClips::Names() {
  // A separate list that has to be kept in step with the table in ByName: a name missing here is
  // not offered to callers, and one missing there gives null.
  return {"Idle", "Walk", "Run", "Swing", "HeavySwing", "Spin", "Cast", "Hit1", "Hit2", "Die", "Defend", "Victory"};
}

std::vector<std::string> HumanoidClips::UpperBody() {
  // Fits the mask of an AnimatorController layer. Hips and legs are left out, so a masked layer
  // leaves stride and body height to the layers below. The hands are listed although no clip here
  // rotates them.
  return {R::kSpine, R::kChest,     R::kHead,      R::kUpperArmL, R::kLowerArmL,
          R::kHandL, R::kUpperArmR, R::kLowerArmR, R::kHandR};
}

}  // namespace arena
