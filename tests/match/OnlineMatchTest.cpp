// The online match on one client: searching, closing the room and filling it with bots,
// the countdown, the rules of each mode, the map zoom, kill notices, the end decision, and
// leaving a match under way. The room and the arena manager are a fake link that creates
// real bot fighters from the templates at once (this client is the master).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/fighters/FighterTemplates.h"
#include "content/match/MatchScreens.h"
#include "content/match/OnlineHud.h"
#include "fighters/FighterNetwork.h"
#include "fighters/FighterNetworkView.h"
#include "fighters/Player.h"
#include "match/GameManager.h"
#include "match/OnlineMatchLink.h"
#include "platform/anim/AnimationService.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"

namespace arena::test {
namespace {

using Status = GameManager::StatusGame;

// A fighter's view on this client: calls aimed at everyone run here at once.
class LocalView : public Component, public FighterNetwork {
 public:
  int viewId = 0;
  bool mine = true;
  int ViewId() const override { return viewId; }
  bool IsMine() const override { return mine; }
  bool IsMasterClient() const override { return true; }
  void Call(const std::string& method, net::CallTarget target, net::NetArgs args) override {
    if (target == net::CallTarget::Others) return;
    if (Player* p = GetComponent<Player>()) p->ReceiveCall(method, args);
  }
  void NetworkDestroy() override { Destroy(GetNode()); }
};

// The local view stands in for the template's own link to the network.
LocalView* StandIn(Node* n, int viewId) {
  if (auto* link = n->GetComponent<FighterNetworkView>()) link->SetEnabled(false);
  auto* view = n->AddComponent<LocalView>();
  view->viewId = viewId;
  return view;
}

// The room and the arena manager of a master client alone in its room.
class FakeLink : public Component, public OnlineMatchLink {
 public:
  struct Record {
    int idPlayer;
    std::string name;
    int slot;
    float at;
  };
  std::vector<Record> records;
  struct Bot {
    int idPlayer, character, slot;
    std::string name;
    float at;
  };
  std::vector<Bot> bots;
  bool open = true;
  int players = 1;
  int counted = 0;
  float countTimer = 0;
  float now = 0;
  int nextView = 5001;
  bool disconnected = false;

  bool IsMasterClient() const override { return true; }
  int RoomPlayerCount() const override { return players; }
  bool RoomIsOpen() const override { return open; }
  void SetRoomOpen(bool o) override { open = o; }
  void Disconnect() override { disconnected = true; }
  int CountPlayer() const override { return counted; }
  int BotCharacterCount() const override { return 12; }
  bool SpawnSlotHeld(int slot) const override {
    for (const Record& r : records)
      if (r.slot == slot) return true;
    return false;
  }
  void CreateBotRecord(int idPlayer, const std::string& name, int slot) override {
    records.push_back({idPlayer, name, slot, now});
  }
  void SpawnAI(int idPlayer, int character, const std::string& name, int slot) override {
    bots.push_back({idPlayer, character, slot, name, now});
    Node* n = Scene::Instantiate(FighterTemplates::AITemplate(character),
                                 {3.0f * static_cast<float>(bots.size()), 0, 8}, glm::quat(1, 0, 0, 0));
    Player* p = n->GetComponent<Player>();
    p->idPlayer = idPlayer;
    p->namePlayer = name;
    StandIn(n, nextView++);
  }
  void HandleDelaySpawnAI(int idPlayer, int character, const std::string& name, int slot) override {
    StartRoutine(Delayed(idPlayer, character, name, slot));
  }
  Routine Delayed(int idPlayer, int character, std::string name, int slot) {
    co_await WaitSeconds(0.5f);
    SpawnAI(idPlayer, character, name, slot);
  }

