/*
 * A GameManager is built here with just four interface nodes, to check its starting values, how
 * the stored mode picks the interface and rules, and the random extra wait. Modes are stored in
 * Prefs before BuildOnline(), because the controller reads them as it starts and then keeps its
 * choice.
 */
#include <gtest/gtest.h>

#include "match/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/prefs/Prefs.h"

namespace arena {
namespace {

// Prefs are cleared on both sides of a test, so a stored mode neither leaks in from an earlier
// test nor stays behind for a later one.
struct GameManagerTest : ::testing::Test {
  Engine engine;
  void SetUp() override { Prefs::DeleteAll(); }
  void TearDown() override { Prefs::DeleteAll(); }

  // uis must have room for four nodes. They are filled in the order Solo, Deathmatch, Battle
  // Royale, IO, and the tests use these indices to name the expected interface.
  GameManager* BuildOnline(Node** uis) {
    Node* root = Node::Create("GameManager");
    const char* names[] = {"SoloUI", "DeathmatchUI", "BattleRoyaleUI", "IOUI"};
    for (int i = 0; i < 4; ++i) uis[i] = Node::Create(names[i]);
    GameManager* gm = nullptr;
    {
      // The interface fields are assigned inside this scope, which closes before the frame runs,
      // so the controller has them when that first frame comes.
      Scene::BuildScope build;
      gm = root->AddComponent<GameManager>();
      gm->soloUI = uis[0];
      gm->deathmatchUI = uis[1];
      gm->battleRoyaleUI = uis[2];
      gm->ioUI = uis[3];
    }
    engine.RunFrame(1.0f / 60);
    return gm;
  }
};

TEST_F(GameManagerTest, FreshController_HasItsConstructionDefaults) {
  Node* uis[4];
  GameManager* gm = BuildOnline(uis);
  EXPECT_EQ(GameManager::Instance, gm);
  EXPECT_EQ(gm->statusGame, GameManager::StatusGame::Start);
  EXPECT_EQ(gm->highestIDPlayer, -1);
  EXPECT_EQ(gm->currentWave, 1);
  EXPECT_EQ(gm->maxTime, 150);
  EXPECT_EQ(gm->idCharacterAISoloMode, -1);
  EXPECT_EQ(gm->tempCurrentWave, 1);
  EXPECT_TRUE(gm->onceTimeCreateBot);
  EXPECT_TRUE(gm->onceTimeEndGame);
  EXPECT_EQ(gm->maxPlayerInTeamDeathmatch, 4);
  EXPECT_EQ(gm->tempTime, -1);
  // This value is random, so just its bounds, 0 and 6, can be checked here.
  EXPECT_GE(gm->extraTimeWaiting, 0);
  EXPECT_LE(gm->extraTimeWaiting, 6);
  Destroy(gm->GetNode());
  // A frame runs after Destroy() before the test expects Instance to be cleared.
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(GameManager::Instance, nullptr);
}

TEST_F(GameManagerTest, OnlineStart_ShowsOnlyTheStoredModesInterface) {
  struct Case {
    const char* typeGame;
    int shown;  // -1: none chosen, all left as they were
  };
  for (const Case& c : {Case{"Solo Mode", 0}, Case{"Deathmatch Mode", 1}, Case{"Battle Royale Mode", 2},
                        Case{"IO Mode", 3}, Case{"", -1}}) {
    Prefs::SetString("TypeGame", c.typeGame);
    Node* uis[4];
    GameManager* gm = BuildOnline(uis);
    // With shown at -1 the four nodes must still be active, as they were created; otherwise
    // exactly the node at that index is.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(uis[i]->ActiveSelf(), c.shown < 0 || i == c.shown) << c.typeGame << i;
    EXPECT_EQ(static_cast<bool>(gm->mainUI), c.shown >= 0);
    if (c.shown >= 0) {
      EXPECT_EQ(gm->mainUI.Get(), uis[c.shown]);
    }
    Scene::DestroyEverything();
  }
}

// The stored choice is read when the match starts; a later change of the stored text does
// not change the match being played.
TEST_F(GameManagerTest, Mode_IsParsedWhenTheMatchStartsAndKeptForIt) {
  Prefs::SetString("TypeGame", "Deathmatch Mode");
  Prefs::SetString("OfflineMode", "");
  Node* uis[4];
  GameManager* gm = BuildOnline(uis);
  EXPECT_EQ(gm->onlineMode, OnlineMode::Deathmatch);
  EXPECT_EQ(gm->offlineMode, OfflineMode::None);
  EXPECT_TRUE(gm->Rules().teamScore);
  // The stored text changes after the start and another frame runs, yet the mode and mainUI must
  // stay with Deathmatch.
  Prefs::SetString("TypeGame", "IO Mode");
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(gm->onlineMode, OnlineMode::Deathmatch);
  EXPECT_EQ(gm->mainUI.Get(), uis[1]);
}

TEST_F(GameManagerTest, ExtraWaitingTime_IsDrawnByEachClient) {
  // Each controller draws its own 0-6; over many draws every value appears.
  std::set<int> seen;
  // A fixed seed makes the 200 draws the same on every run, so the test cannot fail by chance now
  // and then.
  Random::SetSeed(7);
  for (int i = 0; i < 200; ++i) {
    Node* n = Node::Create("GM");
    // The value is read right after AddComponent, with no frame run, so it must already be drawn
    // by then.
    seen.insert(n->AddComponent<GameManager>()->extraTimeWaiting);
    Scene::DestroyEverything();
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace arena
