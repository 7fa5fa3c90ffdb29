// Whole game clients in one process against the in-memory room server, each in the real
// "Gameplay" scene: a Solo room nobody joins fills with a bot and plays; two players and
// bots in one Deathmatch room share the master's clock and scores to the end; when the
// master leaves mid-match the next master carries the clock, the scores and the bots on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fighters/FighterNetwork.h"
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
  // The bot fighters c has (alive or not).
  static std::vector<arena::Player*> BotList(GameClient& c) {
    return c.With([] {
      std::vector<arena::Player*> out;
      for (arena::Player* p : FindAll<arena::Player>())
        if (p->isAI) out.push_back(p);
      return out;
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

// Two players meet in a Solo room, the second arriving a moment or a while later: on both
// screens they stand on opposite sides (0 and 1), each on its side's ground disc (one blue,
// one red), and can hurt each other.
TEST_F(OnlineRoomTest, Solo_TwoPlayersTakeOppositeSidesAndDiscsHoweverCloseTheyArrive) {
  for (float lag : {0.2f, 0.45f, 1.0f, 3.0f}) {
    SCOPED_TRACE(testing::Message() << "the second arrives " << lag << " s later");
    GameClient& ann = Player("ANN" + std::to_string(static_cast<int>(lag * 100)), "Solo Mode");
    Until([] { return false; }, lag);
    GameClient& bob = Player("BOB" + std::to_string(static_cast<int>(lag * 100)), "Solo Mode");
    ASSERT_TRUE(Until([&] { return StatusOf(ann) == Status::Playing && StatusOf(bob) == Status::Playing; }, 20));
    Until([] { return false; }, 1.5f);  // the overhead and ground markers refresh twice a second
    ASSERT_EQ(ann.Client().CurrentRoom()->name, bob.Client().CurrentRoom()->name);
    EXPECT_EQ(BotList(ann).size() + BotList(bob).size(), 0u) << "a duel of the two";
    for (GameClient* c : {&ann, &bob}) {
      SCOPED_TRACE(c->Nickname());
      c->With([&] {
        const std::vector<arena::Player*> all = FindAll<arena::Player>();
        EXPECT_EQ(all.size(), 2u);
        if (all.size() != 2) return 0;
        std::vector<int> sides{all[0]->idPlayer, all[1]->idPlayer};
        std::sort(sides.begin(), sides.end());
        EXPECT_EQ(sides, (std::vector<int>{0, 1}));
        for (arena::Player* p : all) {
          const bool blue = p->parts.teamMarker0->ActiveInHierarchy(), red = p->parts.teamMarker1->ActiveInHierarchy();
          EXPECT_EQ(blue, p->idPlayer == 0) << p->namePlayer;
          EXPECT_EQ(red, p->idPlayer == 1) << p->namePlayer;
        }
        return 0;
      });
    }
    // The pair stays in its full, closed room; the next pair opens a room of its own.
  }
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
  const std::vector<arena::Player*> botsBefore = BotList(bob);
  ASSERT_FALSE(botsBefore.empty());
  ann.Client().Disconnect();
  ASSERT_TRUE(Until([&] { return bob.Client().IsMasterClient(); }, 3));
  Until([] { return false; }, 0.5f);
  const std::vector<arena::Player*> botsAfter = BotList(bob);
  for (arena::Player* bot : botsBefore)
    EXPECT_NE(std::find(botsAfter.begin(), botsAfter.end(), bot), botsAfter.end()) << "the old master's bots stay";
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

// The master leaves mid Battle Royale: the bots it made stay in the arena, pass to the next
// master and play on there (their brains run on it, their streams come from it).
TEST_F(OnlineRoomTest, BattleRoyale_MasterLeavesAndItsBotsPlayOnUnderTheNextMaster) {
  GameClient& ann = Player("ANN", "Battle Royale Mode");
  ASSERT_TRUE(Until([&] { return StatusOf(ann) == Status::SearchingForPlayer; }, 10));
  GameManager* a = Gm(ann);
  ann.With([&] {
    a->maxTimeWaitingForPlayer = 2;
    a->extraTimeWaiting = 1;
    return 0;
  });
  GameClient& bob = Player("BOB", "Battle Royale Mode");
  ASSERT_TRUE(Until([&] { return StatusOf(bob) == Status::Playing && Fighters(bob) == 7; }, 25));
  ASSERT_TRUE(Until([&] { return StatusOf(ann) == Status::Playing; }, 2));
  Until([] { return false; }, 1);
  const std::vector<arena::Player*> bots = BotList(bob);
  ASSERT_EQ(bots.size(), 5u);
  ann.Client().Disconnect();
  ASSERT_TRUE(Until([&] { return bob.Client().IsMasterClient() && Fighters(bob) == 6; }, 3)) << "Ann's fighter goes";
  Until([] { return false; }, 1);
  EXPECT_EQ(StatusOf(bob), Status::Playing);
  const std::vector<arena::Player*> after = BotList(bob);
  ASSERT_EQ(after.size(), 5u) << "every bot stays";
  for (size_t i = 0; i < bots.size(); ++i) {
    EXPECT_NE(std::find(after.begin(), after.end(), bots[i]), after.end());
    EXPECT_TRUE(bob.With([&] { return bots[i]->networkView && bots[i]->networkView->IsMine(); })) << "now Bob's";
  }
  // Bob walks up to the first bot: its brain, now on Bob's client, goes for him.
  arena::Player* me = bob.With([&] { return Gm(bob)->mainPlayer.Get(); });
  ASSERT_NE(me, nullptr);
  const glm::vec3 botAt = bob.With([&] { return bots[0]->GetNode()->Position(); });
  bob.With([&] {
    me->GetNode()->SetPosition(botAt + glm::vec3(4, 0, 0));
    me->isImmortal = false;
    return 0;
  });
  const float hpBefore = bob.With([&] { return me->hp; });
  ASSERT_TRUE(Until(
      [&] {
        return bob.With(
            [&] { return glm::distance(bots[0]->GetNode()->Position(), botAt) > 0.5f || me->hp < hpBefore; });
      },
      6))
      << "the bot plays on under Bob";
  const server::Room* room = game.Network().Server().FindRoom(bob.Client().CurrentRoom()->name);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->Members().size(), 1u);
}

// The master leaves mid IO match: the next master's participant counter starts above every
// number in use (the old master numbered its bots on its own counter), so the bot or joiner
// it numbers next shares nobody's side.
TEST_F(OnlineRoomTest, IO_MasterLeavesAndTheNextMasterNumbersAboveEveryNumberInUse) {
  GameClient& ann = Player("ANN", "IO Mode");
  ASSERT_TRUE(Until([&] { return StatusOf(ann) == Status::Playing && Bots(ann) >= 3; }, 15));
  GameClient& bob = Player("BOB", "IO Mode");
  ASSERT_TRUE(Until([&] { return StatusOf(bob) == Status::Playing && Fighters(bob) == Fighters(ann); }, 10));
  const int before = Fighters(bob);
  ann.With([&] {
    Gm(ann)->onceTimeCreateBot2 = true;  // one more bot, numbered on Ann's counter
    return 0;
  });
  ASSERT_TRUE(Until([&] { return Fighters(bob) == before + 1; }, 5));
  Until([] { return false; }, 0.5f);
  int highest = -1;
  bob.With([&] {
    for (arena::Player* p : FindAll<arena::Player>())
      if (p->namePlayer != "ANN") highest = std::max(highest, p->idPlayer);
    return 0;
  });
  ASSERT_GT(highest, bob.With([&] { return Gm(bob)->highestIDPlayer; })) << "the bots' numbers are the master's own";
  ann.Client().Disconnect();
  ASSERT_TRUE(Until([&] { return bob.Client().IsMasterClient(); }, 3));
  EXPECT_GE(bob.With([&] { return Gm(bob)->highestIDPlayer; }), highest);
}

}  // namespace
}  // namespace arena::test
