/*
 * Plays the offline objectives through real physics and frames: freeing and rescuing a captive,
 * defending objects, destroying portals, using a health pack and reading a spawner's bar. Helpers
 * build each object with the child layout its component reads by index, then the tests move
 * bodies, call damage methods or let time pass. Results are read from the component, the bar
 * widths and the shared match controller, which holds money, counts and the end of the match.
 * Level and object lists must be set before the frames that use them.
 */
#include <gtest/gtest.h>

#include "OfflineWorld.h"
#include "match/offline/Cage.h"
#include "match/offline/Captive.h"
#include "match/offline/OfflineRules.h"
#include "match/offline/Portal.h"
#include "match/offline/ProtectObject.h"
#include "match/offline/SpawnZombie.h"
#include "match/offline/SupportProp.h"
#include "platform/physics/SphereCollider.h"
#include "save/PrefsKeys.h"

namespace arena::test {
namespace {

using StatusGame = GameManager::StatusGame;

class ObjectiveTest : public OfflineWorldTest {
 protected:
  // The offline panel: children 0-7, the Rescue panel's child 2 (the hint), and five
  // Protect markers (child 5, its child i, that child's child 2, its child 0 the fill).
  Node* Panel() {
    Node* panel = Node::Create("OfflinePanel");
    for (int i = 0; i < 8; ++i) Node::Create("Child" + std::to_string(i), panel);
    for (int i = 0; i < 3; ++i) Node::Create("Rescue" + std::to_string(i), panel->GetChild(4));
    // Hidden at first so that the captive test can see it appear when the cage opens.
    panel->GetChild(4)->GetChild(2)->SetActive(false);
    for (int i = 0; i < 5; ++i) {
      Node* marker = Node::Create("Marker" + std::to_string(i), panel->GetChild(5));
      Node::Create("Icon", marker);
      Node::Create("Name", marker);
      MakeBar("Health", marker);
    }
    gm->offlineUI = panel;
    return panel;
  }

  // A moving body tagged "Player" (a fighter's solid volume) with the fighter's numbers.
  Player* WalkingFighter(const glm::vec3& at) {
    // Fighter switches the player's own logic off, so this body moves only when a test sets its
    // velocity or position.
    Player* p = Fighter(at);
    auto* rb = p->GetNode()->AddComponent<Rigidbody>();
    // These scenes have no floor, so with gravity the body would drop out of reach of the volumes
    // it should touch.
    rb->SetUseGravity(false);
    p->GetNode()->AddComponent<CapsuleCollider>(0.4f, 1.8f, glm::vec3(0, 0.9f, 0));
    return p;
  }

  // An object with the display layout of protect objects and portals: "Canvas" c0 holds a
  // bar (c0/c0/c0), a label (c0/c1) and, for portals, a second bar (c0/c2/c0).
  static void Display(Node* n, bool secondBar) {
    Node* group = Node::Create("Group", Node::Create("Canvas", n));
    MakeBar("Health", group);
    MakeLabel("Text", group);
    if (secondBar) MakeBar("Production", group);
  }

  ProtectObject* MakeProtectObject(int id, const glm::vec3& at) {
    Node* n = Node::Create("Protect" + std::to_string(id));
    n->SetPosition(at);
    auto* p = n->AddComponent<ProtectObject>();
    // The id picks the Protect marker on the panel that shows this object's health, so object 0
    // drives the bar at {5, 0, 2, 0}.
    p->id = id;
    n->AddComponent<BoxCollider>(glm::vec3(2.0f), glm::vec3(0, 1, 0), true);
    // The display is added before any other child, which makes the canvas child 0 as the bar and
    // label paths require.
    Display(n, false);
    Node::Create("BoxCollider", n);
    // The last three children are looked up from the end of the list, so they keep their places
    // when the BoxCollider child before them is removed at start. The wreck must stay last.
    Node::Create("Intact", n);
    Node::Create("IntactTop", n);
    Node::Create("Wreck", n)->SetActive(false);
    return p;
  }

