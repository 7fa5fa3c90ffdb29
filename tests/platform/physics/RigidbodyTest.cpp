/*
 * Drives bodies through whole physics steps of 0.02 s and compares position and velocity with
 * values worked out by hand. Parameterised tests cover resting shapes and force modes, and the
 * others cover teleporting, kinematic movement and repeatability. Commands such as a force or a
 * node move are given between steps and judged after the next ones, so the number of steps before
 * each check is part of the expected value.
 */
#include <algorithm>
#include <cmath>

#include "PhysicsScene.h"

namespace arena::test {
namespace {

struct RestCase {
  const char* name;
  Collider::Shape shape;
  float restHeight;  // node height when resting on the floor top (y = 0)
};

class RestingBody : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestingBody, FallsUnderGravityThenRestsOnTheFloorAndReportsOneCollision) {
  const RestCase& c = GetParam();
  // The floor gets a log as well, so the test can check that both sides of the contact hear of it
  // once.
  Floor()->AddComponent<ContactLog>();
  Node* body = Node::Create("Body");
  body->SetTag("Body");
  body->SetPosition({0, 5, 0});
  auto* rb = body->AddComponent<Rigidbody>(2.0f);
  rb->SetFreezeRotation(true);
  if (c.shape == Collider::Shape::Sphere) body->AddComponent<SphereCollider>(0.5f);
  if (c.shape == Collider::Shape::Box) body->AddComponent<BoxCollider>(glm::vec3(1, 1, 1));
  if (c.shape == Collider::Shape::Capsule) body->AddComponent<CapsuleCollider>(0.4f, 2.0f, glm::vec3(0, 1, 0));
  auto* log = body->AddComponent<ContactLog>();

