// The match interface of a real online room, on a whole game client against the in-memory
// room server: the player's own bar and the bot's overhead board.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fighters/Player.h"
#include "match/GameManager.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "save/PrefsKeys.h"
#include "tests/support/GameClients.h"

namespace arena::test {
namespace {

using Status = GameManager::StatusGame;

class OnlineHudTest : public ::testing::Test {
 protected:
  static constexpr int kSecond = 60;

  GameClient& Player(const std::string& name, const std::string& mode) {
    GameClient& c = game.Add(name);
    c.MakeCurrent();
    Prefs::SetString(PrefsKeys::TypeGame, mode);
    Prefs::SetString(PrefsKeys::NamePlayer, name);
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
  bool Until(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * kSecond); ++i) {
      if (done()) return true;
      game.Step(1);
    }
    return done();
  }

  GameClients game;
};

// Online the fighter's own bar is on screen and reads ONE HIT (one hit kills); the bot
// carries its BOT tag on its overhead board, which is shown and unfaded a few metres off
// and has no health bars.
TEST_F(OnlineHudTest, Solo_TheOwnBarReadsOneHitAndTheBotsBoardShowsItsTag) {
  GameClient& ann = Player("ANN", "Solo Mode");
  ASSERT_TRUE(Until([&] { return StatusOf(ann) == Status::SearchingForPlayer; }, 10));
  GameManager* gm = Gm(ann);
  ann.With([&] {
    gm->maxTimeWaitingForPlayer = 1;
    gm->extraTimeWaiting = 0;
    return 0;
  });
  ASSERT_TRUE(Until([&] { return StatusOf(ann) == Status::Playing && Bots(ann) == 1; }, 10));
  ann.MakeCurrent();
  arena::Player* mine = gm->mainPlayer.Get();
  ASSERT_NE(mine, nullptr);
  arena::Player* bot = nullptr;
  for (arena::Player* p : FindAll<arena::Player>())
    if (p->isAI) bot = p;
  ASSERT_NE(bot, nullptr);
  Node* bar = Scene::Find("PlayerHud/PlayerBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->ActiveInHierarchy());
  EXPECT_EQ(Scene::Find("PlayerHud/PlayerBar/Health/Track/Value")->GetComponent<Label>()->Text(), "ONE HIT");

  // The bot a little ahead of the fighter and to its side, in the camera's view.
  const glm::vec3 ahead = mine->GetNode()->Position() + mine->GetNode()->Forward() * 9.0f +
                          glm::normalize(glm::cross(glm::vec3(0, 1, 0), mine->GetNode()->Forward())) * 3.0f;
  ASSERT_TRUE(bot->GetNode()->GetComponent<NavMeshAgent>()->Warp(ahead));
  Until([] { return false; }, 0.3f);
  ann.MakeCurrent();
  Node* board = bot->GetNode()->FindChild("Canvas");
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->FindChild("AllBar"), nullptr) << "online a fighter has no health bars";
  Node* tag = board->FindChild("BotTag");
  ASSERT_NE(tag, nullptr);
  EXPECT_TRUE(tag->ActiveInHierarchy());
  EXPECT_GT(CanvasGroup::AlphaAt(tag), 0.95f);
  EXPECT_EQ(tag->FindChild("Label")->GetComponent<Label>()->Text(), "BOT");
  Node* ownBoard = mine->GetNode()->FindChild("Canvas");
  ASSERT_NE(ownBoard, nullptr);
  EXPECT_EQ(ownBoard->FindChild("BotTag"), nullptr) << "the player's own fighter carries no tag";
}

}  // namespace
}  // namespace arena::test
