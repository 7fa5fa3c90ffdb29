#include "NavScene.h"

namespace arena::test {
namespace {

// Alone, or in a crowd larger than the one steered every frame (the others stand in rows
// at the far end of the floor): the same walk, the same speed, the same time.
class CrowdSize : public NavTest, public ::testing::WithParamInterface<int> {
 protected:
  Node* CrowdArena() {
    Node* arena = Arena(40.0f);
    Obstacle(arena, {0, 1, 0}, {1, 2, 8});
    EXPECT_TRUE(nav.BuildNavMesh());
    for (int i = 0; i < GetParam(); ++i)
      Agent("Bystander", {-15.0f + 1.5f * static_cast<float>(i % 20), 0, 12.0f + 1.5f * static_cast<float>(i / 20)});
    return arena;
  }
};

TEST_P(CrowdSize, Agent_WalksAroundTheWallToItsDestinationAtItsSpeed) {
  CrowdArena();
  NavMeshAgent* agent = Agent("Walker", {-5, 0, 0});
  agent->speed = 3.5f;
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  Node* node = agent->GetNode();
  float topSpeed = 0;
  int cruising = 0;
  int frames = 0;
  for (; frames < 600 && Flat(node->Position(), {5, 0, 0}) > 0.2f; ++frames) {
    Frames(1);
    const glm::vec3 p = node->Position();
    EXPECT_FALSE(std::abs(p.x) < 0.5f + agent->radius - 0.05f && std::abs(p.z) < 4.0f)
        << "inside the wall at frame " << frames;
    const float speed = glm::length(agent->Velocity());
    topSpeed = std::max(topSpeed, speed);
    cruising += speed > 3.3f;
  }
  EXPECT_LT(frames, 600) << "did not arrive";
  EXPECT_LE(topSpeed, 3.5f + 1e-3f);
  EXPECT_GT(cruising, 120) << "most of the way at full speed";
  // The way round is about 13.5 m: 3.9 s at 3.5 m/s, plus starting, turning and arriving.
  EXPECT_GT(frames, 3.8f * 60);
  EXPECT_LT(frames, 5.5f * 60);
  Frames(60);
  EXPECT_LT(glm::length(agent->Velocity()), 0.05f);
  EXPECT_LT(Flat(node->Position(), {5, 0, 0}), 0.2f);
}

// A destination asked for every frame as it moves (a chased fighter) keeps one path whose
// end follows it; one that jumps, or moves where the end cannot follow, gets a new path.
TEST_P(CrowdSize, ChasedDestination_AskedEveryFrame_IsFollowedRoundTheWall) {
  CrowdArena();
  NavMeshAgent* agent = Agent("Chaser", {-5, 0, 0});
  agent->speed = 3.0f;
  Node* node = agent->GetNode();
  // The target walks from (-5, 6) along the far side of the wall's end to (5, 0), behind it.
  auto targetAt = [](int frame) {
    const float t = std::min(1.0f, static_cast<float>(frame) / 300.0f);
    return t < 0.5f ? glm::vec3(-5.0f + 20.0f * t, 0, 6) : glm::vec3(5, 0, 6.0f - 12.0f * (t - 0.5f));
  };
  int frames = 0;
  for (; frames < 900; ++frames) {
    ASSERT_TRUE(agent->SetDestination(targetAt(frames)));
    Frames(1);
    const glm::vec3 p = node->Position();
    ASSERT_FALSE(std::abs(p.x) < 0.5f + agent->radius - 0.05f && std::abs(p.z) < 4.0f)
        << "inside the wall at frame " << frames;
    if (frames > 300 && Flat(p, {5, 0, 0}) < 0.2f) break;
  }
  EXPECT_LT(frames, 900) << "did not reach the target";
  // Now behind the wall at (5, 0): a jump to (-5, 0) goes round the wall, not through it.
  ASSERT_TRUE(agent->SetDestination({-5, 0, 0}));
  Frames(2);
  EXPECT_GT(agent->RemainingDistance(), 12.0f) << "the way round, not the straight 10 m";
  for (frames = 0; frames < 600 && Flat(node->Position(), {-5, 0, 0}) > 0.2f; ++frames) {
    ASSERT_TRUE(agent->SetDestination({-5, 0, 0.01f * static_cast<float>(frames % 2)}));
    Frames(1);
    const glm::vec3 p = node->Position();
    ASSERT_FALSE(std::abs(p.x) < 0.5f + agent->radius - 0.05f && std::abs(p.z) < 4.0f)
        << "inside the wall on the way back, frame " << frames;
  }
  EXPECT_LT(frames, 600) << "did not come back";
}

INSTANTIATE_TEST_SUITE_P(Crowds, CrowdSize, ::testing::Values(0, NavigationWorld::kFullRateAgents + 16),
                         [](const auto& info) {
                           return info.param == 0 ? std::string("Alone") : std::string("InACrowd");
                         });

TEST_F(NavTest, Agent_TurnsTowardsItsVelocityAtItsAngularSpeed) {
  Arena();
  ASSERT_TRUE(nav.BuildNavMesh());
  NavMeshAgent* agent = Agent("Walker", {0, 0, 0});
  agent->angularSpeed = 90.0f;
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));  // +X: a quarter turn from the start heading +Z
  Frames(30);
  const glm::vec3 f = agent->GetNode()->Forward();
  const float heading = glm::degrees(std::atan2(f.x, f.z));
  EXPECT_GT(heading, 30.0f);
  EXPECT_LT(heading, 46.0f) << "at most 90 degrees a second";
  Frames(60);
  EXPECT_NEAR(agent->GetNode()->Forward().x, 1.0f, 1e-3f);
}

