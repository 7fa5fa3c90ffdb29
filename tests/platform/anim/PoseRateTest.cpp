// How often the animation service poses bones: every frame by default; for a figure culled by
// its size on screen, less often the smaller it is and least often when no camera sees it,
// while its states and events advance every frame all the same. And the clip steps the
// animator poses from stay on the clips' curves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationService.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidClips.h"
#include "platform/render/Camera.h"
#include "tests/platform/core/TestScene.h"

namespace arena::test {
namespace {

// Degrees between two orientations (exact near zero, where an arc cosine is not).
float Turn(const glm::quat& a, const glm::quat& b) {
  const glm::quat d = glm::inverse(a) * b;
  return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

// One bone that swings all the time, and an event twice a pass.
std::shared_ptr<AnimatorController> Swinging() {
  auto clip = std::make_shared<AnimationClip>("Swing", true);
  clip->Rotate("Bone", {{0, {0, 0, 0}}, {0.5f, {80, 0, 0}}, {1, {0, 0, 0}}});
  auto c = std::make_shared<AnimatorController>();
  auto& s = c->AddLayer("Base").AddState("Swing", 0.5f, true);
  s.clip = clip;
  s.AddEvent(0.25f, "Tick").AddEvent(0.75f, "Tick");
  return c;
}

struct Figure {
  Node* node = nullptr;
  Node* bone = nullptr;
  Animator* animator = nullptr;
  int ticks = 0;
  int poses = 0;  // frames in which the bone moved
  glm::quat last{1, 0, 0, 0};
};

class PoseRateTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine.AddService(&service);
    Node* eye = Node::Create("Eye");  // at the origin, looking along +Z
    eye->AddComponent<Camera>();
  }
  void TearDown() override {
    engine.RemoveService(&service);
    EngineTest::TearDown();
  }
  Figure& Add(const std::string& name, glm::vec3 at, Animator::Culling culling) {
    Figure& f = *figures.emplace_back(std::make_unique<Figure>());
    f.node = Node::Create(name);
    f.node->SetPosition(at);
    f.bone = Node::Create("Bone", f.node);
    f.animator = f.node->AddComponent<Animator>(Swinging());
    f.animator->culling = culling;
    f.animator->cullingCentre = {0, 1, 0};
    f.animator->cullingRadius = 1.0f;  // a 2 m figure
    f.animator->RegisterHandler("Tick", [&f] { ++f.ticks; });
    return f;
  }
  // Runs frames, counting for each figure the frames in which its bone moved.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      for (auto& f : figures) {
        const glm::quat now = f->bone->LocalRotation();
        if (now != f->last) ++f->poses;
        f->last = now;
      }
    }
  }
  AnimationService service;
  std::vector<std::unique_ptr<Figure>> figures;
};

TEST(PoseInterval, FullRateWhenLargeSlowerWhenSmallSlowestUnseen) {
  const std::pair<float, int> table[] = {{1.0f, 1},  {0.12f, 1},  {0.1f, 2}, {0.06f, 2},
                                         {0.05f, 3}, {0.001f, 3}, {0.0f, 4}, {NAN, 4}};
  for (auto [share, frames] : table) EXPECT_EQ(Animator::PoseInterval(share), frames) << share;
}

TEST_F(PoseRateTest, SmallAndUnseenFiguresArePosedLessOftenButPlayTheSame) {
  // A 2 m figure covers 12 % of a 60 degree view 14.4 m off and 6 % at 28.9 m.
  Figure& always = Add("FarButAlways", {0, 0, 40}, Animator::Culling::Always);
  Figure& near = Add("Near", {1, 0, 6}, Animator::Culling::ByScreenSize);
  Figure& mid = Add("Mid", {-2, 0, 20}, Animator::Culling::ByScreenSize);
  Figure& far = Add("Far", {3, 0, 40}, Animator::Culling::ByScreenSize);
  Figure& behind = Add("Behind", {0, 0, -6}, Animator::Culling::ByScreenSize);
  const int frames = 60;
  Run(frames);
  EXPECT_EQ(always.poses, frames);
  EXPECT_EQ(near.poses, frames);
  EXPECT_NEAR(mid.poses, frames / 2, 1);
  EXPECT_NEAR(far.poses, frames / 3, 1);
  EXPECT_NEAR(behind.poses, frames / 4, 1);
  for (Figure* f : {&near, &mid, &far, &behind}) {
    SCOPED_TRACE(f->node->Name());
    EXPECT_EQ(f->ticks, always.ticks) << "events fire every frame whatever the pose rate";
    EXPECT_FLOAT_EQ(f->animator->NormalizedTime(0), always.animator->NormalizedTime(0));
  }
  EXPECT_EQ(always.ticks, 4);  // one second of a 0.5 s state with two events a pass

  // Walked up to the camera, the far one is posed every frame again.
  far.node->SetPosition({0, 0, 5});
  far.poses = 0;
  Run(10);
  EXPECT_GE(far.poses, 9);
}

