// Whole game clients in one process against the in-memory room server, each in the real
// "Gameplay" scene: a Solo room nobody joins fills with a bot and plays; two players and
// bots in one Deathmatch room share the master's clock and scores to the end; when the
// master leaves mid-match the next master carries the clock, the scores and the bots on.
#include <gtest/gtest.h>

#include <string>

#include "fighters/Player.h"
#include "match/GameManager.h"
#include "network/NetworkManager.h"
#include "platform/core/Scene.h"
#include "platform/prefs/Prefs.h"
#include "save/PrefsKeys.h"
#include "tests/support/GameClients.h"

namespace arena::test {
namespace {

using Status = GameManager::StatusGame;

class OnlineRoomTest : public ::testing::Test {
 protected:
  static constexpr int kSecond = 60;

  GameClient& Player(const std::string& name, const std::string& mode) {
    GameClient& c = game.Add(name);
    c.MakeCurrent();
    Prefs::SetString(PrefsKeys::TypeGame, mode);
    Prefs::SetString(PrefsKeys::NamePlayer, name);
    Prefs::SetInt(PrefsKeys::CurrentCharacter, static_cast<int>(game.Count()) - 1);
    Prefs::SetInt(PrefsKeys::Elo, 1300);
    c.LoadScene("Gameplay");
    return c;
  }
  static GameManager* Gm(GameClient& c) {
    return c.With([] { return GameManager::Instance.Get(); });
  }
  static Status StatusOf(GameClient& c) {
    return c.With([] { return GameManager::Instance ? GameManager::Instance->statusGame : Status::Nothing; });
  }
  static int Bots(GameClient& c) {
    return c.With([] {
      int n = 0;
      for (arena::Player* p : FindAll<arena::Player>()) n += p->isAI && !p->isDeath;
      return n;
    });
  }
  static int Fighters(GameClient& c) {
    return c.With([] { return static_cast<int>(FindAll<arena::Player>().size()); });
  }
  float Seconds() const { return static_cast<float>(frames) / kSecond; }
  bool Until(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * kSecond); ++i) {
      if (done()) return true;
      game.Step(1);
      ++frames;
    }
    return done();
  }

  GameClients game;
  long frames = 0;
};

TEST_F(OnlineRoomTest, Solo_NobodyJoins_TheRoomClosesABotComesAndTheDuelStarts) {
  GameClient& ann = Player("ANN", "Solo Mode");
  ASSERT_TRUE(Until([&] { return StatusOf(ann) == Status::SearchingForPlayer; }, 10));
  GameManager* gm = Gm(ann);
  ann.With([&] {
    gm->maxTimeWaitingForPlayer = 2;
    gm->extraTimeWaiting = 1;
    return 0;
  });
  ASSERT_TRUE(Until([&] { return !ann.Client().RoomIsOpen(); }, 5));
  EXPECT_NEAR(ann.With([&] { return gm->timeSearching; }), 3.0f, 0.05f);
  const long closedAt = frames;
  ASSERT_TRUE(Until([&] { return Bots(ann) == 1; }, 3));
  const float botAfter = static_cast<float>(frames - closedAt) / kSecond;
  EXPECT_GE(botAfter, 0.6f - 0.05f);
  EXPECT_LE(botAfter, 1.2f + 0.05f);
  ASSERT_TRUE(Until([&] { return StatusOf(ann) == Status::Start; }, 2));
  const long startAt = frames;
  ASSERT_TRUE(Until([&] { return StatusOf(ann) == Status::Playing; }, 5));
  EXPECT_NEAR(static_cast<float>(frames - startAt) / kSecond, 3.0f, 0.1f);
  EXPECT_TRUE(ann.With([&] { return gm->isSoloWithAI; }));
  EXPECT_EQ(Fighters(ann), 2);
}