TEST_F(NavTest, Stop_DestinationAtOwnPositionBrakesToAHalt) {
  Arena();
  ASSERT_TRUE(nav.BuildNavMesh());
  NavMeshAgent* agent = Agent("Walker", {-8, 0, 0});
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  Frames(90);
  ASSERT_GT(glm::length(agent->Velocity()), 3.4f);
  const glm::vec3 stopAt = agent->GetNode()->Position();
  ASSERT_TRUE(agent->SetDestination(stopAt));
  Frames(120);
  EXPECT_LT(glm::length(agent->Velocity()), 0.05f);
  // Braking from 3.5 m/s at 8 m/s^2 takes 0.77 m; it then comes back to the point.
  EXPECT_LT(Flat(agent->GetNode()->Position(), stopAt), 0.3f);
}

TEST_F(NavTest, StoppingDistance_BrakesThatFarFromTheDestination) {
  Arena();
  ASSERT_TRUE(nav.BuildNavMesh());
  NavMeshAgent* agent = Agent("Walker", {-8, 0, 0});
  agent->stoppingDistance = 3.0f;
  ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
  Frames(360);
  EXPECT_LT(glm::length(agent->Velocity()), 0.05f);
  const float left = Flat(agent->GetNode()->Position(), {6, 0, 0});
  EXPECT_GT(left, 3.0f - 0.77f - 0.2f);
  EXPECT_LE(left, 3.0f + 0.05f);
  EXPECT_NEAR(agent->RemainingDistance(), left, 0.05f);
}

TEST_F(NavTest, ZeroVelocityAndDisable_HoldTheAgent) {
  Arena();
  ASSERT_TRUE(nav.BuildNavMesh());
  NavMeshAgent* agent = Agent("Walker", {-8, 0, 0});
  Node* node = agent->GetNode();
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  Frames(60);
  agent->SetVelocity(glm::vec3(0.0f));
  EXPECT_EQ(agent->Velocity(), glm::vec3(0.0f));
  glm::vec3 before = node->Position();
  Frames(1);
  EXPECT_LT(Flat(node->Position(), before), 0.01f) << "starts again from rest";

  agent->SetEnabled(false);
  EXPECT_FALSE(agent->IsOnNavMesh());
  before = node->Position();
  Frames(60);
  EXPECT_EQ(node->Position(), before);

  agent->SetEnabled(true);  // back where the node is, still heading for the destination
  EXPECT_TRUE(agent->IsOnNavMesh());
  Frames(360);
  EXPECT_LT(Flat(node->Position(), {8, 0, 0}), 0.2f);
}

TEST_F(NavTest, VelocityWithoutDestination_KeepsTheAgentMovingThatWay) {
  Arena();
  ASSERT_TRUE(nav.BuildNavMesh());
  NavMeshAgent* agent = Agent("Copy", {0, 0, 0});
  agent->SetVelocity({2, 0, 0});
  Frames(60);
  EXPECT_NEAR(agent->GetNode()->Position().x, 2.0f, 0.1f);
  agent->SetVelocity(glm::vec3(0.0f));
  const glm::vec3 held = agent->GetNode()->Position();
  Frames(30);
  EXPECT_LT(Flat(agent->GetNode()->Position(), held), 0.01f);
}

TEST_F(NavTest, UpdatePositionOff_LeavesTheNodeInPlace) {
  Arena();
  ASSERT_TRUE(nav.BuildNavMesh());
  NavMeshAgent* agent = Agent("Walker", {-8, 0, 0});
  Node* node = agent->GetNode();
  agent->updatePosition = false;
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  Frames(60);
  EXPECT_EQ(node->Position(), glm::vec3(-8, 0, 0));
  EXPECT_GT(glm::length(agent->Velocity()), 1.0f) << "it still wants to go";

  node->SetPosition({-6, 0, 2});  // moved by someone else: the agent is held at the node
  Frames(2);
  EXPECT_EQ(node->Position(), glm::vec3(-6, 0, 2));

  agent->updatePosition = true;  // walks on from where the node is, no jump
  Frames(1);
  EXPECT_LT(Flat(node->Position(), {-6, 0, 2}), 0.1f);
  Frames(360);
  EXPECT_LT(Flat(node->Position(), {8, 0, 0}), 0.2f);
}

