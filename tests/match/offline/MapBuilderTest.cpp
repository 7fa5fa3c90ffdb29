/*
 * Checks what a NetworkManager sets up in its first frame of an offline match: objective panels,
 * arena groups, spawners, wave sizes and the fighter. Build stores the mode and level in the
 * preferences, hands a panel and an arena to the match controller, then creates the manager and
 * runs one frame; the tests read the outcome from the controller and from which nodes are active.
 * Panel and arena are addressed by child index, so the order in which the builders create nodes is
 * part of what the tests rely on.
 */
#include <gtest/gtest.h>

#include "OfflineWorld.h"
#include "match/offline/OfflineRules.h"
#include "match/offline/Portal.h"
#include "match/offline/ProtectObject.h"
#include "match/offline/SpawnZombie.h"
#include "network/NetworkManager.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"

namespace arena::test {
namespace {

using TypeOffline = GameManager::TypeOffline;

// Counts how often its node goes through activation (the arena's second activation).
class ActivationCounter : public Component {
 public:
  int activations = 0, deactivations = 0;

 protected:
  void OnActivate() override { ++activations; }
  void OnDeactivate() override { ++deactivations; }
};

class MapBuilderTest : public OfflineWorldTest {
 protected:
  void SetUp() override {
    OfflineWorldTest::SetUp();
    // Seven names go with the expected boss index of level % 7: level 45 gives 45 % 7 = 3, and
    // level 28 wraps back to 0.
    gm->listBoss = {"B1", "B2", "B3", "B4", "B5", "B6", "B7"};
    // The name has to match the entry Build puts into listPlayerGO, since the fighter is created
    // from this template.
    Scene::RegisterTemplate("TestFighter", [] {
      Node* n = Node::Create("Fighter");
      n->SetTag("Player");
      n->AddComponent<Player>();
      return n;
    });
  }

  // Every panel child p has children g 0-7, each with rows 0-2, each with two labels: every
  // label path of the objective panels exists.
  Node* BuildPanel() {
    Node* panel = Node::Create("OfflinePanel");
    for (int p = 0; p < 8; ++p) {
      Node* child = Node::Create("P" + std::to_string(p), panel);
      for (int g = 0; g < 8; ++g) {
        Node* group = Node::Create("G" + std::to_string(g), child);
        for (int r = 0; r < 3; ++r) {
          // The row carries a label itself and also has label children, so both three-step paths
          // such as {1, 0, 0} and four-step paths such as {3, 2, 1, 1} end at a label.
          Node* row = MakeLabel("R" + std::to_string(r), group)->GetNode();
          for (int c = 0; c < 2; ++c) MakeLabel("L" + std::to_string(c), row);
        }
      }
    }
    gm->offlineUI = panel;
    return panel;
  }

  // Child order is fixed here: the arena holds Protect, Captives, Spawners as 0, 1, 2, and a
  // spawner holds Display, Portal, Point as 0, 1, 2. The five objects, twelve captives and seven
  // spawners equal the largest objective counts in the level table, so a full level can show every
  // one of them.
  Node* BuildArena() {
    Node* arena = Node::Create("Arena");
    counter = arena->AddComponent<ActivationCounter>();
    Node* protect = Node::Create("Protect", arena);
    for (int i = 0; i < 5; ++i) {
      Node* o = Node::Create("Object" + std::to_string(i), protect);
      o->AddComponent<ProtectObject>()->id = i;
      for (const char* part : {"Intact", "IntactTop", "Wreck"}) Node::Create(part, o);
    }
    Node* captives = Node::Create("Captives", arena);
    for (int i = 0; i < 12; ++i) Node::Create("Captive" + std::to_string(i), captives);
    Node* spawners = Node::Create("Spawners", arena);
    for (int k = 0; k < 7; ++k) {
      Node* s = Node::Create("Spawner" + std::to_string(k), spawners);
      s->AddComponent<SpawnZombie>();
      Node::Create("Display", s);
      Node* portal = Node::Create("Portal", s);
      portal->AddComponent<Portal>();
      Node::Create("Gate", portal);
      Node* point = Node::Create("Point", s);
      // A different x for each spawner lets the test tell positions apart and check their order:
      // spawner 3 must appear as (30, 0, 30).
      point->SetPosition({10.0f * static_cast<float>(k), 0, 30});
    }
    gm->listMap = {arena};
    return arena;
  }