 protected:
  void OnUpdate() override {
    now += Time::DeltaTime();
    countTimer += Time::DeltaTime();
    if (countTimer > 0.5f) {
      counted = static_cast<int>(records.size());
      countTimer = 0;
    }
  }
};

class OnlineMatchTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  OnlineMatchTest() {
    engine.AddService(&physics);
    engine.AddService(&animation);
  }
  void SetUp() override {
    Prefs::DeleteAll();
    SaveData::SeedMainMenu();
    // A fixed seed, so that every run plays the same; --gtest_random_seed=N tries another.
    seed = static_cast<uint64_t>(GTEST_FLAG_GET(random_seed) != 0 ? GTEST_FLAG_GET(random_seed) : 1) + 5;
    Random::SetSeed(seed);
    Time::SetTimeScale(1);
    FighterTemplates::Register();
  }
  void TearDown() override {
    Scene::DestroyEverything();
    Prefs::DeleteAll();
  }

  // The online scene's controller with its real screens and interfaces, and this client's
  // own fighter and participant record, in the state matchmaking leaves it in.
  void Build(const std::string& mode, int sizeRoom) {
    Prefs::SetString(PrefsKeys::TypeGame, mode);
    Prefs::SetInt(PrefsKeys::SizeRoom, sizeRoom);
    {
      Scene::BuildScope scope;
      Node* managers = Node::Create("GameManager");
      gm = managers->AddComponent<GameManager>();
      gm->statusNetwork = GameManager::StatusNetwork::Online;
      MatchScreens::BuildCommon(*gm);
      MatchScreens::BuildOnlineResult(*gm);
      OnlineHud::Build(*gm);
      Node* box = Node::Create("WaitingBox", Scene::Find("MatchCanvas"));
      box->AddComponent<RectTransform>();
      Node* label = Node::Create("Time", box);
      label->AddComponent<RectTransform>();
      gm->timeSearchingText = label->AddComponent<Label>();
      box->SetActive(false);
      link = Node::Create("Link")->AddComponent<FakeLink>();
      gm->onlineLink = link;
    }
    gm->extraTimeWaiting = 3;
    Frames(1);
    Node* n = Scene::Instantiate(FighterTemplates::PlayerTemplate(0), {0, 0, 0}, glm::quat(1, 0, 0, 0));
    me = n->GetComponent<Player>();
    me->namePlayer = "ME";
    StandIn(n, 1001);
    link->records.push_back({0, "ME", mode == "Battle Royale Mode" ? 2 : -1, 0});
    Frames(1);
    ASSERT_EQ(gm->mainPlayer.Get(), me);
    gm->statusGame = Status::SearchingForPlayer;
    start = now;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.RunFrame(kFrame);
      now += kFrame;
    }
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
  // Frames until pred holds (at most `limit` seconds); the time it took, or -1.
  template <class P>
  float Until(P pred, float limit) {
    const float from = now;
    for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
      if (pred()) return now - from;
      Frames(1);
    }
    return pred() ? now - from : -1.0f;
  }
  std::string Banner() const { return gm->statusNetworkText->Text(); }
  bool BannerShown() const { return gm->statusNetworkText->GetNode()->Parent()->ActiveSelf(); }
  std::string UiText(std::initializer_list<int> path) const {
    Node* n = gm->mainUI.Get();
    for (int i : path) n = n ? n->GetChild(i) : nullptr;
    Label* l = n ? n->GetComponentInChildren<Label>(true) : nullptr;
    return l ? l->Text() : "<none>";
  }
  std::vector<Player*> Bots() const {
    std::vector<Player*> out;
    for (Player* p : FindAll<Player>())
      if (p->isAI) out.push_back(p);
    return out;
  }

  PhysicsWorld physics;
  AnimationService animation;
  Engine engine;
  GameManager* gm = nullptr;
  FakeLink* link = nullptr;
  Player* me = nullptr;
  uint64_t seed = 0;
  float now = 0, start = 0;
};

TEST(OnlineMatchText, WaitingDotsCycleThreeStepsASecond) {
  EXPECT_EQ(GameManager::ConnectingDots(0.0f), "");
  EXPECT_EQ(GameManager::ConnectingDots(0.4f), " .");
  EXPECT_EQ(GameManager::ConnectingDots(0.7f), " . .");
  EXPECT_EQ(GameManager::ConnectingDots(1.0f), " . . .");
  EXPECT_EQ(GameManager::ConnectingDots(1.34f), "");
}