  Portal* MakePortal(const glm::vec3& at) {
    Node* n = Node::Create("Portal");
    n->SetTag("Portal");
    n->SetPosition(at);
    auto* p = n->AddComponent<Portal>();
    n->AddComponent<BoxCollider>(glm::vec3(2.0f), glm::vec3(0, 1, 0), true);
    Display(n, true);
    Node::Create("Gate", n);
    return p;
  }

  // Measures the node at the end of a path of child indexes. The changing part of a bar is its
  // fill, child 0 of the bar, so bar paths end in 0.
  static float Width(Node* root, std::initializer_list<int> path) {
    Node* n = root;
    for (int i : path) n = n->GetChild(i);
    return n->GetComponent<RectTransform>()->Width();
  }
};

TEST_F(ObjectiveTest, Captive_CagedThenFreedFollowsAndIsRescuedOnce) {
  Node* panel = Panel();
  // With a single captive to rescue, the first rescue also wins the match.
  gm->maxRescue = 1;
  // Added after the eight panel children, so it becomes child 8 and the indexes used by the game
  // code do not shift.
  gm->rescuePortalText = MakeLabel("Rescued", panel);
  Node* n = Node::Create("Captive");
  n->SetPosition({0, 0, 0});
  auto* captive = n->AddComponent<Captive>();
  auto controller = std::make_shared<AnimatorController>();
  controller->AddInteger("WeaponType_int");
  controller->AddInteger("Animation_int");
  controller->AddFloat("Head_Horizontal_f");
  controller->AddFloat("Speed_f");
  controller->AddLayer("Base").AddState("Idle", 1.0f, true);
  auto* animator = n->AddComponent<Animator>(controller);
  n->AddComponent<Rigidbody>()->SetKinematic(true);
  n->AddComponent<CapsuleCollider>(0.4f, 1.8f, glm::vec3(0, 0.9f, 0), true);
  Node::Create("Model", n);
  Node* cageNode = Node::Create("Cage", n);
  auto* cage = cageNode->AddComponent<Cage>();
  // This box is solid, unlike the captive's own trigger capsule. Its front face is at z = 0.8, so
  // a fighter of radius 0.4 touches it at about z = 1.2.
  cageNode->AddComponent<BoxCollider>(glm::vec3(1.6f, 2.2f, 1.6f), glm::vec3(0, 1.1f, 0));
  Node::Create("Canvas", Node::Create("Overhead", n));

  Player* fighter = WalkingFighter({0, 0, 6});
  Frames(2);
  EXPECT_TRUE(captive->isArrested);
  EXPECT_EQ(animator->GetInteger("Animation_int"), 4);
  EXPECT_EQ(cage->captive.Get(), captive);

  // The fighter walks into the cage.
  fighter->GetNode()->GetComponent<Rigidbody>()->SetVelocity({0, 0, -8});
  // From z = 6 the fighter covers about 4.8 units at 8 units per second, some 36 frames; the limit
  // of 60 keeps a missed contact from looping forever.
  for (int i = 0; i < 60 && captive->isArrested; ++i) Frames(1);
  ASSERT_FALSE(captive->isArrested);
  // Stopping the body keeps it where the later SetPosition calls place it, so the distance checks
  // do not depend on drift.
  fighter->GetNode()->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
  Frames(5);
  EXPECT_FALSE(cageNode->ActiveSelf()) << "the cage shrinks away";
  EXPECT_EQ(captive->target.Get(), fighter->GetNode());
  EXPECT_EQ(animator->GetInteger("Animation_int"), 0);
  EXPECT_TRUE(panel->GetChild(4)->GetChild(2)->ActiveSelf());

  // Once a second: far from the fighter it walks, within 3 units it stands.
  fighter->GetNode()->SetPosition({0, 0, 10});
  // Slightly more than a second, so that at least one of the once-a-second checks falls inside the
  // wait.
  Seconds(1.1f);
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed_f"), 0.3f);
  fighter->GetNode()->SetPosition({0, 0, 2});
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed_f"), 0.0f);

  // Into the extraction zone.
  Node* zone = Node::Create("Zone");
  zone->SetTag("Helicopter");
  zone->SetPosition({0, 0, 0});
  // The trigger reaches 3 units to each side of the origin, wide enough to cover the captive even
  // if it has moved a little.
  zone->AddComponent<BoxCollider>(glm::vec3(6.0f), glm::vec3(0.0f), true);
  Frames(3);
  EXPECT_TRUE(captive->isDisable);
  EXPECT_EQ(gm->countRescue, 1);
  EXPECT_EQ(gm->money, 50);
  EXPECT_EQ(gm->rescuePortalText->Text(), "01");
  EXPECT_EQ(gm->statusGame, StatusGame::End);
  EXPECT_TRUE(gm->isOfflineWin);
  EXPECT_EQ(animator->GetInteger("Animation_int"), 4);
  // Touching the zone again (the arena is hidden and shown once at the start) counts nothing.
  zone->SetActive(false);
  Frames(1);
  zone->SetActive(true);
  Frames(3);
  EXPECT_EQ(gm->countRescue, 1);
  EXPECT_EQ(gm->money, 50);
}

TEST_F(ObjectiveTest, ProtectObject_HealthByLevelStrikesDestructionAndTheLoss) {
  for (auto [level, health] : {std::pair{0, 1000}, {8, 1200}, {40, 2000}}) {
    // The level has to be stored before the object's first frame, where its health is set. The
    // expected values fit 1000 + 25 * level: level 8 gives 1200 and level 40 gives 2000.
    Prefs::SetInt(PrefsKeys::Level, level);
    ProtectObject* p = MakeProtectObject(0, {0, 0, 0});
    Frames(1);
    EXPECT_EQ(p->hp, health) << level;
    EXPECT_EQ(p->maxHP, health) << level;
    EXPECT_EQ(p->GetNode()->FindChild("BoxCollider"), nullptr) << "the blocker goes at start";
    Destroy(p->GetNode());
    Frames(1);
  }

  Prefs::SetInt(PrefsKeys::Level, 8);
  Node* panel = Panel();
  ProtectObject* first = MakeProtectObject(0, {0, 0, 0});
  ProtectObject* second = MakeProtectObject(1, {40, 0, 0});
  // Both objects are registered because the match is lost when the last one falls, not the first.
  gm->listProtectObject = {first, second};
  Fighter({0, 0, 40});  // far away: the zombie besieges its object
  Frames(1);
  EXPECT_EQ(first->hpText->Text(), "1200/1200");

  // A level 8 zombie (13 damage) strikes through its hit box.
  Enemy* zombie = MakeEnemy(Enemy::Type::Zombie, {0, 0, -2});
  zombie->protectObject = first;
  Frames(3);
  EXPECT_EQ(first->hp, 1200 - 13);
  EXPECT_NEAR(Width(panel, {5, 0, 2, 0}), OfflineRules::kBarWidth * (1187.0f / 1200.0f), 0.01f);
  // Removing the zombie keeps its further attacks out of the strike count that follows.
  Destroy(zombie->GetNode());
  Frames(1);

  // 93 strikes of 13 bring 1200 down; the 92nd leaves it standing.
  for (int i = 2; i <= 92; ++i) first->TakeStrike(13);
  EXPECT_GT(first->hp, 0);
  EXPECT_FALSE(first->isDestroy);
  first->TakeStrike(13);
  EXPECT_EQ(first->hp, 0);
  EXPECT_TRUE(first->isDestroy);
  Node* n = first->GetNode();
  EXPECT_TRUE(n->GetChild(n->ChildCount() - 1)->ActiveSelf()) << "the wreck shows";
  EXPECT_FALSE(n->GetChild(n->ChildCount() - 2)->ActiveSelf());
  EXPECT_FALSE(n->GetChild(n->ChildCount() - 3)->ActiveSelf());
  EXPECT_EQ(gm->statusGame, StatusGame::Playing) << "one object still stands";
  first->TakeStrike(13);
  EXPECT_EQ(first->hp, 0);

  // No frame runs before the check, so the end of the match is decided inside the strike itself.
  second->TakeStrike(5000);
  EXPECT_EQ(gm->statusGame, StatusGame::End);
  EXPECT_FALSE(gm->isOfflineWin);
}

TEST_F(ObjectiveTest, Portal_HealthGroupsProductionAndTheLastOnePaysOnce) {
  struct Case {
    int level;
    float health;
    int group;
  };
  // Levels 3 and 40 fit 2000 + 50 * level. At level 60 that would be 5000, so the expected 4500
  // shows the cap.
  for (const Case& c : {Case{3, 2150, 3}, Case{40, 4000, 8}, Case{60, 4500, 10}}) {
    Prefs::SetInt(PrefsKeys::Level, c.level);
    Portal* p = MakePortal({0, 0, 0});
    Frames(1);
    EXPECT_EQ(p->hp, c.health) << c.level;
    EXPECT_EQ(p->maxZombie, c.group) << c.level;
    EXPECT_EQ(p->maxTime, 75) << c.level;
    Destroy(p->GetNode());
    Frames(1);
  }

  Prefs::SetInt(PrefsKeys::Level, 40);
  Portal* first = MakePortal({0, 0, 0});
  Portal* second = MakePortal({20, 0, 0});
  gm->listPortal = {first, second};
  Seconds(74.5f);
  EXPECT_TRUE(gm->ordered.empty());
  // The clock is now at 75.5 s, past the first production. After another 75 s each portal has sent
  // its second group, which makes four orders in all.
  Seconds(1.0f);
  EXPECT_EQ(gm->ordered, std::vector<int>({8, 8})) << "each portal sends one group at 75 s";
  Seconds(75.0f);
  EXPECT_EQ(gm->ordered.size(), 4u);

  // Blows through the portal's trigger: a weapon deals damageAttack, a skill ten times it.
  Player* owner = Fighter({0, 0, 30});
  owner->damageAttack = 100;
  // Deliberately not a tenth or a multiple that could be mistaken for the right rule: the skill
  // blow must take 10 * 100 = 1000, and 80 must not enter the result.
  owner->damageSkill = 80;
  Node* striker = Striker(owner, true, false, {0, 1, 0});
  // The striker stays inside the trigger for three frames but costs health once, 4000 - 100 =
  // 3900.
  Frames(3);
  EXPECT_EQ(first->hp, 3900);
  Destroy(striker);
  striker = Striker(owner, false, true, {0, 1, 0.2f});
  Frames(3);
  EXPECT_EQ(first->hp, 2900);
  Destroy(striker);
  Frames(1);

  // Taken while the portal still exists. The reference turns false when the node is destroyed,
  // whereas the raw pointer must not be used after that.
  Ref<Node> firstNode = first->GetNode();
  first->TakeDamage(5000);
  EXPECT_EQ(first->hp, 0);
  Frames(1);
  EXPECT_EQ(gm->portalKilled, 1);
  EXPECT_EQ(gm->money, 0) << "earlier portals pay nothing";
  EXPECT_EQ(gm->statusGame, StatusGame::Playing);
  Seconds(1.6f);
  EXPECT_FALSE(firstNode) << "removed 1.5 s after its fall";

  second->TakeDamage(5000);
  Frames(3);
  EXPECT_EQ(gm->portalKilled, 2);
  EXPECT_EQ(gm->money, 50);
  EXPECT_EQ(gm->statusGame, StatusGame::End);
  EXPECT_TRUE(gm->isOfflineWin);
  // The fallen portal is still in the scene here, as only three frames have passed of its 1.5 s,
  // so it can be struck again.
  second->TakeDamage(10);
  Frames(2);
  EXPECT_EQ(gm->money, 50) << "paid once";
  EXPECT_EQ(second->hp, 0);
}

TEST_F(ObjectiveTest, HealthPack_RefillsOnlyAHurtFighterThenRecharges) {
  Node* n = Node::Create("HealthPack");
  auto* prop = n->AddComponent<SupportProp>();
  n->AddComponent<Rigidbody>()->SetKinematic(true);
  Node* volume = Node::Create("Volume", n);
  volume->AddComponent<SphereCollider>(1.0f, glm::vec3(0, 0.5f, 0), true);
  // Created after Volume, so the canvas is child 1 and the fill is found at {1, 0, 0, 0}.
  Node::Create("Group", Node::Create("Canvas", n));
  MakeBar("Recharge", n->FindChild("Canvas")->GetChild(0));

  Player* fighter = WalkingFighter({0, 0, 0});
  fighter->maxHP = fighter->hp = 300;
  // Armor is low while health is full, which shows that missing armor alone does not use up the
  // pack.
  fighter->maxArmor = 200, fighter->armor = 50;
  Frames(3);
  EXPECT_TRUE(prop->isReady) << "a fighter at full health leaves it untouched";
  EXPECT_EQ(fighter->armor, 50);

  fighter->hp = 120;
  // Leaving the volume and coming back produces a new contact, now with a hurt fighter.
  fighter->GetNode()->SetPosition({0, 0, 8});
  Frames(2);
  fighter->GetNode()->SetPosition({0, 0, 0});
  Frames(3);
  EXPECT_EQ(fighter->hp, 300);
  EXPECT_EQ(fighter->armor, 200);
  EXPECT_FALSE(prop->isReady);
  // A small allowance instead of zero, because the recharge may already have run for a few frames.
  EXPECT_LT(Width(n, {1, 0, 0, 0}), 20.0f) << "an empty bar";
  Seconds(60);
  EXPECT_NEAR(Width(n, {1, 0, 0, 0}), OfflineRules::kBarWidth * 0.5f, 15.0f);
  // About 121 s in total, just over the 120 s recharge that the half-full bar at 60 s implies. The
  // fighter still stands in the volume but is at full health, so the pack stays ready.
  Seconds(61);
  EXPECT_TRUE(prop->isReady);
}

TEST_F(ObjectiveTest, HealthPack_ADeadFighterPicksNothingUp) {
  Node* n = Node::Create("HealthPack");
  auto* prop = n->AddComponent<SupportProp>();
  n->AddComponent<Rigidbody>()->SetKinematic(true);
  Node* volume = Node::Create("Volume", n);
  volume->AddComponent<SphereCollider>(1.0f, glm::vec3(0, 0.5f, 0), true);
  Node::Create("Group", Node::Create("Canvas", n));
  MakeBar("Recharge", n->FindChild("Canvas")->GetChild(0));

  Player* fighter = WalkingFighter({0, 0, 8});
  fighter->maxHP = 300;
  fighter->maxArmor = 200;
  // Zero health is also below the maximum, so a test for being hurt alone would heal this fighter.
  fighter->hp = 0, fighter->armor = 0;
  fighter->isDeath = true;
  Frames(2);
  fighter->GetNode()->SetPosition({0, 0, 0});  // the body falls onto the pack
  Frames(3);
  EXPECT_EQ(fighter->hp, 0);
  EXPECT_EQ(fighter->armor, 0);
  EXPECT_TRUE(prop->isReady) << "the pack stays for the living";
}

TEST_F(ObjectiveTest, SpawnerBar_ShowsTheZombiesStillToCome) {
  Node* n = Node::Create("Spawner");
  Node* display = Node::Create("Display", n);
  MakeBar("Progress", Node::Create("Group", Node::Create("Canvas", display)));
  auto* spawner = n->AddComponent<SpawnZombie>();
  // Set before the first frame so that the bar is first drawn for a group of four.
  spawner->maxSize = 4;
  Frames(1);
  EXPECT_FLOAT_EQ(Width(display, {0, 0, 0, 0}), OfflineRules::kBarWidth);
  spawner->zombieSpawned = 3;
  // The count was changed directly, so the redraw is requested by hand; (4 - 3) / 4 leaves a
  // quarter of the width.
  spawner->UpdateUI();
  EXPECT_FLOAT_EQ(Width(display, {0, 0, 0, 0}), OfflineRules::kBarWidth / 4);
}

}  // namespace
}  // namespace arena::test