  Steps(25);  // 0.5 s of free fall: y = 5 - g t^2 / 2
  // The fall is 0.5 * 9.81 * 0.25 = 1.23 m, which puts the body near y = 3.77. The tolerance
  // leaves room for the difference between fixed steps and the exact curve.
  EXPECT_NEAR(body->Position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_NEAR(rb->Velocity().y, -9.81f * 0.5f, 0.1f);
  // Four more seconds, ample for the landing and for coming to rest. A contact reported anew while
  // resting would push the count above 1.
  Steps(200);
  EXPECT_NEAR(body->Position().y, c.restHeight, 0.05f);
  EXPECT_NEAR(glm::length(rb->Velocity()), 0.0f, 0.05f);
  EXPECT_NEAR(glm::dot(body->Up(), glm::vec3(0, 1, 0)), 1.0f, 1e-4f) << "frozen rotation keeps it upright";
  ASSERT_EQ(log->Count(false), 1) << "one landing, however long it rests";
  EXPECT_EQ(log->entries[0].otherTag, "Floor");
  EXPECT_EQ(Scene::Find("Floor")->GetComponent<ContactLog>()->Count(false), 1);
  EXPECT_EQ(log->Count(true), 0);
}

// The sphere and the box are centred on the node, so it rests half their height, 0.5, above the
// floor. The capsule is 2 tall and its centre is shifted up by 1, which puts its lower end at the
// node and the rest height at 0.
INSTANTIATE_TEST_SUITE_P(Shapes, RestingBody,
                         ::testing::Values(RestCase{"Sphere", Collider::Shape::Sphere, 0.5f},
                                           RestCase{"Box", Collider::Shape::Box, 0.5f},
                                           RestCase{"Capsule", Collider::Shape::Capsule, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, SetVelocity_MovesTheBodyAtThatSpeed) {
  Node* ball = Ball("Ball", {0, 3, 0}, 0.5f, false);
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->SetVelocity({3, 0, -1});
  EXPECT_EQ(rb->Velocity(), glm::vec3(3, 0, -1)) << "readable before the first step";
  Steps(50);  // one second
  EXPECT_NEAR(ball->Position().x, 3.0f, 1e-3f);
  EXPECT_NEAR(ball->Position().z, -1.0f, 1e-3f);
  EXPECT_NEAR(ball->Position().y, 3.0f, 1e-4f);
  // A zero velocity must hold the ball where it is: without gravity, nothing else would move it
  // over the next 10 steps.
  rb->SetVelocity({0, 0, 0});
  Steps(10);
  EXPECT_NEAR(ball->Position().x, 3.0f, 1e-3f);
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  float mass;
  float amount;
  float expectedChange;
};

class ForceStep : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceStep, AddForceChangesVelocityOnceByItsMode) {
  const ForceCase& c = GetParam();
  // Gravity is off, so the force is the only thing that can change the vertical speed.
  Node* ball = Ball("Ball", {0, 3, 0}, 0.5f, false);
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->SetMass(c.mass);
  Steps(1);
  rb->AddForce({0, c.amount, 0}, c.mode);
  EXPECT_EQ(rb->Velocity().y, 0.0f) << "applied in the next step, not at once";
  Steps(1);
  EXPECT_NEAR(rb->Velocity().y, c.expectedChange, 1e-4f);
  Steps(3);
  EXPECT_NEAR(rb->Velocity().y, c.expectedChange, 1e-4f) << "forces last one step";
}

// The jump-up force: 525 N for one 0.02 s step.
INSTANTIATE_TEST_SUITE_P(Modes, ForceStep,
                         ::testing::Values(ForceCase{"Force525Mass1", ForceMode::Force, 1.0f, 525.0f, 10.5f},
                                           ForceCase{"Force525Mass70", ForceMode::Force, 70.0f, 525.0f, 0.15f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 4.0f, 10.0f, 2.5f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 9.0f, 2.0f, 2.0f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 9.0f, 100.0f, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ForceWithGravity_AddsToTheFallOfThatStep) {
  Node* ball = Ball("Ball", {0, 3, 0});
  auto* rb = ball->GetComponent<Rigidbody>();
  // Uses the default mode, and the result matches Force at mass 1: 525 * 0.02 = 10.5 upwards, less
  // 9.81 * 0.02 = 0.196 from gravity, about 10.3.
  rb->AddForce({0, 525, 0});
  Steps(1);
  EXPECT_NEAR(rb->Velocity().y, 10.5f - 9.81f * 0.02f, 1e-4f);
}

TEST_F(PhysicsTest, MovingTheNode_TeleportsTheBodyAndKeepsItsVelocity) {
  Node* ball = Ball("Ball", {0, 3, 0}, 0.5f, false);
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->SetVelocity({1, 0, 0});
  Steps(5);
  // Five steps at 1 m/s cover 0.1 m, so x = 10.1 counts from the new place. A body that ignored
  // the move would end near 0.2.
  ball->SetPosition({10, 3, 10});
  Steps(5);
  EXPECT_NEAR(ball->Position().x, 10.1f, 1e-3f);
  EXPECT_NEAR(ball->Position().z, 10.0f, 1e-3f);
  EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-4f);
}

// Moves its node by a fixed amount in every physics step.
class Mover : public Component {
 public:
  glm::vec3 perStep{0.0f};

 protected:
  void OnPhysicsStep() override { GetNode()->Translate(perStep); }
};

TEST_F(PhysicsTest, KinematicBody_MovesOnlyAsPlacedAndPushesDynamicBodies) {
  Floor();
  Node* wall = Node::Create("Wall");
  wall->SetPosition({0, 1, 0});
  wall->AddComponent<Rigidbody>(5.0f)->SetKinematic(true);
  wall->AddComponent<BoxCollider>(glm::vec3(1, 2, 4));
  auto* mover = wall->AddComponent<Mover>();
  Node* ball = Ball("Ball", {3, 0.5f, 0});
  ball->GetComponent<Rigidbody>()->SetVelocity({-4, 0, 0});

  // The wall's face is at x = 0.5 and the ball's radius is 0.5, so the ball's centre cannot come
  // nearer than about x = 1.
  Steps(100);  // gravity and the ball's hit leave the wall where it was placed
  EXPECT_EQ(wall->Position(), glm::vec3(0, 1, 0));
  EXPECT_GT(ball->Position().x, 0.99f) << "the ball stopped at the wall";

  // 40 steps of 0.05 carry the wall to x = 2 and its face to 2.5, which puts the ball's centre at
  // 3 or beyond. The check at 2.9 leaves a little room for overlap.
  mover->perStep = {0.05f, 0, 0};  // 2.5 m/s
  Steps(40);
  EXPECT_NEAR(wall->Position().x, 2.0f, 1e-4f) << "exactly where it was placed";
  EXPECT_EQ(wall->Position().y, 1.0f);
  EXPECT_GT(ball->Position().x, 2.9f) << "pushed ahead of the wall";
}

// An enemy's make-up: a kinematic body moved at every step whose only collider is a trigger on
// a child. The trigger enters what it is moved into and the body tells the speed of its moves;
// a solid collider it is given later moves with it and pushes.
TEST_F(PhysicsTest, KinematicBodyWithOnlyATrigger_EntersWhatItMeetsAndPushesOnceGivenASolid) {
  Floor();
  Node* walker = Node::Create("Walker");
  auto* rb = walker->AddComponent<Rigidbody>();
  rb->SetKinematic(true);
  auto* mover = walker->AddComponent<Mover>();
  Node* hurt = Node::Create("Hurt", walker);
  hurt->AddComponent<CapsuleCollider>(0.4f, 2.0f, glm::vec3(0, 1, 0), true);
  auto* log = hurt->AddComponent<ContactLog>();
  Trigger("Post", {0, 1, 3}, {0.2f, 2.0f, 0.2f});

  mover->perStep = {0, 0, 0.05f};  // 2.5 m/s: the capsule reaches the post after 50 steps
  // Counts by tag because the log records whatever the trigger meets, and the capsule's lower end
  // is level with the floor's top.
  const auto postEntries = [&] {
    return std::count_if(log->entries.begin(), log->entries.end(), [](const auto& e) { return e.otherTag == "Post"; });
  };
  // The capsule reaches 0.4 ahead of the walker and the post's near face is at z = 2.9. After 45
  // steps the front is at 2.25 + 0.4 = 2.65, still short. After 60 it is at 3.4, well inside.
  Steps(45);
  EXPECT_EQ(postEntries(), 0);
  // No velocity was ever set on this body: the 2.5 comes from 0.05 m of movement in each 0.02 s
  // step.
  EXPECT_NEAR(rb->Velocity().z, 2.5f, 0.01f);
  Steps(15);
  EXPECT_EQ(postEntries(), 1);

  mover->perStep = glm::vec3(0.0f);
  // The walker now stands near z = 3, so the ball's near side is at about 4. The shield added
  // below has its face at 3 + 0.9 = 3.9, just short of the ball, so the pushing starts only once
  // the walker moves again.
  Node* ball = Ball("Ball", {0, 0.5f, walker->Position().z + 1.5f});
  Steps(20);
  walker->AddComponent<BoxCollider>(glm::vec3(1, 1, 0.2f), glm::vec3(0, 1, 0.8f));  // a shield before it
  const float resting = ball->Position().z;
  mover->perStep = {0, 0, 0.05f};
  Steps(40);  // the shield's face goes 2 m on, 1.4 m past where the ball rested
  EXPECT_GT(ball->Position().z, resting + 1.2f) << "pushed by the solid that moves with the body";
  RaycastHit hit;
  // The ray starts 3 behind the walker and runs through its capsule, which is a trigger and
  // skipped by default, so the first solid it meets is the shield.
  ASSERT_TRUE(Physics::Raycast(walker->Position() + glm::vec3(0, 1, -3), {0, 0, 1}, 10.0f, hit));
  EXPECT_EQ(hit.rigidbody, rb) << "the shield is part of the body";
}

TEST_F(PhysicsTest, KinematicSwitch_AtRuntimeFreezesAFallingBody) {
  Node* ball = Ball("Ball", {0, 10, 0});
  auto* rb = ball->GetComponent<Rigidbody>();
  Steps(10);
  const float y = ball->Position().y;
  rb->SetKinematic(true);
  Steps(20);
  EXPECT_EQ(ball->Position().y, y);
  // The earlier fall must be forgotten. Ten steps had built up about 1.96 m/s, and keeping that
  // would add some 0.78 m over the next 0.4 s, far outside the tolerance.
  rb->SetKinematic(false);
  Steps(20);  // falls again, from rest: g (0.4 s)^2 / 2
  EXPECT_NEAR(ball->Position().y, y - 0.5f * 9.81f * 0.16f, 0.05f);
}

TEST_F(PhysicsTest, SameScene_RunsTheSameEveryTime) {
  // Each run first clears the scene, so the second one starts from the same setup. The balls are 1
  // m wide and stacked 1.1 m apart with small sideways offsets and speeds, so they knock into each
  // other on the way down.
  auto run = [this] {
    Scene::DestroyEverything();
    Floor();
    std::vector<Node*> balls;
    for (int i = 0; i < 8; ++i) {
      balls.push_back(Ball("Ball" + std::to_string(i), {0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)}));
      balls.back()->GetComponent<Rigidbody>()->SetVelocity({0.5f * (i % 4), 0, 0});
    }
    Steps(120);
    std::vector<glm::vec3> out;
    // Positions are copied out as values because the next run destroys these nodes.
    for (Node* b : balls) out.push_back(b->Position());
    return out;
  };
  const auto first = run();
  const auto second = run();
  // Compared exactly, with no tolerance: even a tiny difference in the order of contacts or
  // arithmetic would show up after 120 steps.
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "ball " << i;
}

}  // namespace
}  // namespace arena::test
