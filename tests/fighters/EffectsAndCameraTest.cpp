// Skill effects, the tornado pool and the follow camera in small match scenes.
#include "fighters/ExplosionEffect.h"
#include "fighters/FrontMover.h"
#include "fighters/ScreenFraming.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "tests/fighters/FighterScene.h"

namespace arena::test {
namespace {

// The tests below use the result unchecked, so the template of fighter 0 must keep a child named
// exactly "SkillEffect".
Node* SkillEffectOf(Player* p) { return p->GetNode()->FindChild("SkillEffect"); }

// Both expected speeds fit 10 + 2 x level: level 4 gives 18 and level 13 gives 36.
TEST_F(FighterScene, SkillEffect_SpeedFollowsTheOwnersJumpLevel) {
  struct Case {
    int jumpLevel;
    float speed;
  };
  const Case cases[] = {{4, 18.0f}, {13, 36.0f}};
  BuildMatch();
  Player* p = Spawn(0);
  Steps(1);
  Node* effect = SkillEffectOf(p);
  auto* mover = effect->GetComponent<FrontMover>();
  // The speed is multiplied by drug on each step, so 1 holds it constant and one step covers speed
  // x kStep: 18 x 0.02 = 0.36, then 36 x 0.02 = 0.72.
  mover->drug = 1.0f;
  for (const Case& c : cases) {
    p->curLevelJump = c.jumpLevel;
    // The level has to be set before this call: the speed is checked with no frame in between, so
    // activation itself must pick it up. Switching off at the end of the loop makes the second
    // case a fresh activation.
    effect->SetActive(true);
    EXPECT_FLOAT_EQ(mover->startSpeed, c.speed);
    const glm::vec3 start = effect->Position();
    Steps(1);
    EXPECT_NEAR(glm::length(effect->Position() - start), c.speed * kStep, 1e-3f);
    effect->SetActive(false);
  }
}

TEST_F(FighterScene, SkillEffect_SlowsByDrugAndSwitchesOffAfterItsTime) {
  BuildMatch();
  Player* p = Spawn(0);
  Steps(1);
  Node* effect = SkillEffectOf(p);
  auto* mover = effect->GetComponent<FrontMover>();
  mover->drug = 0.9f;
  effect->SetActive(true);
  // Read before any step, because startSpeed itself holds the decaying speed. Two steps at 0.9
  // leave 0.9 x 0.9 = 0.81 of it, for example 18 down to 14.58.
  const float launched = mover->startSpeed;
  Steps(2);
  EXPECT_NEAR(mover->startSpeed, launched * 0.81f, 1e-3f);
  // Two steps have already run since activation, so this deadline lies 0.09 s past repeatingTime,
  // which leaves a few frames of slack for the switch-off.
  RunUntil(Now() + mover->repeatingTime + 0.05f);
  EXPECT_FALSE(effect->ActiveSelf());
}

TEST_F(FighterScene, SkillEffect_ReactivatedEarlyRestartsItsStrikeClockAndRegistersOnce) {
  BuildMatch();
  Player* p = Spawn(0);
  Steps(1);
  Node* effect = SkillEffectOf(p);
  auto* explosion = effect->GetComponent<ExplosionEffect>();
  effect->SetActive(true);
  RunUntil(Now() + 0.5f);
  // The tolerance is just over one 0.02 s step, so the clock may be one frame off but not two.
  EXPECT_NEAR(explosion->time, 0.5f, 0.021f);
  EXPECT_TRUE(explosion->VolumeEnabled());
  effect->SetActive(false);
  // No frame runs between off and on, so the clock reset, the open volume and the single list
  // entry must all come from the activation calls themselves.
  effect->SetActive(true);
  EXPECT_EQ(explosion->time, 0.0f);
  EXPECT_TRUE(explosion->VolumeEnabled());
  ASSERT_EQ(gm->listExplosionEffect.size(), 1u);
  EXPECT_EQ(gm->listExplosionEffect[0].Get(), explosion);
}

TEST_F(FighterScene, SkillEffect_VolumeStrikesAtMostOnePointSixSeconds) {
  BuildMatch();
  Player* p = Spawn(0);
  Steps(1);
  Node* effect = SkillEffectOf(p);
  // Lengthened before activation so that the mover does not switch the whole effect off first. The
  // volume then has to close by its own limit while the node stays active.
  effect->GetComponent<FrontMover>()->repeatingTime = 5.0f;
  auto* explosion = effect->GetComponent<ExplosionEffect>();
  effect->SetActive(true);
  const float on = Now();
  // The two checks bracket the 1.6 s limit closely: 1.58 s is one step before it and 1.64 s two
  // steps after.
  RunUntil(on + 1.58f);
  EXPECT_TRUE(explosion->VolumeEnabled());
  RunUntil(on + 1.64f);
  EXPECT_FALSE(explosion->VolumeEnabled());
  // The clock goes back to zero when the volume closes and does not run on, even though the effect
  // is still active.
  EXPECT_EQ(explosion->time, 0.0f);
  EXPECT_TRUE(effect->ActiveSelf());
}

TEST_F(FighterScene, Tornado_PoolTakesTheFirstInactiveObjectAndLetsItGo) {
  BuildMatch();
  Player* p = Spawn(0);
  Steps(1);
  ASSERT_EQ(p->listTornadoEffectGO.size(), 3u);
  Node* pool = p->GetNode()->FindChild("ListTornadoEffect");
  Node* first = p->listTornadoEffectGO[0].Get();
  Node* second = p->listTornadoEffectGO[1].Get();
  first->SetActive(true);  // still playing from an earlier move
  p->PlayTornadoEffect();
  EXPECT_TRUE(second->ActiveSelf());
  // A played tornado is detached from the fighter. That is why moving the fighter afterwards
  // leaves it in place.
  EXPECT_EQ(second->Parent(), nullptr);
  EXPECT_FALSE(p->listTornadoEffectGO[2]->ActiveSelf());
  const glm::vec3 left = second->Position();
  p->GetNode()->SetPosition({5, 0, 5});
  Steps(1);
  EXPECT_EQ(second->Position(), left);  // it stays where it was let go
  // When finished it switches itself off and goes back to the pool for the next use.
  RunUntil(Now() + 1.5f);
  EXPECT_FALSE(second->ActiveSelf());
  EXPECT_EQ(second->Parent(), pool);
  // Index 1 matches its place in listTornadoEffectGO, so it returns to its old slot and not to the
  // end of the children.
  EXPECT_EQ(second->SiblingIndex(), 1);
}

TEST_F(FighterScene, PoolIsFull_NothingHappens) {
  BuildMatch();
  Player* p = Spawn(0);
  Steps(1);
  for (const Ref<Node>& t : p->listTornadoEffectGO) t->SetActive(true);
  // A tornado that is taken gets detached, so a parent on each entry afterwards shows that none
  // was taken or let go.
  p->PlayTornadoEffect();
  for (const Ref<Node>& t : p->listTornadoEffectGO) EXPECT_NE(t->Parent(), nullptr);
}

// ------------------------------------------------------------------ follow camera

TEST_F(FighterScene, Camera_CoversTenPercentOfTheRemainingDistancePerStep) {
  BuildMatch();
  Player* p = Spawn(0);
  Steps(1);
  ASSERT_EQ(camera->playerFollowed.Get(), p);
  Node* anchor = p->GetNode()->FindChild("PositionCamera");
  Node* shoulder = p->shoudlerLeft.Get();
  // The goal is the shoulder mirrored through the anchor: with the shoulder at z = 1 and the
  // anchor at z = -3 it lies at z = -7. As a lambda it is worked out afresh at each call, so it
  // follows the fighter.
  auto goal = [&] { return 2.0f * anchor->Position() - shoulder->Position(); };
  camera->GetNode()->SetPosition(anchor->Position());
  Steps(1);
  for (int i = 0; i < 5; ++i) {
    const float before = glm::length(goal() - camera->GetNode()->Position());
    Steps(1);
    const float after = glm::length(goal() - camera->GetNode()->Position());
    // Covering a tenth leaves nine tenths, so a gap of 4 shrinks to 3.6 and then 3.24. It never
    // closes in one step.
    EXPECT_NEAR(after, 0.9f * before, 1e-3f);
  }
}

TEST_F(FighterScene, Camera_TwoZoomRequestsOnlyTheLastRuns) {
  BuildMatch();
  Player* p = Spawn(0);
  Steps(1);
  camera->SetFieldOfView(66.0f);
  p->ZoomOut();
  p->ZoomIn();
  float highest = camera->FieldOfView();
  // Sixty frames are 1.2 s, longer than the one-second zoom, so the zoom in has finished before
  // the final checks.
  for (int i = 0; i < 60; ++i) {
    Steps(1);
    highest = std::max(highest, camera->FieldOfView());
  }
  EXPECT_FLOAT_EQ(highest, 66.0f);  // the zoom out never ran
  EXPECT_NEAR(camera->FieldOfView(), camera->minFOV, 1e-3f);
  EXPECT_FALSE(camera->c);
}

TEST_F(FighterScene, Camera_ZoomOutReachesTheWideViewInOneSecond) {
  BuildMatch();
  Player* p = Spawn(0);
  Steps(1);
  p->ZoomOut();
  // Halfway through, the view must lie strictly between both limits, which rules out a jump. The
  // second wait brings the total to 1.1 s, just past the end of the zoom.
  RunUntil(Now() + 0.5f);
  EXPECT_GT(camera->FieldOfView(), camera->minFOV);
  EXPECT_LT(camera->FieldOfView(), camera->maxFOV);
  RunUntil(Now() + 0.6f);
  EXPECT_NEAR(camera->FieldOfView(), camera->maxFOV, 1e-3f);
}

// An overhead board faces the camera, so its box on screen is the box of its four corners as the
// canvas places them, worked out from its centre alone; behind the camera it has none.
TEST(ScreenFramingBoards, ABoardFacingTheCameraIsBoxedAsItsFourCornersAre) {
  Engine engine;
  Node* eye = Node::Create("Eye");
  auto* camera = eye->AddComponent<Camera>();
  Node* board = Node::Create("Board");
  auto* canvas = board->AddComponent<Canvas>();
  canvas->SetWorldSpace({600, 150}, 0.004f);
  canvas->SetFacesCamera(true);
  struct Case {
    const char* what;
    bool orthographic;
    glm::vec3 eyeAt, eyeTurn, boardAt;
    float boardScale;
  };
  const Case cases[] = {
      {"straight ahead", false, {0, 0, 0}, {0, 0, 0}, {0, 0, 8}, 1.0f},
      {"off to the side and up, from a tilted camera", false, {2, 5, -3}, {25, -30, 0}, {-4, 2, 9}, 1.0f},
      {"scaled, near the edge", false, {0, 1.7f, 0}, {10, 40, 0}, {9, 2.5f, 6}, 1.6f},
      {"orthographic, from above", true, {0, 40, 0}, {90, 0, 0}, {3, 1, -5}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    camera->orthographic = c.orthographic;
    camera->orthographicSize = 20.0f;
    eye->SetPosition(c.eyeAt);
    eye->SetEulerAngles(c.eyeTurn);
    board->SetPosition(c.boardAt);
    board->SetLocalScale(glm::vec3(c.boardScale));
    // Worked out after the eye and board are posed, because a board that faces the camera takes
    // its orientation from the view matrix of this case.
    const glm::mat4 toWorld = canvas->CanvasToWorld(camera->ViewMatrix());
    // Starting inverted lets the first corner set both bounds.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 4; ++i) {
      // The bits of i pick the corner: 0 is (0, 0), 1 is (600, 0), 2 is (0, 150) and 3 is (600,
      // 150). These must match the size given to SetWorldSpace.
      const glm::vec4 corner = toWorld * glm::vec4(i & 1 ? 600.0f : 0.0f, i & 2 ? 150.0f : 0.0f, 0.0f, 1.0f);
      const glm::vec2 s(camera->WorldToScreenPoint(glm::vec3(corner)));
      lo = glm::min(lo, s);
      hi = glm::max(hi, s);
    }
    UiRect box;
    ASSERT_TRUE(ScreenFraming::BoardBox(*camera, *canvas, box));
    EXPECT_NEAR(box.x, lo.x, 0.01f);
    EXPECT_NEAR(box.y, lo.y, 0.01f);
    EXPECT_NEAR(box.width, hi.x - lo.x, 0.01f);
    EXPECT_NEAR(box.height, hi.y - lo.y, 0.01f);
    // Without this, a board collapsed to a point would pass, since both boxes would be empty
    // alike.
    EXPECT_GT(box.width, 1.0f);
  }
  // The last case leaves the camera orthographic, raised and turned down, so the pose is reset.
  // Unturned it looks along +Z, which puts z = -5 behind it.
  camera->orthographic = false;
  eye->SetPosition({0, 0, 0});
  eye->SetEulerAngles({0, 0, 0});
  board->SetPosition({0, 0, -5});
  UiRect box;
  EXPECT_FALSE(ScreenFraming::BoardBox(*camera, *canvas, box)) << "behind the camera";
}

}  // namespace
}  // namespace arena::test
