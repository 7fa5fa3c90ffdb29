#include "MatchFlowScene.h"
#include "save/SaveData.h"

namespace arena::test {
namespace {

using TypeOffline = GameManager::TypeOffline;
using StatusGame = GameManager::StatusGame;

class OfflineFlowTest : public MatchFlowTest {};

// Level 0: 14 zombies and one boss in one stream, one a second.
TEST_F(OfflineFlowTest, LevelZero_BossFollowsTheSeventhZombieAtTheNextPoint) {
  Offline();
  gm->maxZombie = gm->maxZombieInAWave = 14;
  gm->maxBoss = 1;
  Frames(1);
  gm->CreateMultiZombie(14);
  EXPECT_EQ(SpawnLog().size(), 1u);  // the first at once
  Seconds(0.99f);
  EXPECT_EQ(SpawnLog().size(), 1u);
  Seconds(14.5f);
  ASSERT_EQ(SpawnLog().size(), 15u);
  for (int i = 0; i < 15; ++i) {
    const Spawned& s = SpawnLog()[i];
    if (i == 7) {
      EXPECT_EQ(s.name, "B1");
      EXPECT_EQ(s.point, 0) << "the 7th zombie stood at point 6; the boss at the point after it";
    } else {
      EXPECT_EQ(s.name, "Z") << i;
      EXPECT_EQ(s.point, (i < 7 ? i : i - 1) % kPoints) << i;
    }
  }
  EXPECT_EQ(gm->countBossSpawn, 1);
  EXPECT_EQ(gm->countIDBoss, 1);
}

TEST_F(OfflineFlowTest, LevelBosses_AreSpreadThroughTheStream) {
  Offline();
  gm->maxZombie = 98;
  gm->maxBoss = 4;
  for (int i = 0; i < 98; ++i) gm->CreateZombieLevelMode();
  std::vector<int> zombiesBeforeEachBoss;
  int zombies = 0;
  std::vector<std::string> bosses;
  for (const Spawned& s : SpawnLog()) {
    if (s.name == "Z") {
      ++zombies;
    } else {
      zombiesBeforeEachBoss.push_back(zombies);
      bosses.push_back(s.name);
    }
  }
  EXPECT_EQ(zombies, 98);
  EXPECT_EQ(zombiesBeforeEachBoss, (std::vector<int>{19, 38, 57, 76}));
  EXPECT_EQ(bosses, (std::vector<std::string>{"B1", "B2", "B3", "B4"}));
}

// Kills the whole of Level 0 in either order: the match ends at the last kill only, with a
// win, and after the 2 s banner the level result shows it.
TEST_F(OfflineFlowTest, LevelZero_WinsAtTheLastKillInEitherOrder) {
  for (bool bossFirst : {false, true}) {
    SCOPED_TRACE(bossFirst ? "boss first" : "boss last");
    Prefs::SetString("OfflineMode", "Level");
    Offline();
    gm->typeOffline = TypeOffline::KillAll;
    gm->listZombie = {"EnemyZ"};
    gm->listBoss = {"EnemyB"};
    gm->maxZombie = gm->maxZombieInAWave = 14;
    gm->maxBoss = 1;
    Frames(1);
    gm->CreateMultiZombie(14);
    Seconds(15);
    std::vector<Enemy*> zombies, bosses;
    for (Enemy* e : FindAll<Enemy>()) (e->IsBoss() ? bosses : zombies).push_back(e);
    ASSERT_EQ(zombies.size(), 14u);
    ASSERT_EQ(bosses.size(), 1u);
    std::vector<Enemy*> order = zombies;
    order.insert(bossFirst ? order.begin() : order.end(), bosses[0]);
    for (size_t i = 0; i < order.size(); ++i) {
      EXPECT_EQ(gm->statusGame, StatusGame::Playing) << "before kill " << i;
      order[i]->TakeHit(1e6f);
      Frames(2);
    }
    EXPECT_EQ(gm->statusGame, StatusGame::End);
    EXPECT_TRUE(gm->isOfflineWin);
    EXPECT_EQ(gm->money, 14 * 2 + 10);
    EXPECT_TRUE(gm->isEndGame);
    EXPECT_TRUE(Shown("MatchCanvas/Banner"));
    EXPECT_EQ(Text("MatchCanvas/Banner"), "END GAME!");
    EXPECT_FALSE(Shown("MatchCanvas/LevelResult"));
    Seconds(2.1f);
    EXPECT_FALSE(Shown("MatchCanvas/Banner"));
    EXPECT_TRUE(Shown("MatchCanvas/LevelResult"));
    EXPECT_EQ(Text("MatchCanvas/LevelResult/Window/Status"), "WIN!");
    Scene::DestroyEverything();
    SpawnLog().clear();
    Prefs::DeleteAll();
  }
}

// The running totals after each wave opens, and the kill count that opens it.
TEST_F(OfflineFlowTest, SurvivalWaves_OpenAtEightyPercentOfEveryZombieOrdered) {
  struct Wave {
    int opensAt, size, maxZombie, bosses, maxBoss;
  };
  const Wave table[] = {{12, 20, 35, 1, 2}, {28, 25, 60, 3, 5}, {48, 30, 90, 4, 9}, {72, 35, 125, 4, 13}};
  Offline();
  gm->typeOffline = TypeOffline::Survival;
  gm->maxZombie = gm->maxZombieInAWave = 15;  // wave 1, laid out by the map builder
  gm->maxBoss = gm->maxBossInAWave = 1;
  gm->maxZombieKilledText = Node::Create("MaxZ")->AddComponent<Label>();
  gm->maxBossKilledText = Node::Create("MaxB")->AddComponent<Label>();
  Frames(1);
  int wave = 0;
  for (int killed = 1; killed <= 72; ++killed) {
    gm->zombieKilled = killed;
    gm->HandleWave();
    if (wave < 4 && killed == table[wave].opensAt) {
      const Wave& w = table[wave];
      SCOPED_TRACE("wave " + std::to_string(wave + 2));
      EXPECT_EQ(gm->currentWave, wave + 2);
      EXPECT_EQ(gm->maxZombieInAWave, w.size);
      EXPECT_EQ(gm->maxZombie, w.maxZombie);
      EXPECT_EQ(gm->maxBossInAWave, w.bosses);
      EXPECT_EQ(gm->maxBoss, w.maxBoss);
      EXPECT_EQ(gm->maxZombieKilledText->Text(), TwoDigits(w.maxZombie));
      EXPECT_EQ(gm->maxBossKilledText->Text(), TwoDigits(w.maxBoss));
      ++wave;
    } else {
      EXPECT_EQ(gm->currentWave, wave + 1) << "after kill " << killed;
    }
  }
  EXPECT_EQ(wave, 4);
}

// Wave 2 opens at the 12th kill while three zombies of wave 1 still stand, and its
// enemies join the arena one a second with its own boss after every 10 zombies.
TEST_F(OfflineFlowTest, SurvivalWave_OpensWhileZombiesOfTheLastAreAlive) {
  Offline();
  gm->typeOffline = TypeOffline::Survival;
  gm->maxZombie = gm->maxZombieInAWave = 15;
  gm->maxBoss = gm->maxBossInAWave = 1;
  Frames(1);
  gm->CreateMultiZombie(15);
  Seconds(16);
  ASSERT_EQ(SpawnLog().size(), 16u);  // 15 zombies and the wave's boss after the 7th
  EXPECT_EQ(SpawnLog()[7].name, "B1");
  gm->zombieKilled = 11;
  gm->HandleWave();
  EXPECT_EQ(gm->currentWave, 1);
  gm->bossKilled = 1;  // a boss kill is no zombie kill: no wave
  EXPECT_EQ(gm->currentWave, 1);
  gm->zombieKilled = 12;  // three of wave 1 remain
  gm->HandleWave();
  EXPECT_EQ(gm->currentWave, 2);
  Seconds(21);
  std::vector<std::string> names;
  for (size_t i = 16; i < SpawnLog().size(); ++i) names.push_back(SpawnLog()[i].name);
  ASSERT_EQ(names.size(), 21u);
  EXPECT_EQ(names[10], "B2");
  EXPECT_EQ(std::count(names.begin(), names.end(), "Z"), 20);
}

TEST_F(OfflineFlowTest, Clock_ShowsWholeMinutesAndSeconds) {
  EXPECT_EQ(GameManager::FormatClock(75.9f), "01:15");
  EXPECT_EQ(GameManager::FormatClock(0.0f), "00:00");
  EXPECT_EQ(GameManager::FormatClock(3599.9f), "59:59");
  Offline();
  Frames(1);
  const float dt = 1.0f / 64;  // exact in binary
  gm->timePlayingGameOffline = 59.9f - dt;
  Frames(1, dt);
  EXPECT_EQ(gm->timeGameplayText->Text(), "00:59");
  gm->timePlayingGameOffline = 60.0f - dt;
  Frames(1, dt);
  EXPECT_EQ(gm->timePlayingGameOffline, 60.0f);
  EXPECT_EQ(gm->timeGameplayText->Text(), "01:00");
  // Once the match ends the clock stops.
  gm->statusGame = StatusGame::End;
  Frames(30, dt);
  EXPECT_EQ(gm->timePlayingGameOffline, 60.0f);
}

TEST_F(OfflineFlowTest, HitSparks_TwoInOneFrameReuseTheOneInactiveCopyThenCreate) {
  Offline();
  Scene::RegisterTemplate("Spark", [] { return Node::Create("Spark"); });
  gm->effectHitGO = "Spark";
  Node* a = Node::Create("A");
  Node* b = Node::Create("B");
  Node* c = Node::Create("C");
  b->SetPosition({5, 0, 0});
  Frames(1);
  gm->CreateEffectHit(a);
  ASSERT_EQ(gm->listEffectHitGO.size(), 1u);
  Node* pooled = gm->listEffectHitGO[0].Get();
  Node* gone = Scene::Instantiate("Spark");  // a copy destroyed since: dropped from the pool
  gm->listEffectHitGO.insert(gm->listEffectHitGO.begin(), Ref<Node>(gone));
  Destroy(gone);
  pooled->SetActive(false);  // played: back in the pool
  pooled->SetLocalPosition({1, 2, 3});
  pooled->SetLocalScale(glm::vec3(3.0f));
  Frames(1);
  gm->CreateEffectHit(b);
  gm->CreateEffectHit(c);
  ASSERT_EQ(gm->listEffectHitGO.size(), 2u);
  EXPECT_EQ(gm->listEffectHitGO[0].Get(), pooled);
  EXPECT_EQ(pooled->Parent(), b);
  EXPECT_TRUE(pooled->ActiveSelf());
  EXPECT_EQ(pooled->LocalPosition(), glm::vec3(0.0f));
  EXPECT_EQ(pooled->LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(pooled->Position(), glm::vec3(5, 0, 0));
  Node* fresh = gm->listEffectHitGO[1].Get();
  EXPECT_NE(fresh, pooled);
  EXPECT_EQ(fresh->Parent(), c);
}

}  // namespace
}  // namespace arena::test