// Nobody else arrives: after the waiting time and this client's extra seconds the room
// closes, a bot comes 0.6-1.2 s later, the count reaches two, READY! and START! follow and
// play starts 3 s after that.
TEST_F(OnlineMatchTest, Solo_NobodyJoinsABotFillsTheRoomThenTheCountdown) {
  Build("Solo Mode", 2);
  gm->maxTimeWaitingForPlayer = 10;
  Seconds(12.9f);
  EXPECT_EQ(gm->statusGame, Status::SearchingForPlayer);
  EXPECT_TRUE(link->open);
  EXPECT_TRUE(gm->timeSearchingText->GetNode()->Parent()->ActiveSelf());
  EXPECT_EQ(gm->timeSearchingText->Text(), "00:12");
  EXPECT_EQ(Banner().rfind("SEARCHING FOR PLAYER [1/2]", 0), 0u) << Banner();
  const float closed = Until([&] { return !link->open; }, 1.0f);
  ASSERT_GE(closed, 0);
  EXPECT_NEAR(now - start, 13.0f, 0.05f);
  EXPECT_TRUE(gm->isSoloWithAI);
  const float botAfter = Until([&] { return !link->bots.empty(); }, 2.0f);
  EXPECT_GE(botAfter, 0.6f - kFrame) << "seed " << seed;
  EXPECT_LE(botAfter, 1.2f + 2 * kFrame) << "seed " << seed;
  ASSERT_EQ(link->bots.size(), 1u);
  EXPECT_EQ(link->bots[0].slot, -1);
  EXPECT_EQ(link->bots[0].idPlayer, 1) << "one above the highest number in the scene";
  EXPECT_EQ(link->bots[0].name.rfind("PLAYER#", 0), 0u);
  EXPECT_EQ(gm->idCharacterAISoloMode, link->bots[0].character);
  ASSERT_GE(Until([&] { return gm->statusGame == Status::Start; }, 1.0f), 0);
  EXPECT_FALSE(gm->timeSearchingText->GetNode()->Parent()->ActiveSelf() && gm->timeStart > 0);
  Frames(2);
  EXPECT_EQ(Banner(), "READY!");
  EXPECT_TRUE(BannerShown());
  Seconds(1.0f);
  EXPECT_EQ(Banner(), "START!");
  const float playing = Until([&] { return gm->statusGame == Status::Playing; }, 3.0f);
  EXPECT_NEAR(playing, 2.0f, 0.1f);
  EXPECT_FALSE(BannerShown());
  EXPECT_EQ(gm->listPlayer.size(), 2u);
  EXPECT_EQ(link->bots.size(), 1u) << "one bot for a duel";
}

// The Solo bot takes the duel's other side: side 1 beside a creator's fighter, side 0 beside
// a joiner's whose creator has gone (above the highest number it would be side 2, with no
// ground disc of either side).
TEST_F(OnlineMatchTest, Solo_TheBotTakesTheSideTheLocalFighterLeavesFree) {
  for (int mine : {0, 1}) {
    SCOPED_TRACE(mine);
    Build("Solo Mode", 2);
    me->idPlayer = mine;
    gm->maxTimeWaitingForPlayer = 0;
    ASSERT_GE(Until([&] { return !link->bots.empty(); }, 12.0f), 0) << "seed " << seed;
    EXPECT_EQ(link->bots[0].idPlayer, 1 - mine);
    Scene::DestroyEverything();
  }
}

TEST_F(OnlineMatchTest, BattleRoyale_FilledToSevenByBotsOnFreeSlotsOneEveryFewTenths) {
  Build("Battle Royale Mode", 7);
  gm->maxTimeWaitingForPlayer = 5;
  ASSERT_GE(Until([&] { return gm->statusGame == Status::Start; }, 20.0f), 0) << "seed " << seed;
  ASSERT_EQ(link->bots.size(), 6u);
  std::set<int> slots{2};  // the local player's
  for (size_t i = 0; i < link->bots.size(); ++i) {
    const auto& b = link->bots[i];
    EXPECT_GE(b.slot, 0);
    EXPECT_LT(b.slot, 8);
    EXPECT_TRUE(slots.insert(b.slot).second) << "slot " << b.slot << " was held, seed " << seed;
    if (i > 0) {
      const float gap = b.at - link->bots[i - 1].at;
      EXPECT_GE(gap, 0.6f - kFrame);
      EXPECT_LE(gap, 1.2f + 2 * kFrame);
    }
  }
  EXPECT_LE(link->bots[0].at, 8.0f + 1.2f + 4 * kFrame) << "the first bot right after the wait";
  EXPECT_EQ(Bots().size(), 6u);
  ASSERT_GE(Until([&] { return gm->statusGame == Status::Playing; }, 4.0f), 0);
  Seconds(0.6f);
  EXPECT_EQ(UiText({0, 1}), "7") << "seven alive";
}