// Two players and bots in one Deathmatch room: the master runs the clock and the scores,
// the other client shows the same, and a kill reported at 14:13 ends the match everywhere.
TEST_F(OnlineRoomTest, Deathmatch_TwoPlayersAndBotsShareClockAndScoresToTheEnd) {
  GameClient& ann = Player("ANN", "Deathmatch Mode");
  ASSERT_TRUE(Until([&] { return StatusOf(ann) == Status::Playing; }, 10));
  GameClient& bob = Player("BOB", "Deathmatch Mode");
  ASSERT_TRUE(Until([&] { return StatusOf(bob) == Status::Playing && Fighters(bob) >= 4; }, 15));
  EXPECT_TRUE(ann.Client().IsMasterClient());
  EXPECT_EQ(ann.Client().CurrentRoom()->name, bob.Client().CurrentRoom()->name);
  GameManager* a = Gm(ann);
  GameManager* b = Gm(bob);
  Until([] { return false; }, 2);
  const float clockA = ann.With([&] { return a->timePlaying; });
  const float clockB = bob.With([&] { return b->timePlaying; });
  EXPECT_NEAR(clockA, clockB, 1.1f) << "the other client follows the master's clock";
  EXPECT_EQ(Fighters(ann), Fighters(bob));

  ann.With([&] {
    a->scoreTeam1 = 14;
    a->scoreTeam2 = 13;
    return 0;
  });
  ASSERT_TRUE(Until([&] { return bob.With([&] { return b->scoreTeam1 == 14 && b->scoreTeam2 == 13; }); }, 2));
  EXPECT_EQ(StatusOf(bob), Status::Playing);
  bob.With([&] {
    b->SetScoreTeam_RPC_MasterClient(0);  // Bob's client saw a team-0 kill
    return 0;
  });
  ASSERT_TRUE(Until([&] { return StatusOf(ann) == Status::End && StatusOf(bob) == Status::End; }, 2));
  for (GameClient* c : {&ann, &bob}) {
    GameManager* gm = Gm(*c);
    EXPECT_EQ(c->With([&] { return gm->scoreTeam1; }), 15) << c->Nickname();
    EXPECT_EQ(c->With([&] { return gm->scoreTeam2; }), 13) << c->Nickname();
  }
}

// The master leaves mid-Deathmatch: the other client becomes master and carries on from the
// clock and the scores it had, and fills its room with bots again.
TEST_F(OnlineRoomTest, Deathmatch_MasterLeavesAndTheNextMasterCarriesClockScoresAndBots) {
  GameClient& ann = Player("ANN", "Deathmatch Mode");
  ASSERT_TRUE(Until([&] { return StatusOf(ann) == Status::Playing; }, 10));
  GameClient& bob = Player("BOB", "Deathmatch Mode");
  ASSERT_TRUE(Until([&] { return StatusOf(bob) == Status::Playing && Fighters(bob) >= 4; }, 15));
  GameManager* a = Gm(ann);
  GameManager* b = Gm(bob);
  ann.With([&] {
    a->scoreTeam1 = 4;
    a->scoreTeam2 = 6;
    return 0;
  });
  Until([] { return false; }, 3);
  const float before = bob.With([&] { return b->timePlaying; });
  ASSERT_GT(before, 3.0f);
  ann.Client().Disconnect();
  ASSERT_TRUE(Until([&] { return bob.Client().IsMasterClient(); }, 3));
  Until([] { return false; }, 3);
  EXPECT_EQ(StatusOf(bob), Status::Playing);
  const float after = bob.With([&] { return b->timePlaying; });
  EXPECT_GT(after, before + 2.0f) << "the new master's clock runs on";
  EXPECT_LT(after, before + 5.0f) << "from where the old one was";
  EXPECT_EQ(bob.With([&] { return b->scoreTeam1; }), 4);
  EXPECT_EQ(bob.With([&] { return b->scoreTeam2; }), 6);
  ASSERT_TRUE(Until([&] { return Bots(bob) >= 2; }, 10)) << "the new master's bots";
  // Scores go on from there: a kill reported now counts on the new master.
  bob.With([&] {
    b->SetScoreTeam_RPC_MasterClient(1);
    return 0;
  });
  Until([] { return false; }, 0.5f);
  EXPECT_EQ(bob.With([&] { return b->scoreTeam2; }), 7);
}

}  // namespace
}  // namespace arena::test
