#include <cmath>

#include "PhysicsScene.h"

namespace arena::test {
namespace {

// A gravity-free ball that glides along +x through whatever stands at the origin.
Node* Glider(PhysicsTest&, Node* ball, float speed) {
  ball->GetComponent<Rigidbody>()->SetVelocity({speed, 0, 0});
  return ball;
}

TEST_F(PhysicsTest, TriggerEntered_ReportsOnceToBothSidesAfterTheStep) {
  Node* zone = Trigger("Zone", {0, 0, 0}, {2, 2, 2});
  auto* zoneLog = zone->AddComponent<ContactLog>();
  Node* ball = Ball("Player", {-3, 0, 0}, 0.5f, false);
  auto* ballLog = ball->AddComponent<ContactLog>();
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->SetVelocity({4, 0, 0});
  while (ball->Position().x < 0.0f) Steps(1);
  rb->SetVelocity({0, 0, 0});  // stays inside
  Steps(100);

  ASSERT_EQ(zoneLog->entries.size(), 1u);
  EXPECT_TRUE(zoneLog->entries[0].trigger);
  EXPECT_EQ(zoneLog->entries[0].otherTag, "Player");
  ASSERT_EQ(ballLog->entries.size(), 1u);
  EXPECT_EQ(ballLog->entries[0].otherTag, "Zone");
  // Entry happens when the ball's surface crosses x = -1: centre at -1.5, after 0.375 s.
  EXPECT_NEAR(zoneLog->entries[0].physicsStep, 19, 1);
  EXPECT_EQ(physics.PendingEventCount(), 0u);
}

TEST_F(PhysicsTest, TwoTriggersEnteredInOneStep_EachReportsOnceInCreationOrder) {
  // Created right to left, so that space and creation order disagree.
  Node* right = Trigger("AttackBoxB", {0.6f, 0, 0}, {1, 1, 1});
  Node* left = Trigger("AttackBoxA", {-0.6f, 0, 0}, {1, 1, 1});
  (void)right;
  (void)left;
  Node* fighter = Ball("Player", {0, 10, 0}, 0.5f, false);
  auto* log = fighter->AddComponent<ContactLog>();
  Steps(2);
  fighter->SetPosition({0, 0, 0});  // both volumes at once
  Steps(1);
  ASSERT_EQ(log->entries.size(), 2u);
  EXPECT_EQ(log->entries[0].physicsStep, log->entries[1].physicsStep);
  EXPECT_EQ(log->entries[0].otherTag, "AttackBoxB");
  EXPECT_EQ(log->entries[1].otherTag, "AttackBoxA");
  Steps(20);
  EXPECT_EQ(log->entries.size(), 2u);
}

TEST_F(PhysicsTest, DisabledCollider_ReportsNothingAndReportsAgainOnceEnabled) {
  Node* zone = Trigger("Zone", {0, 0, 0}, {2, 2, 2});
  auto* trigger = zone->GetComponent<BoxCollider>();
  auto* log = zone->AddComponent<ContactLog>();
  Node* ball = Ball("Player", {-3, 0, 0}, 0.5f, false);
  auto* rb = ball->GetComponent<Rigidbody>();

  trigger->SetEnabled(false);
  rb->SetVelocity({6, 0, 0});
  Steps(50);  // passes right through to x = 3
  EXPECT_EQ(log->entries.size(), 0u);
  EXPECT_EQ(physics.ColliderCount(), 1u);

  trigger->SetEnabled(true);
  rb->SetVelocity({-6, 0, 0});
  Steps(25);  // back into the middle
  rb->SetVelocity({0, 0, 0});
  Steps(5);
  EXPECT_EQ(log->entries.size(), 1u);

  // Switched off and on while the ball stays inside: a new entry.
  trigger->SetEnabled(false);
  Steps(2);
  trigger->SetEnabled(true);
  Steps(2);
  EXPECT_EQ(log->entries.size(), 2u);
  // Off and on again between two steps counts as well.
  trigger->SetEnabled(false);
  trigger->SetEnabled(true);
  Steps(2);
  EXPECT_EQ(log->entries.size(), 3u);
  // Hiding the node takes the collider out too.
  zone->SetActive(false);
  Steps(2);
  zone->SetActive(true);
  Steps(2);
  EXPECT_EQ(log->entries.size(), 4u);
}

struct CornerCase {
  const char* name;
  float offset;  // distance of the moving box's centre from the trigger's corner, along the diagonal
  size_t expectedEntries;
};

class CornerPass : public PhysicsTest, public ::testing::WithParamInterface<CornerCase> {};

// A box turned by 45 degrees slides past the corner of an upright trigger box. Their
// bounding boxes overlap; the shapes touch only if the slide comes close enough.
TEST_P(CornerPass, ReportsOnlyRealContact) {
  const CornerCase& c = GetParam();
  Node* zone = Trigger("Zone", {0, 0, 0}, {2, 2, 2});
  auto* log = zone->AddComponent<ContactLog>();
  const glm::vec3 closest(1 + c.offset / std::sqrt(2.0f), 0, 1 + c.offset / std::sqrt(2.0f));
  const glm::vec3 along = glm::normalize(glm::vec3(1, 0, -1));
  Node* box = Node::Create("Crate");
  box->SetPosition(closest - along * 3.0f);
  box->SetEulerAngles({0, 45, 0});
  auto* rb = box->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetFreezeRotation(true);
  box->AddComponent<BoxCollider>(glm::vec3(1, 1, 1));
  rb->SetVelocity(along * 3.0f);
  bool boundsOverlapped = false;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    const glm::vec3 p = box->Position();
    const float reach = std::sqrt(0.5f);  // half-diagonal of the turned box
    if (std::abs(p.x) < 1 + reach && std::abs(p.z) < 1 + reach) boundsOverlapped = true;
  }
  EXPECT_TRUE(boundsOverlapped);
  EXPECT_EQ(log->entries.size(), c.expectedEntries);
}

INSTANTIATE_TEST_SUITE_P(Offsets, CornerPass,
                         ::testing::Values(CornerCase{"Misses", 0.75f, 0}, CornerCase{"Grazes", 0.3f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DestroyingTheOtherInsideTheCallback_IsSafeAndEndsItsContacts) {
  Node* first = Trigger("First", {0, 0, 0}, {1, 1, 1});
  Node* second = Trigger("Second", {1.2f, 0, 0}, {1, 1, 1});
  auto* firstLog = first->AddComponent<ContactLog>();
  auto* secondLog = second->AddComponent<ContactLog>();
  firstLog->onEnter = [](Collider& other) { Destroy(other.GetNode()); };
  Node* ball = Ball("Player", {0, 10, 0}, 0.5f, false);
  Steps(1);
  ball->SetPosition({0.6f, 0, 0});  // touches both
  Steps(1);
  EXPECT_EQ(firstLog->entries.size(), 1u);
  EXPECT_EQ(secondLog->entries.size(), 0u) << "a destroyed object has no further entries";
  EXPECT_EQ(Scene::Find("Player"), nullptr);
  EXPECT_EQ(physics.ColliderCount(), 2u);
  EXPECT_EQ(physics.BodyCount(), 0u);
  Steps(5);
  EXPECT_EQ(firstLog->entries.size(), 1u);
}

TEST_F(PhysicsTest, DestroyingTheTriggerItselfInsideTheCallback_IsSafe) {
  Node* zone = Trigger("Zone", {0, 0, 0}, {2, 2, 2});
  auto* log = zone->AddComponent<ContactLog>();
  log->onEnter = [zone](Collider&) { Destroy(zone->GetComponent<BoxCollider>()); };
  Node* ball = Ball("Player", {-3, 0, 0}, 0.5f, false);
  Glider(*this, ball, 6);
  Steps(60);
  EXPECT_EQ(log->entries.size(), 1u);
  EXPECT_EQ(zone->GetComponent<BoxCollider>(), nullptr);
  EXPECT_EQ(physics.ColliderCount(), 1u);
}

TEST_F(PhysicsTest, ColliderOnAChildNode_ReportsToItsNodeAndToTheBodysNode) {
  // A fighter: body and capsule on the root, a weapon trigger on a child.
  Node* fighter = Node::Create("Fighter");
  fighter->SetTag("Player");
  auto* rb = fighter->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  fighter->AddComponent<CapsuleCollider>(0.4f, 2.0f, glm::vec3(0, 1, 0));
  auto* fighterLog = fighter->AddComponent<ContactLog>();
  Node* weapon = Node::Create("Weapon", fighter);
  weapon->SetTag("Weapon");
  weapon->SetLocalPosition({0, 1, 0.6f});  // overlaps the fighter's own capsule
  weapon->AddComponent<BoxCollider>(glm::vec3(0.2f, 0.2f, 1.0f), glm::vec3(0.0f), true);
  auto* weaponLog = weapon->AddComponent<ContactLog>();
  Node* dummy = Ball("Dummy", {0, 1, 3}, 0.5f, false);
  dummy->GetComponent<Rigidbody>()->SetKinematic(true);
  auto* dummyLog = dummy->AddComponent<ContactLog>();

  Steps(5);
  EXPECT_TRUE(fighterLog->entries.empty()) << "a body's colliders never meet each other";
  EXPECT_TRUE(weaponLog->entries.empty());

  rb->SetVelocity({0, 0, 2});  // the weapon reaches the dummy after 0.7 s, the body after 1.05 s
  Steps(40);
  ASSERT_GE(weaponLog->entries.size(), 1u);
  EXPECT_EQ(weaponLog->entries[0].otherTag, "Dummy");
  EXPECT_TRUE(weaponLog->entries[0].trigger);
  ASSERT_GE(fighterLog->entries.size(), 1u);
  EXPECT_EQ(fighterLog->entries[0].otherTag, "Dummy") << "the body's node hears its child's trigger";
  EXPECT_EQ(fighterLog->entries[0].otherNode, "Dummy");
  ASSERT_GE(dummyLog->entries.size(), 1u);
  EXPECT_EQ(dummyLog->entries[0].otherTag, "Weapon");
  EXPECT_EQ(fighterLog->Count(false), 0) << "the body itself has not touched yet";
  Steps(20);
  EXPECT_EQ(fighterLog->Count(false), 1);
}

TEST_F(PhysicsTest, ShapeChangedAtRuntime_IsPickedUpAtTheNextStep) {
  Node* zone = Trigger("Zone", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
  auto* log = zone->AddComponent<ContactLog>();
  Ball("Player", {1.5f, 0, 0}, 0.5f, false);
  Steps(3);
  EXPECT_TRUE(log->entries.empty());
  zone->GetComponent<BoxCollider>()->size = {3, 3, 3};
  Steps(2);
  EXPECT_EQ(log->entries.size(), 1u);
}

}  // namespace
}  // namespace arena::test