// The master's clock counts down from 2:30 in whole seconds; a team reaching 15 ends it.
TEST_F(OnlineMatchTest, Deathmatch_ClockAndFifteenthPointEndTheMatch) {
  Build("Deathmatch Mode", 8);
  Frames(2);
  ASSERT_EQ(gm->statusGame, Status::Playing) << "Deathmatch never waits";
  ASSERT_TRUE(gm->isCreateBot);
  gm->timePlaying = 30.2f - kFrame;
  Frames(1);
  EXPECT_EQ(UiText({0, 1}), "02:00");
  EXPECT_EQ(gm->timeCountdown, 120);
  gm->scoreTeam1 = 14;
  gm->scoreTeam2 = 13;
  Frames(1);
  EXPECT_EQ(UiText({1, 2}), "14");
  EXPECT_EQ(UiText({2, 2}), "13");
  EXPECT_EQ(gm->statusGame, Status::Playing);
  gm->SetScoreTeam_RPC_MasterClient(0);  // a team-0 kill reported to the master
  Frames(1);
  EXPECT_EQ(gm->scoreTeam1, 15);
  EXPECT_EQ(UiText({1, 2}), "15");
  EXPECT_EQ(gm->statusGame, Status::End);
  Frames(1);
  EXPECT_TRUE(gm->isEndGame);
}

TEST_F(OnlineMatchTest, Deathmatch_BotsJoinTeamOneFirstEveryTwoSecondsWhileFewAreAlive) {
  Build("Deathmatch Mode", 8);
  ASSERT_GE(Until([&] { return link->bots.size() == 3; }, 10.0f), 0);
  EXPECT_EQ(link->bots[0].idPlayer, 1);
  EXPECT_EQ(link->bots[1].idPlayer, 1);
  EXPECT_EQ(link->bots[2].idPlayer, 0) << "team 1 has two, team 0 only the player";
  EXPECT_NEAR(link->bots[1].at - link->bots[0].at, 2.0f, 0.1f);
  Seconds(6.0f);
  EXPECT_EQ(link->bots.size(), 3u) << "four alive: no more bots";
  // The roster shows each team's fighters.
  Node* team0 = gm->mainUI->GetChild(1)->GetChild(1);
  EXPECT_TRUE(team0->GetChild(1)->GetChild(0)->ActiveSelf());
  EXPECT_FALSE(team0->GetChild(2)->GetChild(0)->ActiveSelf());
}

TEST_F(OnlineMatchTest, Deathmatch_EndsWhenTheClockRunsOut) {
  Build("Deathmatch Mode", 8);
  Frames(2);
  gm->timePlaying = 149.95f;
  Seconds(0.1f);
  EXPECT_EQ(gm->statusGame, Status::End);
  EXPECT_EQ(UiText({0, 1}), "00:00");
}

