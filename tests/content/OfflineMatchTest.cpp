// Offline matches on the real arena, played by nobody: the enemies must do their part.
#include <algorithm>

#include "RealScene.h"
#include "fighters/Player.h"
#include "match/offline/Enemy.h"
#include "match/offline/ProtectObject.h"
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

}  // namespace
}  // namespace arena::test
