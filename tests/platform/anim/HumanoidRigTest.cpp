// The humanoid rig and its clips: bones, parts, posing through an Animator, proportions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "platform/anim/AnimationService.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidClips.h"
#include "platform/anim/HumanoidRig.h"
#include "tests/platform/core/TestScene.h"

namespace arena::test {
namespace {

using R = HumanoidRig;

// The angle in degrees between two rotations. A quaternion and its negative are the same rotation,
// hence the absolute value. The cap at 1 keeps rounding from handing acos a value outside its
// range, which would give NaN. The dot product is the cosine of half the angle: 0.966 gives 15
// degrees, doubled to 30.
float Angle(const glm::quat& a, const glm::quat& b) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

// Gives each clip a state of its own name lasting 1 s, so tests can play any clip directly and
// read seconds as normalized time. No transitions are added: only Play changes a state.
std::shared_ptr<AnimatorController> HumanoidController() {
  auto c = std::make_shared<AnimatorController>();
  auto& base = c->AddLayer("Base");
  for (const auto& name : HumanoidClips::Names()) {
    auto clip = HumanoidClips::ByName(name);
    base.AddState(name, 1.0f, clip->Loop()).clip = clip;
  }
  auto& hit = c->AddLayer("Hit");
  hit.mask = HumanoidClips::UpperBody();
  // The "Empty" state has no clip, so this layer leaves the base pose alone until a test plays
  // "Hit1".
  hit.AddState("Empty");
  hit.AddState("Hit1").clip = HumanoidClips::Hit1();
  return c;
}

// A bone anywhere under n, by name.
Node* FindBone(Node* n, const std::string& name) {
  if (n->Name() == name) return n;
  for (Node* c : n->Children())
    if (Node* f = FindBone(c, name)) return f;
  return nullptr;
}

class HumanoidRigTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine.AddService(&service);
  }
  void TearDown() override {
    engine.RemoveService(&service);
    EngineTest::TearDown();
  }
  AnimationService service;
};

TEST_F(HumanoidRigTest, Build_MakesEveryBoneAndHandsOutParts) {
  int parts = 0;
  // Several parts may hang on one bone, so the bone names are kept as a set apart from the count
  // of parts.
  std::set<std::string> partBones;
  Node* fighter = Node::Create("Fighter");
  const R::Bones b = R::Build(fighter, R::Proportions::Human(), R::Colors{}, [&](Node* bone, const R::Part& part) {
    ++parts;
    partBones.insert(bone->Name());
    EXPECT_GT(part.size.x, 0.0f);
    EXPECT_GT(part.size.y, 0.0f);
  });
  EXPECT_EQ(b.root->Parent(), fighter);
  // These stop the test on a null bone, because the lines below dereference them.
  for (Node* n : {b.hips, b.spine, b.chest, b.head, b.weaponSlot, b.offHandSlot}) ASSERT_NE(n, nullptr);
  for (int side = 0; side < 2; ++side)
    for (Node* n : {b.upperArm[side], b.lowerArm[side], b.hand[side], b.upperLeg[side], b.lowerLeg[side], b.foot[side]})
      ASSERT_NE(n, nullptr);
  // Index 1 is the right side and 0 the left throughout the bone arrays; the path below ties this
  // to the ".R" names.
  EXPECT_EQ(b.weaponSlot->Parent(), b.hand[1]);
  // Looking the slot up by its full path pins down every name and parent on the way, not just the
  // last link.
  EXPECT_EQ(fighter->Find("Rig/Hips/Spine/Chest/UpperArm.R/LowerArm.R/Hand.R/WeaponSlot"), b.weaponSlot);
  EXPECT_GT(parts, 20);
  EXPECT_EQ(partBones.count(R::kHead), 1u);
  EXPECT_EQ(partBones.count(R::kFootL), 1u);
  // Feet on the ground, head at the top, the right hand on the +X side.
  EXPECT_NEAR(b.foot[0]->Position().y, 0.07f, 0.02f);
  EXPECT_GT(b.head->Position().y, 1.4f);
  EXPECT_GT(b.hand[1]->Position().x, 0.15f);
  EXPECT_LT(b.hand[0]->Position().x, -0.15f);
}