  // Preferences, panel and arena must be in place before the frame runs, because the setup happens
  // within it and the tests read the results as soon as this returns.
  NetworkManager* Build(const std::string& mode, int level) {
    Prefs::SetString(PrefsKeys::OfflineMode, mode);
    Prefs::SetInt(PrefsKeys::Level, level);
    panel = BuildPanel();
    arena = BuildArena();
    Node* spawns = Node::Create("OfflineSpawn");
    Node* group = Node::Create("Group", spawns);
    Node::Create("Point", group)->SetPosition({1, 0, 2});
    Node* n = Node::Create("NetworkManager");
    auto* nm = n->AddComponent<NetworkManager>();
    nm->listOfflineSpawn = {spawns};
    nm->listPlayerGO = {"TestFighter"};
    Frames(1);
    return nm;
  }

  // Follows child indexes down from the panel; the path has to end at a node that carries a Label.
  std::string Text(std::initializer_list<int> path) {
    Node* n = panel;
    for (int i : path) n = n->GetChild(i);
    return n->GetComponent<Label>()->Text();
  }
  int ShownChildren(Node* group) {
    int shown = 0;
    for (Node* c : group->Children()) shown += c->ActiveSelf();
    return shown;
  }

  Node* panel = nullptr;
  Node* arena = nullptr;
  ActivationCounter* counter = nullptr;
};

TEST_F(MapBuilderTest, LevelTable_SizesAndLaysOutEachObjective) {
  struct Case {
    // The field per is the share of one spawner. shownObjects counts captives, protect objects or
    // portals, whichever level % 4 selects, and stays 0 for type 0.
    int level, maxZombie, per, maxBoss, shownObjects;
  };
  // The sizes follow 15 + 3 * level, rounded down to a multiple of the seven spawners. Level 18
  // gives 69, so 9 per spawner and 63 in total, with 69 / 20 = 3 bosses; 18 % 4 = 2 selects
  // Protect, and 18 / 4 + 1 = 5 objects show.
  const Case cases[] = {
      {0, 14, 2, 1, 0},   {1, 14, 2, 1, 1},  {2, 21, 3, 1, 1},   {3, 21, 3, 1, 1},
      {28, 98, 14, 4, 0}, {18, 63, 9, 3, 5}, {27, 91, 13, 4, 7}, {45, 147, 21, 7, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Build("Level", c.level);
    const int type = c.level % 4;
    EXPECT_EQ(static_cast<int>(gm->typeOffline), type);
    EXPECT_EQ(gm->levelOffline, c.level);
    EXPECT_EQ(gm->maxZombie, c.maxZombie);
    EXPECT_EQ(gm->maxZombieInAWave, c.maxZombie);
    EXPECT_EQ(gm->maxBoss, c.maxBoss);
    EXPECT_EQ(gm->maxWave, 1);
    EXPECT_EQ(gm->countIDBoss, c.level % 7);
    EXPECT_EQ(gm->ordered, std::vector<int>{c.maxZombie}) << "the first wave is the whole level";
    EXPECT_EQ(Text({1, 0, 0}), std::to_string(c.level + 1));
    // Child 1 is shown for every level, and the objective's own panel sits at type + 3: type 0
    // uses child 3 and type 3 uses child 6.
    for (int p = 1; p < 8; ++p) EXPECT_EQ(panel->GetChild(p)->ActiveSelf(), p == 1 || p == type + 3) << p;
    ASSERT_EQ(gm->listSpawnZombie.size(), 7u);
    ASSERT_EQ(gm->listPositionSpawn.size(), 7u);
    for (int k = 0; k < 7; ++k) {
      EXPECT_EQ(gm->listSpawnZombie[k]->maxSize, c.per);
      EXPECT_EQ(gm->listPositionSpawn[k].position, glm::vec3(10.0f * static_cast<float>(k), 0, 30));
    }
    Node* protect = arena->GetChild(0);
    Node* captives = arena->GetChild(1);
    Node* spawners = arena->GetChild(2);
    EXPECT_EQ(protect->ActiveSelf(), type == 2);
    EXPECT_EQ(captives->ActiveSelf(), type == 1);
    int portals = 0;
    for (Node* s : spawners->Children()) {
      EXPECT_TRUE(s->ActiveSelf());
      portals += s->GetChild(1)->ActiveSelf();
      // Unequal flags mean that exactly one of the two is active on a spawner, never both and
      // never neither.
      EXPECT_NE(s->GetChild(0)->ActiveSelf(), s->GetChild(1)->ActiveSelf()) << "a portal replaces the display";
    }
    switch (type) {
      case 0:
        EXPECT_EQ(Text({3, 2, 1, 1}), c.maxZombie > 99 ? std::to_string(c.maxZombie) : TwoDigits(c.maxZombie));
        EXPECT_EQ(Text({3, 1, 1, 1}), TwoDigits(c.maxBoss));
        // Row 0 holds the running count, which starts at zero, while row 1 of the same group holds
        // the total.
        EXPECT_EQ(Text({3, 2, 0, 1}), "00");
        break;
      case 1:
        EXPECT_EQ(gm->maxRescue, c.shownObjects);
        EXPECT_EQ(ShownChildren(captives), c.shownObjects);
        for (int i = 0; i < c.shownObjects; ++i) EXPECT_TRUE(captives->GetChild(i)->ActiveSelf());
        EXPECT_EQ(Text({4, 1, 1, 1}), TwoDigits(c.shownObjects));
        break;
      case 2:
        EXPECT_EQ(static_cast<int>(gm->listProtectObject.size()), c.shownObjects);
        EXPECT_EQ(ShownChildren(protect), c.shownObjects);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(panel->GetChild(5)->GetChild(i)->ActiveSelf(), i < c.shownObjects);
        EXPECT_EQ(Text({5, 7, 1, 1}), TwoDigits(c.maxZombie));
        EXPECT_EQ(Text({5, 6, 1, 1}), TwoDigits(c.maxBoss));
        break;
      case 3:
        EXPECT_EQ(gm->maxPortal, c.shownObjects);
        EXPECT_EQ(static_cast<int>(gm->listPortal.size()), c.shownObjects);
        EXPECT_EQ(portals, c.shownObjects);
        for (int j = 0; j < c.shownObjects; ++j) EXPECT_TRUE(spawners->GetChild(j)->GetChild(1)->ActiveSelf());
        EXPECT_EQ(Text({6, 1, 1, 1}), TwoDigits(c.shownObjects));
        break;
    }
    if (type != 3) {
      EXPECT_EQ(portals, 0);
    }
    // The next case needs a new controller and cleared preferences. Everything gm, panel, arena
    // and counter point to is gone after this call; SetUp renews gm and the next Build renews the
    // others.
    Scene::DestroyEverything();
    SetUp();
  }
}

TEST_F(MapBuilderTest, Survival_FirstWaveAndSpawnersWithoutBars) {
  // Level 7 is stored on purpose although Survival ignores it: the level formula would give 15 +
  // 21 = 36, rounded down to 35, instead of the 15 expected below.
  Build("Survival", 7);
  EXPECT_EQ(gm->typeOffline, TypeOffline::Survival);
  EXPECT_EQ(gm->maxZombieInAWave, 15);
  EXPECT_EQ(gm->maxZombie, 15);
  EXPECT_EQ(gm->maxBossInAWave, 1);
  EXPECT_EQ(gm->maxBoss, 1);
  EXPECT_EQ(gm->ordered, std::vector<int>{15});
  EXPECT_TRUE(gm->listSpawnZombie.empty());
  EXPECT_EQ(gm->listPositionSpawn.size(), 7u);
  for (Node* s : arena->GetChild(2)->Children()) {
    // One spawned out of a size of one leaves nothing still to come, which is how the spawner's
    // bar ends up empty.
    EXPECT_EQ(s->GetComponent<SpawnZombie>()->maxSize, 1.0f);
    EXPECT_EQ(s->GetComponent<SpawnZombie>()->zombieSpawned, 1.0f);
    EXPECT_FALSE(s->GetChild(1)->ActiveSelf());
  }
  EXPECT_FALSE(arena->GetChild(0)->ActiveSelf());
  EXPECT_FALSE(arena->GetChild(1)->ActiveSelf());
  for (int p = 1; p < 8; ++p) EXPECT_EQ(panel->GetChild(p)->ActiveSelf(), p == 2 || p == 7) << p;
  EXPECT_EQ(Text({7, 2, 1, 1}), "15");
  EXPECT_EQ(Text({7, 1, 1, 1}), "01");
}

TEST_F(MapBuilderTest, Start_SpawnsTheFighterOnceAndRefreshesTheArenaAfter4Seconds) {
  NetworkManager* nm = Build("Level", 0);
  ASSERT_TRUE(gm->mainPlayer);
  Player* fighter = gm->mainPlayer.Get();
  EXPECT_EQ(nm->mainPlayer.Get(), fighter);
  EXPECT_EQ(fighter->GetNode()->Position(), glm::vec3(1, 0, 2));
  EXPECT_EQ(fighter->positionSpawn, glm::vec3(1, 0, 2));
  EXPECT_EQ(fighter->idPlayer, 0);
  nm->SpawnPlayerOffline(0);
  EXPECT_EQ(FindAll<Player>().size(), 1u) << "a second call creates nothing";

  // Activations from building the scene are already counted, so the refresh is measured as a
  // difference. 3.9 s is just short of the delay and the further 0.2 s carries the clock past 4 s.
  const int activations = counter->activations;
  Seconds(3.9f);
  EXPECT_EQ(counter->activations, activations);
  Seconds(0.2f);
  EXPECT_EQ(counter->deactivations, 1);
  EXPECT_EQ(counter->activations, activations + 1);
  EXPECT_TRUE(arena->ActiveSelf());
}

}  // namespace
}  // namespace arena::test