// Killing the bot brings a new one of the same character with the bot side's kills once
// the fallen one is removed; the fifth kill of either side ends the duel.
TEST_F(OnlineMatchTest, Solo_TheBotIsReplacedWithItsKillsAndTheFifthKillEnds) {
  Build("Solo Mode", 2);
  gm->maxTimeWaitingForPlayer = 0;
  ASSERT_GE(Until([&] { return gm->statusGame == Status::Playing; }, 12.0f), 0);
  ASSERT_EQ(Bots().size(), 1u);
  Player* bot = Bots()[0];
  const int character = bot->idCharacter;
  bot->countKilled = 3;  // the bot side has three
  Frames(2);
  EXPECT_EQ(gm->countKilledAI, 3);
  bot->isDeath = true;
  // The new bot is told apart by its handle: it may be built at the fallen one's address.
  const ObjectId fallen = bot->Id();
  const float replaced = Until(
      [&] {
        auto b = Bots();
        return b.size() == 1 && b[0]->Id() != fallen;
      },
      8.0f);
  ASSERT_GE(replaced, 0) << "seed " << seed;
  EXPECT_GE(replaced, 3.0f) << "after the fallen bot is removed";
  EXPECT_LE(replaced, 3.0f + 1.0f + 0.5f + 0.2f);
  Player* next = Bots()[0];
  EXPECT_EQ(next->idCharacter, character);
  Frames(2);
  EXPECT_EQ(next->countKilled, 3);
  EXPECT_EQ(gm->statusGame, Status::Playing);
  next->countKilled = 5;
  Seconds(1.6f);  // the duel's list of fighters is refreshed every second
  EXPECT_EQ(gm->statusGame, Status::End);
}

TEST_F(OnlineMatchTest, IO_ZoomLabelFollowsTheLocalKills) {
  Build("IO Mode", 8);
  Frames(2);
  ASSERT_EQ(gm->statusGame, Status::Playing);
  auto* camera = me->GetNode()->FindChild("Camera")->GetComponent<Camera>();
  const struct {
    int kills;
    const char* label;
    int zoom;
  } cases[] = {{1, "X2", 1}, {2, "X3", 2}, {4, "X5", 4}, {7, "X5", 4}};
  for (const auto& c : cases) {
    me->countKilled = c.kills;
    Frames(1);
    EXPECT_EQ(UiText({5, 1}), c.label) << c.kills;
    EXPECT_FLOAT_EQ(camera->orthographicSize, static_cast<float>(Player::kMiniMapSize - 5 * c.zoom));
  }
  Seconds(0.6f);
  EXPECT_EQ(UiText({1, 1}), "7");
  EXPECT_EQ(UiText({2, 1}), "1ST");
}

// IO plays at once, before the local fighter is created: that is no death.
TEST_F(OnlineMatchTest, IO_DoesNotEndBeforeTheLocalFighterExists) {
  Build("IO Mode", 8);
  Destroy(me->GetNode());
  gm->mainPlayer = nullptr;
  Frames(1);
  gm->hadMainPlayer = false;
  gm->statusGame = Status::SearchingForPlayer;
  Seconds(1.0f);
  EXPECT_EQ(gm->statusGame, Status::Playing);
}

TEST_F(OnlineMatchTest, IO_EndsWhenTheLocalFighterDiesWithItsPlace) {
  Build("IO Mode", 8);
  ASSERT_GE(Until([&] { return !Bots().empty(); }, 5.0f), 0);
  Bots()[0]->countKilled = 2;
  me->isDeath = true;
  Seconds(0.6f);
  EXPECT_EQ(gm->statusGame, Status::End);
  EXPECT_EQ(gm->position, 2) << "behind the bot with two kills";
}

TEST_F(OnlineMatchTest, BattleRoyale_ZoomEveryFortyFiveSecondsUpToFive) {
  Build("Battle Royale Mode", 7);
  gm->maxTimeWaitingForPlayer = 0;
  ASSERT_GE(Until([&] { return gm->statusGame == Status::Playing; }, 20.0f), 0);
  for (Player* b : Bots()) b->isImmortal = true;
  EXPECT_EQ(UiText({5, 1}), "X1");
  gm->timePlaying = 44.99f;
  Frames(2);
  EXPECT_EQ(UiText({5, 1}), "X2");
  for (int step = 0; step < 4; ++step) {
    gm->timePlaying = 44.99f;
    Frames(2);
  }
  EXPECT_EQ(UiText({5, 1}), "X5");
  EXPECT_EQ(gm->countZoom, 4);
  // The last one standing wins.
  for (Player* b : Bots()) b->isDeath = true;
  Seconds(0.6f);
  EXPECT_EQ(gm->statusGame, Status::End);
  EXPECT_EQ(gm->position, 1);
}

