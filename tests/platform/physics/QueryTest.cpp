/*
 * Checks what physics queries return for small scenes whose distances can be worked out by hand,
 * and how they behave with no physics world. Most tests place nodes through the shared fixture and
 * query at once, without running a step. The others run frames first, because gravity, movement
 * and debug lines show only after the engine has advanced.
 */
#include "PhysicsScene.h"
#include "platform/core/DebugDraw.h"

namespace arena::test {
namespace {

TEST_F(PhysicsTest, Raycast_FindsTheNearestSolidColliderAndSkipsTriggersUnlessAsked) {
  Floor();
  Trigger("Zone", {0, 1, 2}, {2, 2, 1});
  Node* wall = Node::Create("Wall");
  wall->SetPosition({0, 1, 5});
  wall->AddComponent<BoxCollider>(glm::vec3(4, 2, 1));

  RaycastHit hit;
  // The wall is 1 deep around z = 5, so its near face is at 4.5. The direction has length 2, yet
  // the distance still comes out as 4.5, which shows that it is measured in world units. The zone
  // in front, from z = 1.5 to 2.5, is a trigger and is passed over.
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 2}, 20.0f, hit));
  EXPECT_EQ(hit.collider->GetNode()->Name(), "Wall");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit.rigidbody, nullptr);

  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20.0f, hit, Physics::QueryTriggers::Collide));
  EXPECT_EQ(hit.collider->GetNode()->Name(), "Zone");
  // The ray ends at 4, short of the wall's face at 4.5, and the zone does not count by default.
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 4.0f));
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 0}, 4.0f)) << "no direction, no hit";
}

TEST_F(PhysicsTest, Raycast_NamesTheChildColliderOfABody) {
  Node* fighter = Node::Create("Fighter");
  fighter->SetPosition({0, 0, 5});
  fighter->AddComponent<Rigidbody>()->SetUseGravity(false);
  fighter->AddComponent<SphereCollider>(0.5f);
  // The shield's centre is at z = 5 - 1 = 4 and its near face at 3.9, ahead of the sphere's 4.5.
  // From the far side the sphere is met first, at z = 5.5. The collider names the child, while the
  // rigidbody is the one on the parent.
  Node* shield = Node::Create("Shield", fighter);
  shield->SetLocalPosition({0, 0, -1});
  shield->AddComponent<BoxCollider>(glm::vec3(1, 1, 0.2f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, hit));
  EXPECT_EQ(hit.collider->GetNode()->Name(), "Shield");
  EXPECT_EQ(hit.rigidbody, fighter->GetComponent<Rigidbody>());
  ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, -1}, 10.0f, hit));
  EXPECT_EQ(hit.collider->GetNode()->Name(), "Fighter");
}

TEST_F(PhysicsTest, OverlapSphere_ListsTouchingCollidersInCreationOrder) {
  Floor();
  Ball("A", {1, 0.5f, 0}, 0.5f, false);
  Ball("B", {-1, 0.5f, 0}, 0.5f, false);
  Ball("Far", {10, 0.5f, 0}, 0.5f, false);
  Trigger("Zone", {0, 0.5f, 1}, {1, 1, 1});
  // The floor top and the near sides of A and B lie 0.5 from the centre, within the radius of 1.
  // Far's near side is 9.5 away. The zone begins at z = 0.5, but as a trigger it is listed only on
  // request.
  const auto found = Physics::OverlapSphere({0, 0.5f, 0}, 1.0f);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0]->GetNode()->Name(), "Floor");
  EXPECT_EQ(found[1]->GetNode()->Name(), "A");
  EXPECT_EQ(found[2]->GetNode()->Name(), "B");
  EXPECT_EQ(Physics::OverlapSphere({0, 0.5f, 0}, 1.0f, Physics::QueryTriggers::Collide).size(), 4u);
  EXPECT_TRUE(Physics::OverlapSphere({0, 0.5f, 0}, -1.0f).empty());
}

TEST(PhysicsWithoutWorld, QueriesFindNothingAndComponentsStillWork) {
  Engine engine;
  Node* n = Node::Create("Ball");
  auto* rb = n->AddComponent<Rigidbody>();
  n->AddComponent<SphereCollider>();
  rb->SetVelocity({1, 2, 3});
  EXPECT_EQ(rb->Velocity(), glm::vec3(1, 2, 3));
  // With no world to step the body, the velocity is stored but the node does not move.
  engine.RunFrame(0.02f);
  EXPECT_EQ(n->Position(), glm::vec3(0.0f));
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 10.0f));
  EXPECT_EQ(Physics::Gravity(), glm::vec3(0, -9.81f, 0));

  // A world created later takes in what is already live.
  PhysicsWorld world;
  engine.AddService(&world);
  EXPECT_EQ(world.ColliderCount(), 1u);
  EXPECT_EQ(world.BodyCount(), 1u);
  EXPECT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 10.0f));
  engine.RunFrame(0.02f);
  // One step of 0.02 s at 1 m/s along x gives 0.02.
  EXPECT_NEAR(n->Position().x, 0.02f, 1e-5f) << "the velocity set before the world existed";
}

TEST_F(PhysicsTest, DebugDraw_OutlinesEveryColliderOnlyWhenOn) {
  Floor();
  Ball("Ball", {0, 2, 0});
  Trigger("Zone", {3, 1, 0}, {1, 1, 1});
  Node* capsule = Node::Create("Capsule");
  capsule->AddComponent<CapsuleCollider>(0.5f, 2.0f);
  DebugDraw::Clear();
  Steps(1);
  EXPECT_TRUE(DebugDraw::Lines().empty());
  DebugDraw::SetEnabled(true);
  Steps(1);
  // The lines are copied before Clear empties the list, and drawing is switched off again so that
  // it does not carry over into other tests.
  std::vector<DebugDraw::Line> lines = DebugDraw::Lines();
  DebugDraw::SetEnabled(false);
  DebugDraw::Clear();
  // Two boxes of 12 edges, a sphere of three circles, a capsule of rings, sides and caps.
  EXPECT_GE(lines.size(), 12u * 2 + 24u * 3 + 24u * 2 + 4);
  int triggerLines = 0;
  for (const auto& l : lines) {
    triggerLines += l.color.r > 0.9f && l.color.g > 0.7f && l.color.b < 0.2f;
    // The longest edge in the scene is the floor's 40, so a longer line would mean a wrongly
    // joined outline.
    EXPECT_LT(glm::distance(l.from, l.to), 40.1f);
  }
  EXPECT_EQ(triggerLines, 12) << "the trigger has a colour of its own";
}

TEST_F(PhysicsTest, Gravity_IsSettable) {
  Node* ball = Ball("Ball", {0, 0, 0});
  Physics::SetGravity({0, 0, 5});
  EXPECT_EQ(Physics::Gravity(), glm::vec3(0, 0, 5));
  // 50 steps of 0.02 s make one second, so a gravity of 5 along z gives a speed of 5. An unchanged
  // y shows that the default downward pull is gone.
  Steps(50);
  EXPECT_NEAR(ball->GetComponent<Rigidbody>()->Velocity().z, 5.0f, 1e-3f);
  EXPECT_NEAR(ball->Position().y, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace arena::test
