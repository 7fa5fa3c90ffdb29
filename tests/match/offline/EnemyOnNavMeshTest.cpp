// The authored zombie on a real navigation mesh: it walks to the fighter, strikes it, and
// dies from the fighter's blows.
#include <gtest/gtest.h>

#include "content/fighters/FighterTemplates.h"
#include "content/offline/EnemyTemplates.h"
#include "fighters/Player.h"
#include "match/GameManager.h"
#include "match/offline/Enemy.h"
#include "platform/anim/AnimationService.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "save/SaveData.h"

namespace arena {
namespace {

class EnemyOnNavMeshTest : public ::testing::Test {
 protected:
  // The ground has to exist before the mesh is built, and the manager is offline and in play
  // before the fighter spawns. The templates are registered first because the tests instantiate
  // their enemies by name.
  void SetUp() override {
    engine.AddService(&physics);
    engine.AddService(&navigation);
    engine.AddService(&animation);
    Prefs::DeleteAll();
    SaveData::SeedMainMenu();  // the fighter's ratings
    Random::SetSeed(77);
    FighterTemplates::Register();
    EnemyTemplates::Register();
    Node* ground = Node::Create("Ground");
    // With a thickness of 1 and its centre at -0.5, the box has its top face at y = 0, the height
    // at which fighter and enemies are placed.
    ground->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>(glm::vec3(60, 1, 60));
    ground->AddComponent<NavMeshSource>();
    ASSERT_TRUE(navigation.BuildNavMesh()) << navigation.LastError();
    gm = Node::Create("GameManager")->AddComponent<GameManager>();
    gm->statusNetwork = GameManager::StatusNetwork::Offline;
    gm->statusGame = GameManager::StatusGame::Playing;
    Player* fighter = SpawnFighterForTesting({0, 0, 0});
    ASSERT_NE(fighter, nullptr);
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the nodes go while the engine
    // and its services still exist.
    Scene::DestroyEverything();
    Prefs::DeleteAll();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60.0f);
  }

  PhysicsWorld physics;
  NavigationWorld navigation;
  AnimationService animation;
  // Declared after the services, so it is destroyed before them: it was given pointers to all
  // three.
  Engine engine;
  GameManager* gm = nullptr;
};

TEST_F(EnemyOnNavMeshTest, Zombie_WalksToTheFighterStrikesItAndFallsToItsBlows) {
  Player* fighter = gm->mainPlayer.Get();
  Node* node = Scene::Instantiate("Zombie", {0, 0, 18}, glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
  Enemy* zombie = node->GetComponent<Enemy>();
  Frames(1);
  const float fullHealth = fighter->hp;
  ASSERT_GT(fullHealth, 0);

  // It stands 2 s, then walks the mesh (3 to 6 units a second) into reach.
  float closest = 1e9f;
  // At most 720 frames, or 12 s, ending at the first lost health. At the slowest pace the 18 units
  // less the 3.2 of reach take about 5 s, so with the 2 s of standing the zombie arrives after
  // some 7 s.
  for (int i = 0; i < 60 * 12 && fighter->hp == fullHealth; ++i) {
    Frames(1);
    closest = std::min(closest, glm::distance(node->Position(), fighter->GetNode()->Position()));
  }
  EXPECT_LT(closest, 3.2f) << "reached the fighter";
  EXPECT_LT(fighter->hp, fullHealth) << "its strike wore the fighter down (after the 6 s of protection)";

  // The fighter swings at it until it falls.
  for (int i = 0; i < 60 * 20 && !zombie->isDeath; ++i) {
    // One press every 30 frames is two a second, so at most 40 in the 20 s allowed.
    if (i % 30 == 0) fighter->ButtonAttack2();
    Frames(1);
  }
  EXPECT_TRUE(zombie->isDeath);
  EXPECT_EQ(gm->zombieKilled, 1);
  EXPECT_EQ(gm->money, 2);
}

// Every authored boss: those that open with their skill run its timeline to the end and go
// back to the state machine; the skill objects show and go again.
TEST_F(EnemyOnNavMeshTest, Bosses_EachSkillTimelineRunsToItsEnd) {
  gm->mainPlayer->GetNode()->SetPosition({0, 0, 6});
  for (const std::string& name : EnemyTemplates::BossTemplates()) {
    SCOPED_TRACE(name);
    Node* node = Scene::Instantiate(name, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    Enemy* boss = node->GetComponent<Enemy>();
    // Read before any frame runs, so it holds the status the boss opens with. A boss that opens
    // otherwise sets `left` on its first frame.
    const bool skill = boss->status == Enemy::Status::Skill;
    bool effectShown = false, left = false;
    // The loop runs its full 8 s without an early exit, because the checks below look at the state
    // after the timeline has ended. What shows only for a while is latched in the two flags.
    for (int i = 0; i < 60 * 8; ++i) {
      Frames(1);
      if (boss->isDisableEffect || boss->countSkill > 0) effectShown = true;
      if (boss->status != Enemy::Status::Skill) left = true;
    }
    EXPECT_TRUE(left) << "back to the state machine";
    if (skill && boss->type != Enemy::Type::Boss5) {
      EXPECT_TRUE(effectShown);
    }
    if (boss->type == Enemy::Type::Boss5) {
      EXPECT_FALSE(boss->goSkill) << "the drop is removed after 1.9 s";
    }
    const bool ornament = boss->type == Enemy::Type::Boss5 || boss->type == Enemy::Type::Boss6;
    // The effect is found by position, as the child at index 4, so reordering a boss template's
    // children changes what is checked here. A null child skips the check.
    if (Node* effect = node->GetChild(4); effect && skill && !ornament) {
      EXPECT_FALSE(effect->ActiveSelf()) << "the effect hides again";
    }
    Destroy(node);
    Frames(1);
  }
}

}  // namespace
}  // namespace arena