TEST_F(PoseRateTest, AFigureShownAgainOrGivenAnotherControllerIsPosedAtOnce) {
  Figure& behind = Add("Behind", {0, 0, -6}, Animator::Culling::ByScreenSize);
  Run(2);
  behind.node->SetActive(false);
  Frames(1);
  behind.animator->Play("Swing", 0, 0.5f);  // a pooled figure reused in another pose
  behind.node->SetActive(true);
  Frames(1);
  EXPECT_GT(Turn(behind.bone->LocalRotation(), glm::quat(1, 0, 0, 0)), 75.0f);
  // Another controller gives the bones back their rest pose; the next frame poses them again.
  for (int i = 0; i < 4; ++i) {
    behind.animator->SetController(Swinging());
    behind.animator->Play("Swing", 0, 0.5f);
    Frames(1);
    EXPECT_GT(Turn(behind.bone->LocalRotation(), glm::quat(1, 0, 0, 0)), 75.0f) << "frame " << i;
  }
}

// The steps the animator poses from, against the curves, over every clip of the rig: within
// 0.3 degrees and 0.5 mm, plus a twentieth of the track's largest turn or move from one step to
// the next (only a fast spin turns far within a step).
TEST(AnimationClipSteps, StayOnTheCurvesOfEveryClip) {
  float worstDegrees = 0.0f, worstMm = 0.0f;
  for (const auto& name : HumanoidClips::Names()) {
    const auto clip = HumanoidClips::ByName(name);
    ASSERT_NE(clip, nullptr) << name;
    for (const auto& track : clip->Tracks()) {
      clip->PoseRotation(track, 0.0f);  // makes the steps
      float turn = 0.0f, move = 0.0f;
      for (size_t i = 1; i < track.rotationSteps.size(); ++i)
        turn = std::max(turn, Turn(track.rotationSteps[i - 1], track.rotationSteps[i]));
      for (size_t i = 1; i < track.positionSteps.size(); ++i)
        move = std::max(move, 1000.0f * glm::distance(track.positionSteps[i - 1], track.positionSteps[i]));
      for (int i = -20; i <= 1020; ++i) {
        const float t = static_cast<float>(i) / 1000.0f * 1.25f;
        const float degrees = Turn(clip->PoseRotation(track, t), clip->SampleRotation(track, t));
        const float mm = 1000.0f * glm::distance(clip->PoseOffset(track, t), clip->Sample(track.position, t));
        worstDegrees = std::max(worstDegrees, degrees);
        worstMm = std::max(worstMm, mm);
        ASSERT_LE(degrees, 0.3f + 0.05f * turn) << name << " " << track.bone << " at " << t;
        ASSERT_LE(mm, 0.5f + 0.05f * move) << name << " " << track.bone << " at " << t;
      }
    }
  }
  std::printf("worst step error over the rig's clips: %.3f degrees, %.3f mm\n", worstDegrees, worstMm);
  // No keys: the rest pose; keys added after posing are posed too.
  AnimationClip clip("C", false);
  clip.Rotate("B", {{0, {0, 0, 0}}});
  const AnimationClip::Track& track = *clip.FindTrack("B");
  EXPECT_LT(Turn(clip.PoseRotation(track, 0.5f), glm::quat(1, 0, 0, 0)), 1e-3f);
  EXPECT_EQ(clip.PoseOffset(track, 0.5f), glm::vec3(0.0f));
  clip.Rotate("B", {{1, {90, 0, 0}}});
  EXPECT_NEAR(Turn(clip.PoseRotation(*clip.FindTrack("B"), 1.0f), glm::quat(1, 0, 0, 0)), 90.0f, 0.01f);
  EXPECT_TRUE(std::isfinite(clip.PoseRotation(*clip.FindTrack("B"), NAN).w));
}

}  // namespace
}  // namespace arena::test