TEST_F(OnlineMatchTest, KillNotice_SideMarksTheLocalKillerAndTheBotTag) {
  Build("Deathmatch Mode", 8);
  ASSERT_GE(Until([&] { return !Bots().empty(); }, 3.0f), 0);
  Player* bot = Bots()[0];
  gm->CreateDeathNotification_RPC(bot->idPlayer, bot->namePlayer, me->ViewId());
  gm->CreateDeathNotification_RPC(0, "SOMEONE", 4242);
  Frames(1);
  Node* list = gm->listNotification.Get();
  ASSERT_EQ(list->ChildCount(), 2u);
  Node* first = list->GetChild(0);
  EXPECT_EQ(first->GetChild(3)->GetComponent<Label>()->Text(), bot->namePlayer);
  EXPECT_FALSE(first->GetChild(0)->ActiveSelf());
  EXPECT_TRUE(first->GetChild(1)->ActiveSelf()) << "team 1";
  EXPECT_FALSE(first->GetChild(2)->ActiveSelf());
  EXPECT_TRUE(first->GetChild(5)->ActiveSelf()) << "the local player made the kill";
  EXPECT_TRUE(first->GetChild(6)->ActiveSelf()) << "a bot";
  Node* second = list->GetChild(1);
  EXPECT_TRUE(second->GetChild(0)->ActiveSelf());
  EXPECT_FALSE(second->GetChild(5)->ActiveSelf());
  EXPECT_FALSE(second->GetChild(6)->ActiveSelf());
  Seconds(5.1f);
  EXPECT_EQ(list->ChildCount(), 0u) << "notices go after 5 s";
}

// Pause, then home: a loss of rating once, no result and no money afterwards.
TEST_F(OnlineMatchTest, Leaving_CountsAsALossOnce) {
  struct Case {
    const char* mode;
    int size;
    int change;
  };
  for (const Case& c : {Case{"Solo Mode", 2, -3}, Case{"Deathmatch Mode", 8, -7}, Case{"Battle Royale Mode", 7, -13},
                        Case{"IO Mode", 8, -4}}) {
    SCOPED_TRACE(c.mode);
    Build(c.mode, c.size);
    gm->maxTimeWaitingForPlayer = 0;
    const int elo = Prefs::GetInt(PrefsKeys::Elo), money = Prefs::GetInt(PrefsKeys::Money);
    ASSERT_GE(Until([&] { return gm->statusGame == Status::Playing; }, 20.0f), 0);
    gm->PanelSetting();
    gm->ButtonReturnHome();
    gm->ButtonReturnHome();
    EXPECT_EQ(Prefs::GetInt(PrefsKeys::Elo), elo + c.change);
    gm->statusGame = Status::End;
    Seconds(1.9f);
    EXPECT_EQ(Prefs::GetInt(PrefsKeys::Elo), elo + c.change);
    EXPECT_EQ(Prefs::GetInt(PrefsKeys::Money), money);
    EXPECT_TRUE(link->disconnected);
    Scene::DestroyEverything();
    Frames(1);
  }
}

TEST_F(OnlineMatchTest, Leaving_WhileSearchingCostsNothing) {
  Build("Solo Mode", 2);
  const int elo = Prefs::GetInt(PrefsKeys::Elo);
  Seconds(1.0f);
  gm->ButtonReturnHome();
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Elo), elo);
}

// A decided match pays once: the card's rating and, half a second later, its money.
TEST_F(OnlineMatchTest, Result_PaidOnceAfterTheBanner) {
  Build("IO Mode", 8);
  Frames(2);
  const int elo = Prefs::GetInt(PrefsKeys::Elo), money = Prefs::GetInt(PrefsKeys::Money);
  me->countKilled = 3;
  Frames(1);
  me->isDeath = true;
  Seconds(0.6f);
  ASSERT_EQ(gm->statusGame, Status::End);
  Seconds(3.0f);
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Elo), elo + 2);
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Money), money + 3 * 20 + 50);
  EXPECT_TRUE(link->disconnected);
  gm->ButtonReturnHome();
  Seconds(1.0f);
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Elo), elo + 2);
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Money), money + 110);
}

}  // namespace
}  // namespace arena::test