TEST_F(HumanoidRigTest, EveryClipAnimatesOnlyRigBones) {
  Node* fighter = Node::Create("Fighter");
  R::Build(fighter, R::Proportions::Human(), R::Colors{});
  for (const auto& name : HumanoidClips::Names()) {
    auto clip = HumanoidClips::ByName(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_FALSE(clip->Tracks().empty()) << name;
    for (const auto& track : clip->Tracks()) {
      // Tracks name their bones by text, so a renamed bone would break a clip without any compile
      // error.
      EXPECT_NE(FindBone(fighter, track.bone), nullptr) << name << " animates a missing bone " << track.bone;
    }
  }
  EXPECT_EQ(HumanoidClips::ByName("Nope"), nullptr);
}

TEST_F(HumanoidRigTest, AnimatorPosesBonesAndGivesBackTheRestPose) {
  Node* fighter = Node::Create("Fighter");
  const R::Bones b = R::Build(fighter, R::Proportions::Human(), R::Colors{});
  // The rest pose has to be read before the Animator exists, since its first frame overwrites
  // these transforms.
  const glm::quat rest = b.upperLeg[0]->LocalRotation();
  const glm::vec3 hipsRest = b.hips->LocalPosition();
  Animator* a = fighter->AddComponent<Animator>(HumanoidController());
  a->Play("Run", 0, 0.0f);
  // Play only selects the state; a frame has to run before the bones move. The short step keeps
  // the pose close to the requested time.
  Frames(1, 0.01f);
  // The left thigh is swung forward at the start of the run cycle.
  EXPECT_GT(Angle(b.upperLeg[0]->LocalRotation(), rest), 30.0f);
  EXPECT_LT(b.foot[0]->Position().z - b.hips->Position().z, 0.5f);
  EXPECT_GT(b.foot[0]->Position().z, b.foot[1]->Position().z);
  // Starting at 1.0 goes straight to the clip's final pose without running through the fall.
  a->Play("Die", 0, 1.0f);
  Frames(1, 0.01f);
  EXPECT_LT(b.hips->Position().y, 0.3f);  // lying on the ground
  // Taking the controller away restores the bones at once: no frame runs before the checks.
  a->SetController(nullptr);
  EXPECT_LT(Angle(b.upperLeg[0]->LocalRotation(), rest), 0.01f);
  EXPECT_NEAR(glm::distance(b.hips->LocalPosition(), hipsRest), 0.0f, 1e-5f);
}

TEST_F(HumanoidRigTest, MaskedUpperLayer_LeavesTheLegsToTheBaseLayer) {
  Node* fighter = Node::Create("Fighter");
  const R::Bones b = R::Build(fighter, R::Proportions::Human(), R::Colors{});
  Animator* a = fighter->AddComponent<Animator>(HumanoidController());
  a->Play("Run", 0, 0.25f);
  Frames(1, 0.001f);
  // Reference pose with the upper layer idle, to be compared with the same moment of the run while
  // a hit plays.
  const glm::quat leg = b.upperLeg[0]->LocalRotation();
  const glm::quat chest = b.chest->LocalRotation();
  // Restarts the run at the same point, so both samples share the same base pose and any
  // difference comes from the hit layer.
  a->Play("Run", 0, 0.25f);
  a->Play("Hit1", 1, 0.15f);
  Frames(1, 0.001f);
  EXPECT_LT(Angle(b.upperLeg[0]->LocalRotation(), leg), 0.5f);
  // The mask must let the hit through to the chest; without this check a layer that does nothing
  // would pass too.
  EXPECT_GT(Angle(b.chest->LocalRotation(), chest), 5.0f);
}

TEST_F(HumanoidRigTest, ZombieReachesForwardAndBossStandsTaller) {
  Node* human = Node::Create("Human");
  Node* zombie = Node::Create("Zombie");
  const R::Bones h = R::Build(human, R::Proportions::Human(), R::Colors{});
  const R::Bones z = R::Build(zombie, R::Proportions::Zombie(), R::Colors{});
  // Both fighters stand at the same default place, so their world positions can be compared
  // directly.
  EXPECT_GT(z.hand[1]->Position().z, h.hand[1]->Position().z + 0.35f);
  EXPECT_GT(z.head->Position().z, h.head->Position().z + 0.1f);  // hunched
  EXPECT_GT(R::Height(R::Proportions::Boss()), 1.5f * R::Height(R::Proportions::Human()));
  // The head bone sits below the top of the head, so the full height is its position plus about
  // 0.32.
  EXPECT_NEAR(R::Height(R::Proportions::Human()), FindBone(human, "Head")->Position().y + 0.32f, 0.05f);
}

TEST(AnimationClipTest, SamplesKeysExactlyAndLoopsSmoothly) {
  AnimationClip loop("L", true);
  loop.Rotate("B", {{0.0f, {0, 0, 0}}, {0.5f, {40, 0, 0}}, {1.0f, {0, 0, 0}}});
  const auto& keys = loop.FindTrack("B")->rotation;
  EXPECT_FLOAT_EQ(loop.Sample(keys, 0.5f).x, 40.0f);
  // A looping clip wraps its time, so 1.25 reads the same as 0.25. The two samples after this one
  // lie on either side of the seam and must both be near 0, or the loop would jump.
  EXPECT_NEAR(loop.Sample(keys, 1.25f).x, loop.Sample(keys, 0.25f).x, 1e-4f);
  EXPECT_NEAR(loop.Sample(keys, 0.999f).x, 0.0f, 0.5f);
  EXPECT_NEAR(loop.Sample(keys, 0.001f).x, 0.0f, 0.5f);
  AnimationClip once("O", false);
  // The keys leave both ends of the clip open. Times before 0.2 hold the first key and times after
  // 0.8 the last, even at 5.0 in a clip that does not loop.
  once.Move("B", {{0.2f, {1, 2, 3}}, {0.8f, {3, 2, 1}}});
  const auto& pos = once.FindTrack("B")->position;
  EXPECT_EQ(once.Sample(pos, 0.0f), glm::vec3(1, 2, 3));
  EXPECT_EQ(once.Sample(pos, 5.0f), glm::vec3(3, 2, 1));
  // 0.5 is halfway between the keys at 0.2 and 0.8, so x is halfway between 1 and 3.
  EXPECT_NEAR(once.Sample(pos, 0.5f).x, 2.0f, 1e-4f);
  // A NaN time must still give a finite pose, since a NaN in a bone would spread to all its
  // children.
  EXPECT_TRUE(std::isfinite(once.Sample(pos, NAN).x));
}

// The whirlwind spins the hips two full turns and ends facing forward; the guard pose it ends
// in also keys the hips at 0 degrees at its end. The later key holds, so the body does not run
// back through two turns in the clip's last tenth.
TEST(AnimationClipTest, AKeyAtTheTimeOfAnotherReplacesIt) {
  AnimationClip c("C", false);
  c.Rotate("B", {{1.0f, {0, 0, 0}}});
  // A second call for the same bone adds to its track. Three keys go in, but the two at 1.0 share
  // a time, so two remain and the later value of 720 wins.
  c.Rotate("B", {{0.5f, {0, 360, 0}}, {1.0f, {0, 720, 0}}});
  const auto& keys = c.FindTrack("B")->rotation;
  ASSERT_EQ(keys.size(), 2u);
  // 0.95 is nine tenths of the way from 0.5 to 1.0: 360 + 0.9 * 360 = 684.
  EXPECT_NEAR(c.Sample(keys, 0.95f).y, 684.0f, 1e-3f);
  EXPECT_FLOAT_EQ(c.Sample(keys, 1.0f).y, 720.0f);

  const auto spin = HumanoidClips::Spin();
  const auto* hips = spin->FindTrack(R::kHips);
  ASSERT_NE(hips, nullptr);
  // Samples are raw angles in degrees, not wrapped, so 720 and 0 differ here although they face
  // the same way. Holding 720 over the whole last tenth shows that no backward spin is left.
  for (float t : {0.9f, 0.95f, 0.99f, 1.0f}) EXPECT_NEAR(spin->Sample(hips->rotation, t).y, 720.0f, 0.5f) << t;
}

}  // namespace
}  // namespace arena::test