TEST_F(NavTest, Warp_TeleportsOntoTheMeshAndRefusesPointsOffIt) {
  Arena();
  ASSERT_TRUE(nav.BuildNavMesh());
  NavMeshAgent* agent = Agent("Walker", {-8, 0, 0});
  agent->baseOffset = 1.0f;
  Node* node = agent->GetNode();
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  Frames(30);
  ASSERT_TRUE(agent->Warp({5, 1, 5}));
  EXPECT_NEAR(node->Position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(node->Position().z, 5.0f, 1e-3f);
  EXPECT_NEAR(node->Position().y, 1.0f, 0.25f) << "base offset above the floor";
  EXPECT_FALSE(agent->HasDestination());
  Frames(30);
  EXPECT_LT(Flat(node->Position(), {5, 0, 5}), 0.05f) << "the old destination is forgotten";

  EXPECT_FALSE(agent->Warp({100, 0, 100}));
  EXPECT_LT(Flat(node->Position(), {5, 0, 5}), 0.05f);
  EXPECT_FALSE(agent->Warp({NAN, 0, 0}));
  EXPECT_FALSE(agent->SetDestination({NAN, 0, 0}));

  node->SetPosition({-4, 1, -4});  // a long move by hand is a teleport as well
  ASSERT_TRUE(agent->SetDestination({-4, 0, 4}));
  Frames(180);
  EXPECT_LT(Flat(node->Position(), {-4, 0, 4}), 0.2f);
}

struct CrossingCase {
  const char* name;
  glm::vec3 aFrom, aTo, bFrom, bTo;
};

class Crossing : public NavTest, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(Crossing, TwoAgentsAvoidEachOtherAndBothArrive) {
  const CrossingCase& c = GetParam();
  Arena();
  ASSERT_TRUE(nav.BuildNavMesh());
  NavMeshAgent* a = Agent("A", c.aFrom);
  NavMeshAgent* b = Agent("B", c.bFrom);
  ASSERT_TRUE(a->SetDestination(c.aTo));
  ASSERT_TRUE(b->SetDestination(c.bTo));
  float closest = 1e9f;
  for (int i = 0; i < 480; ++i) {
    Frames(1);
    closest = std::min(closest, Flat(a->GetNode()->Position(), b->GetNode()->Position()));
  }
  EXPECT_GE(closest, (a->radius + b->radius) * 0.9f);
  EXPECT_LT(Flat(a->GetNode()->Position(), c.aTo), 0.3f);
  EXPECT_LT(Flat(b->GetNode()->Position(), c.bTo), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Paths, Crossing,
                         ::testing::Values(CrossingCase{"HeadOn", {-6, 0, 0}, {6, 0, 0}, {6, 0, 0.05f}, {-6, 0, 0.05f}},
                                           CrossingCase{"RightAngle", {-6, 0, 0}, {6, 0, 0}, {0, 0, -6}, {0, 0, 6}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arena::test

namespace arena::test {
namespace {

// A bot: a dynamic upright body on the floor and an agent on one node. The agent moves the
// node, the body follows it at each physics step and keeps it on the floor.
TEST_F(NavTest, AgentWithARigidBody_WalksWithTheBodyOnTheFloor) {
  PhysicsWorld physics;
  engine.AddService(&physics);
  Arena();
  ASSERT_TRUE(nav.BuildNavMesh());
  NavMeshAgent* agent = Agent("Bot", {-6, 0, 0});
  Node* node = agent->GetNode();
  auto* body = node->AddComponent<Rigidbody>(70.0f);
  body->SetFreezeRotation(true);
  node->AddComponent<CapsuleCollider>(0.4f, 1.8f, glm::vec3(0, 0.9f, 0));
  ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    ASSERT_NEAR(node->Position().y, 0.0f, 0.3f) << "frame " << i;
  }
  EXPECT_LT(Flat(node->Position(), {6, 0, 0}), 0.3f);
}

TEST_F(NavTest, DebugDraw_OutlinesTheMeshAndTheAgentsOnlyWhenOn) {
  Arena();
  ASSERT_TRUE(nav.BuildNavMesh());
  NavMeshAgent* agent = Agent("Walker", {0, 0, 0});
  agent->SetDestination({5, 0, 5});
  DebugDraw::Clear();
  Frames(1);
  EXPECT_TRUE(DebugDraw::Lines().empty());
  DebugDraw::SetEnabled(true);
  Frames(1);
  const size_t lines = DebugDraw::Lines().size();
  DebugDraw::SetEnabled(false);
  DebugDraw::Clear();
  EXPECT_GT(lines, 16u) << "polygon edges, the agent's ring and its path";
}

}  // namespace
}  // namespace arena::test
