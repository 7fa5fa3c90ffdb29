// Offline matches on the real arena, played by nobody: the enemies must do their part.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "RealScene.h"
#include "fighters/Player.h"
#include "match/offline/Enemy.h"
#include "match/offline/ProtectObject.h"
#include "platform/nav/NavigationWorld.h"
#include "platform/ui/Label.h"

namespace arena::test {
namespace {

class OfflineMatchTest : public RealSceneTest {};

// Level 3 (saved as 2) protects one generator: the zombies paired with it walk to it and
// wear it down, so the level can be lost.
TEST_F(OfflineMatchTest, ProtectLevel_ZombiesReachTheGeneratorWithinAMinute) {
  GameManager* gm = StartLevel(2);
  ASSERT_NE(gm, nullptr);
  ASSERT_EQ(gm->typeOffline, GameManager::TypeOffline::Protect);
  ASSERT_EQ(gm->listProtectObject.size(), 1u);
  ProtectObject* generator = gm->listProtectObject[0].Get();
  ASSERT_NE(generator, nullptr);
  const float full = generator->maxHP;
  ASSERT_GT(full, 0);
  Seconds(60);
  EXPECT_LT(generator->hp, full) << "no zombie struck the generator in a minute";
}

// Wherever the fighter stands on open ground, the zombies that hunt it get there: the
// places of the generators and cages the level does not use are ground like any other.
TEST_F(OfflineMatchTest, KillAllLevel_ZombiesReachTheFighterOnTheHiddenGeneratorsPlaces) {
  GameManager* gm = StartLevel(0);
  ASSERT_NE(gm, nullptr);
  Seconds(0.5f);
  Player* fighter = gm->mainPlayer.Get();
  ASSERT_NE(fighter, nullptr);
  for (const glm::vec3& place : {glm::vec3{-13, 0, 6}, glm::vec3{24, 0, 16}}) {
    SCOPED_TRACE(place.x);
    fighter->GetNode()->SetPosition(place);
    float closest = 1e9f;
    for (int i = 0; i < 60 * 25; ++i) {
      fighter->GetNode()->SetPosition(place);  // the fighter stands its ground
      Frames(1);
      for (Enemy* e : FindAll<Enemy>())
        if (!e->isDeath && !e->IsBoss()) closest = std::min(closest, glm::distance(e->GetNode()->Position(), place));
    }
    EXPECT_LT(closest, 3.2f) << "no zombie came within striking reach";
  }
}

// Once the match has ended nothing new arrives: not the rest of the stream, not a wave,
// not a portal's group, however long the result card stays up.
TEST_F(OfflineMatchTest, EndedMatch_NoEnemyArrivesAfterTheEnd) {
  for (int level : {0, 3}) {  // a plain stream; portals that send groups every 75 s
    SCOPED_TRACE(level);
    GameManager* gm = StartLevel(level);
    ASSERT_NE(gm, nullptr);
    Seconds(3);
    gm->statusGame = GameManager::StatusGame::End;  // as the fighter's death or the last kill does
    const size_t atTheEnd = FindAll<Enemy>().size();
    ASSERT_GT(atTheEnd, 0u);
    Seconds(80);
    EXPECT_LE(FindAll<Enemy>().size(), atTheEnd);
  }
}

// Level 1 opens with READY! and nothing hunting the new player; GO! comes with the first
// zombie, and the boss only after several zombies of the stream.
TEST_F(OfflineMatchTest, LevelOne_ReadyThenGoBeforeTheFirstEnemyTheBossAfterSomeZombies) {
  GameManager* gm = StartLevel(0);
  ASSERT_NE(gm, nullptr);
  const float opening = gm->openingDelayOffline;
  ASSERT_GE(opening, 1.5f) << "a moment to look round";
  Label* banner = gm->statusNetworkText.Get();
  ASSERT_NE(banner, nullptr);
  const auto bannerText = [&] { return banner->GetNode()->Parent()->ActiveInHierarchy() ? banner->Text() : ""; };
  Seconds(opening - 0.2f);
  EXPECT_EQ(bannerText(), "READY!");
  EXPECT_TRUE(FindAll<Enemy>().empty()) << "an enemy came during READY!";
  Seconds(0.4f);
  EXPECT_EQ(bannerText(), "GO!");
  EXPECT_EQ(FindAll<Enemy>().size(), 1u) << "the first zombie comes with GO!";
  Seconds(GameManager::kGoShown);
  EXPECT_EQ(bannerText(), "") << "GO! leaves the screen to the fight";
  int zombiesBeforeBoss = -1;
  for (int frame = 0; frame < 60 * 20 && zombiesBeforeBoss < 0; ++frame) {
    Frames(1);
    int zombies = 0;
    bool boss = false;
    for (Enemy* e : FindAll<Enemy>()) {
      boss |= e->IsBoss();
      zombies += !e->IsBoss();
    }
    if (boss) zombiesBeforeBoss = zombies + gm->zombieKilled;
  }
  EXPECT_GE(zombiesBeforeBoss, 5) << "the boss came too soon";
}

// A Survival wave of 30, 60 or 100 zombies (a crowd whose agents all search wide around
// them, one that searches near, one that also steers at a lower rate) come in at the spawn
// points and close in on a fighter who stands its ground (kept alive by the test). None is
// left behind, they ring the fighter within striking reach, and none walks into another.
class SurvivalCrowd : public OfflineMatchTest, public ::testing::WithParamInterface<int> {};

TEST_P(SurvivalCrowd, ZombiesRingTheFighterNoneLeftBehindNoneInsideAnother) {
  GameManager* gm = StartSurvival();
  ASSERT_NE(gm, nullptr);
  Seconds(0.5f);
  Player* fighter = gm->mainPlayer.Get();
  ASSERT_NE(fighter, nullptr);
  ASSERT_FALSE(gm->listZombie.empty());
  ASSERT_FALSE(gm->listPositionSpawn.empty());
  gm->StopAllRoutines();  // no waves: the test brings the crowd itself
  const glm::vec3 stand = fighter->GetNode()->Position();
  const auto holdFighter = [&] {
    fighter->isImmortal = true;
    fighter->hp = fighter->maxHP;
    fighter->GetNode()->SetPosition(stand);
  };
  const int wave = GetParam();
  for (int i = 0; i < wave; ++i) {
    Scene::Instantiate(gm->listZombie[static_cast<size_t>(i) % gm->listZombie.size()],
                       gm->listPositionSpawn[static_cast<size_t>(i) % gm->listPositionSpawn.size()].position,
                       glm::quat(1, 0, 0, 0));
    if (i % 10 == 9) {
      holdFighter();
      Frames(1);
    }
  }
  for (int i = 0; i < 60 * 25; ++i) {
    holdFighter();
    Frames(1);
  }
  std::vector<glm::vec3> zombies;
  for (Enemy* e : FindAll<Enemy>())
    if (!e->isDeath && !e->IsBoss()) zombies.push_back(e->GetNode()->Position());
  ASSERT_EQ(zombies.size(), static_cast<size_t>(wave));
  int inReach = 0, tight = 0;
  float farthest = 0, closestPair = 1e9f;
  for (size_t i = 0; i < zombies.size(); ++i) {
    const float d = glm::length(glm::vec2(zombies[i].x - stand.x, zombies[i].z - stand.z));
    inReach += d < 3.2f;
    farthest = std::max(farthest, d);
    for (size_t j = i + 1; j < zombies.size(); ++j) {
      const float pair = glm::length(glm::vec2(zombies[i].x - zombies[j].x, zombies[i].z - zombies[j].z));
      closestPair = std::min(closestPair, pair);
      tight += pair < 0.8f;
    }
  }
  std::printf("in reach %d, farthest %.1f m, closest pair %.2f m, pairs under 0.8 m %d\n", inReach, farthest,
              closestPair, tight);
  EXPECT_GE(inReach, 8) << "the fighter is not ringed";
  EXPECT_LT(farthest, 12.0f) << "a zombie was left behind";
  // Agents are 1 m across: pressed together a little in the ring, never one inside another.
  // With neighbours picked from too wide a search, 100 zombies made 379 pairs under 0.8 m;
  // now 4 on x86-64 and 18 on ARM64 (its floating point takes the crowd another course).
  EXPECT_LE(tight, 30) << "pairs of zombies closer than 0.8 m";
  EXPECT_GT(closestPair, 0.5f) << "two zombies stand inside one another";
}

INSTANTIATE_TEST_SUITE_P(Waves, SurvivalCrowd, ::testing::Values(30, 60, NavigationWorld::kFullRateAgents + 36),
                         [](const auto& info) { return "Zombies" + std::to_string(info.param); });

}  // namespace
}  // namespace arena::test
