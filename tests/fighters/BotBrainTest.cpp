// The bot brain on the real offline arena's navigation mesh: target choice, the home rules,
// reach and strike delay, skill before the normal attack, the velocity broadcast, the
// messages, and the rating that sets how sharp a bot plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/fighters/FighterTemplates.h"
#include "content/offline/OfflineArena.h"
#include "fighters/AI.h"
#include "fighters/FighterNetwork.h"
#include "fighters/FighterNetworkView.h"
#include "fighters/Player.h"
#include "match/GameManager.h"
#include "platform/anim/AnimationService.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"

namespace arena::test {
namespace {

// A network view that records what is sent and delivers calls aimed at everyone here.
class RecordingView : public Component, public FighterNetwork {
 public:
  int viewId = 2001;
  bool mine = true;
  bool master = true;
  struct Sent {
    std::string method;
    net::CallTarget target;
    net::NetArgs args;
    float at;
  };
  std::vector<Sent> sent;
  float now = 0;
  int ViewId() const override { return viewId; }
  bool IsMine() const override { return mine; }
  bool IsMasterClient() const override { return master; }
  void Call(const std::string& method, net::CallTarget target, net::NetArgs args) override {
    sent.push_back({method, target, args, now});
    if (target != net::CallTarget::All) return;
    if (Player* p = GetComponent<Player>()) p->ReceiveCall(method, args);
    if (AI* brain = GetComponent<AI>()) brain->ReceiveCall(method, args);
  }
  void NetworkDestroy() override { Destroy(GetNode()); }
  int Count(const std::string& method) const {
    int n = 0;
    for (const Sent& s : sent) n += s.method == method;
    return n;
  }
  // Time of the first "SetBoolAnimator" that raised `parameter`; -1 if none.
  float Raised(const std::string& parameter) const {
    for (const Sent& s : sent)
      if (s.method == "SetBoolAnimator" && std::get<std::string>(s.args[1]) == parameter && std::get<bool>(s.args[2]))
        return s.at;
    return -1;
  }
};

// A match controller that stays in Playing: the rules of the modes stay out of these tests.
class PlayingOnly : public GameManager {
 protected:
  void UpdateOnline() override {}
};

class BotBrainTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    engine.AddService(&physics);
    engine.AddService(&navigation);
    engine.AddService(&animation);
    Prefs::DeleteAll();
    SaveData::SeedMainMenu();
    Prefs::SetInt(PrefsKeys::Elo, 1300);  // the middle of the range: the plain rules
    Prefs::SetString(PrefsKeys::TypeGame, "Battle Royale Mode");
    Input::Reset();
    // A fixed seed, so that every run plays the same; --gtest_random_seed=N tries another.
    seed = static_cast<uint64_t>(GTEST_FLAG_GET(random_seed) != 0 ? GTEST_FLAG_GET(random_seed) : 1) + 11;
    Random::SetSeed(seed);
    FighterTemplates::Register();
    arena = OfflineArena::BuildArena();
    // Only the floor, walls and rocks: the objective groups and props stay out.
    for (int i : {0, 1, 2, 6, 7}) arena->GetChild(i)->SetActive(false);
    ASSERT_TRUE(navigation.BuildNavMesh()) << navigation.LastError();
    gm = Node::Create("GameManager")->AddComponent<PlayingOnly>();
    gm->statusNetwork = GameManager::StatusNetwork::Online;
    gm->statusGame = GameManager::StatusGame::Playing;
  }
  void TearDown() override {
    Scene::DestroyEverything();
    Input::Reset();
    Prefs::DeleteAll();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      for (const Ref<RecordingView>& v : views)
        if (RecordingView* view = v.Get()) view->now = now;
      engine.RunFrame(kFrame);
      now += kFrame;
    }
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

  // The recording view stands in for the template's own link to the network.
  static void StandIn(Node* n) {
    if (auto* link = n->GetComponent<FighterNetworkView>()) link->SetEnabled(false);
  }
  // A bot of side idPlayer, owned by this (master) client.
  AI* Bot(glm::vec3 at, int idPlayer = 1, int character = 3) {
    Node* n = Scene::Instantiate(FighterTemplates::AITemplate(character), at, glm::quat(1, 0, 0, 0));
    n->GetComponent<Player>()->idPlayer = idPlayer;
    StandIn(n);
    auto* view = n->AddComponent<RecordingView>();
    view->viewId = 2001 + static_cast<int>(views.size());
    views.emplace_back(view);
    return n->GetComponent<AI>();
  }
  // Another participant's fighter as this client sees it: a copy that stands where put.
  Player* Other(glm::vec3 at, int idPlayer = 0, int character = 0) {
    Node* n = Scene::Instantiate(FighterTemplates::PlayerTemplate(character), at, glm::quat(1, 0, 0, 0));
    Player* p = n->GetComponent<Player>();
    p->idPlayer = idPlayer;
    StandIn(n);
    auto* view = n->AddComponent<RecordingView>();
    view->viewId = 3001 + static_cast<int>(views.size());
    view->mine = false;
    views.emplace_back(view);
    return p;
  }
  static RecordingView* ViewOf(Component* c) { return c->GetComponent<RecordingView>(); }
  static void MoveHome(AI* bot, glm::vec3 home) {
    bot->ReceiveCall("SyncFirstPosition", {ViewOf(bot)->viewId, home.x, home.y, home.z});
  }
  static glm::vec3 Destination(AI* bot) { return bot->agent->Destination(); }
  static float Flat(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

  PhysicsWorld physics;
  NavigationWorld navigation;
  AnimationService animation;
  Engine engine;
  Node* arena = nullptr;
  GameManager* gm = nullptr;
  std::vector<Ref<RecordingView>> views;
  uint64_t seed = 0;
  float now = 0;
};

TEST(BotSkill, RatingMapsToSkillAndThePlainRulesSitInTheMiddle) {
  struct Case {
    int elo;
    float skill;
  };
  for (const Case& c : {Case{600, 0}, Case{1000, 0}, Case{1300, 0.5f}, Case{1600, 1}, Case{2400, 1}})
    EXPECT_FLOAT_EQ(AI::SkillForRating(c.elo), c.skill) << c.elo;
  EXPECT_FLOAT_EQ(AI::StrikeDelayScale(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(AI::RunSpeedScale(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(AI::SkillChance(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(AI::ShieldChance(0.5f), 1.0f);
  // A new player's bots wait twice as long, run slower and keep skill and shield unused at times.
  EXPECT_FLOAT_EQ(AI::StrikeDelayScale(0.0f), 2.0f);
  EXPECT_LT(AI::RunSpeedScale(0.0f), 1.0f);
  EXPECT_LT(AI::SkillChance(0.0f), 1.0f);
  EXPECT_LT(AI::ShieldChance(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(AI::StrikeDelayScale(1.0f), 0.5f);
}

// Three fighters of the other side and one of its own: the first refresh takes the farthest
// qualifying fighter, the next the nearest; the dead and its own side never qualify.
TEST_F(BotBrainTest, Target_FirstTheFarthestThenTheNearestOfAnotherSideAlive) {
  AI* bot = Bot({0, 0, 10});
  Player* near = Other({0, 0, 28});     // 18 away
  Player* far = Other({-20, 0, 28});    // about 27 away
  Other({4, 0, 10}, 1);                 // its own side, 4 away
  Player* dead = Other({0, 0, 14}, 2);  // 4 away, dead
  Frames(2);
  dead->isDeath = true;
  Seconds(0.55f);
  ASSERT_TRUE(bot->target) << "seed " << seed;
  EXPECT_EQ(bot->target.Get(), far->GetNode());
  Seconds(0.5f);
  EXPECT_EQ(bot->target.Get(), near->GetNode());
}

TEST_F(BotBrainTest, Target_NoneAmongItsOwnSideAndTheBotWalksHome) {
  AI* bot = Bot({10, 0, 20});
  Other({14, 0, 20}, 1);
  Other({0, 0, 20}, 1);
  Frames(2);
  MoveHome(bot, {-10, 0, 20});
  Seconds(3.0f);
  EXPECT_FALSE(bot->target);
  EXPECT_LT(Flat(Destination(bot), {-10, 0, 20}), 0.5f);
  Seconds(3.0f);
  EXPECT_LT(Flat(bot->GetNode()->Position(), {-10, 0, 20}), 2.0f) << "it walked home";
}

// The home rules of the Passive phase and the chase of the Proactive phase, each from a bot
// that already holds its target: where the next refresh sends it.
TEST_F(BotBrainTest, Home_PassiveDistanceTableAndProactiveChase) {
  struct Case {
    const char* what;
    AI::Type phase;
    glm::vec3 home;  // the bot stands at (0, 0, 20)
    glm::vec3 fighter;
    bool toTarget;
    bool inReach;
  };
  const Case cases[] = {
      {"target 30 away, home 10 away: home", AI::Type::Passive, {-10, 0, 20}, {30, 0, 20}, false, false},
      {"target 20 away, home 10 away: the target", AI::Type::Passive, {-10, 0, 20}, {20, 0, 20}, true, false},
      {"home 40 away (outer ring): home", AI::Type::Passive, {0, 0, -20}, {20, 0, 20}, false, false},
      {"home 52 away (leash), target in reach: home", AI::Type::Passive, {-30, 0, -22}, {10, 0, 20}, false, false},
      {"home 40 away, target in reach: home, then it holds to strike",
       AI::Type::Passive,
       {0, 0, -20},
       {12, 0, 20},
       false,
       true},
      {"target 12 away, home where it stands: it holds to strike",
       AI::Type::Passive,
       {0, 0, 20},
       {12, 0, 20},
       false,
       true},
      {"Proactive, home 40 away: the target", AI::Type::Proactive, {0, 0, -20}, {30, 0, 20}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AI* bot = Bot({0, 0, 20});
    Player* fighter = Other(c.fighter);
    Frames(2);
    MoveHome(bot, c.home);
    bot->type = c.phase;
    bot->target = fighter->GetNode();
    bot->timeHandle1 = AI::kUpdatePeriod - 0.001f;
    bot->timeDelayAttack = 5;  // holds in reach for this look
    Frames(1);
    EXPECT_EQ(bot->isMustStop, c.inReach) << "seed " << seed;
    if (!c.inReach) {
      const glm::vec3 expected = c.toTarget ? c.fighter : c.home;
      EXPECT_LT(Flat(Destination(bot), expected), 0.5f)
          << "went to " << Destination(bot).x << "," << Destination(bot).z << " seed " << seed;
    }
    Destroy(bot->GetNode());
    Destroy(fighter->GetNode());
    views.clear();
    Frames(1);
  }
}

// A Passive bot turns Proactive after 20 s outside the duel and team modes, chases for 8 s and
// then takes the place it reached as its new home, telling every client.
TEST_F(BotBrainTest, Phases_PassiveTwentySecondsProactiveEightThenANewHome) {
  AI* bot = Bot({-30, 0, 30});
  Other({30, 0, 30});  // 60 away: never chased while Passive
  Frames(1);
  Seconds(19.9f);
  EXPECT_EQ(bot->type, AI::Type::Passive);
  Seconds(0.2f);
  ASSERT_EQ(bot->type, AI::Type::Proactive);
  const float proactive = now;
  float passive = -1;
  for (int i = 0; i < 60 * 14 && passive < 0; ++i) {
    Frames(1);
    if (bot->type == AI::Type::Passive) passive = now;
  }
  ASSERT_GE(passive, 0);
  // The phase clock stands still while a swing runs, so swings at the target add to the 8 s.
  EXPECT_GE(passive - proactive, 8.0f - 0.1f);
  ASSERT_EQ(ViewOf(bot)->Count("SyncFirstPosition"), 1);
  EXPECT_LT(Flat(bot->firstPosition, bot->GetNode()->Position()), 0.5f);
  EXPECT_GT(Flat(bot->firstPosition, {-30, 0, 30}), 20.0f) << "it chased for 8 s";
}

// In Solo a bot in reach strikes within 0.3 s, the skill first when it is charged; with the
// shield charged too it raises it at the same moment.
TEST_F(BotBrainTest, Strike_SoloWithinThreeTenthsSkillFirstShieldWithIt) {
  Prefs::SetString(PrefsKeys::TypeGame, "Solo Mode");
  AI* bot = Bot({0, 0, 10}, 1);
  Player* victim = Other({0, 0, 30}, 0);  // 20 away: chased, not in reach
  Frames(1);
  float reached = -1;
  for (int i = 0; i < 60 * 6 && ViewOf(bot)->Raised("Attack2") < 0; ++i) {
    Frames(1);
    // A delay shorter than a frame strikes in the frame the bot comes into reach.
    if (reached < 0 && (bot->isMustStop || ViewOf(bot)->Raised("Attack2") >= 0)) reached = now;
  }
  const float skill = ViewOf(bot)->Raised("Attack2");
  ASSERT_GE(reached, 0) << "seed " << seed;
  ASSERT_GE(skill, 0) << "the skill was used, seed " << seed;
  EXPECT_LE(skill - reached, 0.3f + 3 * kFrame) << "seed " << seed;
  EXPECT_LT(ViewOf(bot)->Raised("Attack"), 0) << "the skill comes before the normal attack";
  EXPECT_EQ(ViewOf(bot)->Count("Defense"), 0) << "the shield charges for 18 s";

  // 19 s later, with nobody around, both are charged again: skill and shield together.
  Destroy(victim->GetNode());
  Seconds(19.0f);
  ASSERT_TRUE(bot->player->isDefense);
  ASSERT_TRUE(bot->player->isAttackWindReady);
  ViewOf(bot)->sent.clear();
  const glm::vec3 at = bot->GetNode()->Position();
  const glm::vec3 inward = glm::normalize(glm::vec3(-at.x, 0, -at.z));
  Other(at + inward * 10.0f, 0);
  for (int i = 0; i < 60 * 3 && ViewOf(bot)->Raised("Attack2") < 0; ++i) Frames(1);
  const float second = ViewOf(bot)->Raised("Attack2");
  ASSERT_GE(second, 0) << "seed " << seed;
  ASSERT_EQ(ViewOf(bot)->Count("Defense"), 1) << "seed " << seed;
  for (const auto& s : ViewOf(bot)->sent) {
    if (s.method == "Defense") {
      EXPECT_NEAR(s.at, second, 2 * kFrame);
    }
  }
}

TEST_F(BotBrainTest, Strike_DelayDrawnPerMode) {
  AI* bot = Bot({0, 0, 10});
  Frames(1);
  float longest = 0;
  for (int i = 0; i < 400; ++i) longest = std::max(longest, bot->DrawStrikeDelay());
  EXPECT_LE(longest, 3.0f);
  EXPECT_GT(longest, 2.0f) << "Battle Royale may wait up to 3 s, seed " << seed;
  Prefs::SetString(PrefsKeys::TypeGame, "Deathmatch Mode");
  longest = 0;
  for (int i = 0; i < 400; ++i) longest = std::max(longest, bot->DrawStrikeDelay());
  EXPECT_LE(longest, 0.3f);
  bot->skill = 0;  // a new player's bots wait twice as long
  for (int i = 0; i < 400; ++i) longest = std::max(longest, bot->DrawStrikeDelay());
  EXPECT_GT(longest, 0.4f);
  EXPECT_LE(longest, 0.6f);
}

// The brain kills: a bot left to itself finds a fighter standing in the open and strikes it.
TEST_F(BotBrainTest, Strike_KillsAFighterStandingInTheOpen) {
  Prefs::SetString(PrefsKeys::TypeGame, "Solo Mode");
  AI* bot = Bot({-20, 0, 20}, 1);
  Player* victim = Other({10, 0, 25}, 0);
  victim->GetComponent<RecordingView>()->mine = true;  // its owner here decides its hits
  Frames(1);
  for (int i = 0; i < 60 * 20 && !victim->isDeath; ++i) Frames(1);
  EXPECT_TRUE(victim->isDeath) << "seed " << seed;
  EXPECT_EQ(ViewOf(bot)->Count("SetCountKilled"), 1);
}

// The master broadcasts the agent's velocity whenever it changes; the other clients take it.
TEST_F(BotBrainTest, Velocity_BroadcastByTheMasterOnlyAndTakenByCopies) {
  AI* bot = Bot({-20, 0, 20});
  Other({4, 0, 20});
  bool moved = false;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    moved = moved || bot->isMove;
  }
  const RecordingView* view = ViewOf(bot);
  ASSERT_GT(view->Count("SyncPhysic"), 0);
  EXPECT_LE(view->Count("SyncPhysic"), 2 * 10 + 2) << "ten a second at most, and the stops";
  for (const auto& s : view->sent)
    if (s.method == "SyncPhysic") {
      EXPECT_EQ(s.target, net::CallTarget::Others);
      EXPECT_EQ(s.args.size(), 5u);
    }
  EXPECT_TRUE(moved) << "it ran faster than 5 a second";

  // A copy on a client that is not the master: no brain, only the messages.
  AI* copy = Bot({20, 0, 20});
  ViewOf(copy)->master = false;
  ViewOf(copy)->mine = false;
  Frames(1);
  const glm::vec3 before = Destination(copy);
  Seconds(1.0f);
  EXPECT_EQ(ViewOf(copy)->Count("SyncPhysic"), 0);
  EXPECT_EQ(Destination(copy), before);
  const int id = ViewOf(copy)->viewId;
  copy->ReceiveCall("SyncPhysic", {id + 1, 3.0f, 0.0f, 4.0f, 90.0f});  // another view's
  EXPECT_NE(copy->agent->angularSpeed, 90.0f);
  copy->ReceiveCall("SyncPhysic", {id, 3.0f, 0.0f, 4.0f});  // too short
  EXPECT_NE(copy->agent->angularSpeed, 90.0f);
  copy->ReceiveCall("SyncPhysic", {id, 3.0f, 0.0f, 4.0f, 90.0f});
  EXPECT_FLOAT_EQ(copy->agent->angularSpeed, 90.0f);
  EXPECT_NEAR(glm::length(copy->agent->Velocity()), 5.0f, 0.01f);
  copy->ReceiveCall("SyncFirstPosition", {id, 1.0f, 0.0f, 2.0f});
  EXPECT_EQ(copy->firstPosition, glm::vec3(1, 0, 2));
  copy->ReceiveCall("SyncAnimationBool", {id, std::string("IsMove"), true});
  EXPECT_TRUE(copy->animator->GetBool("IsMove"));
}

TEST_F(BotBrainTest, Idle_OutsidePlayingAndWhileDead) {
  AI* bot = Bot({-20, 0, 20});
  Other({4, 0, 20});
  gm->statusGame = GameManager::StatusGame::Start;
  Seconds(1.0f);
  EXPECT_FALSE(bot->target);
  EXPECT_EQ(ViewOf(bot)->Count("SyncPhysic"), 0);
  gm->statusGame = GameManager::StatusGame::Playing;
  bool moved = false;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    moved = moved || bot->isMove;
  }
  ASSERT_TRUE(moved);
  bot->player->isDeath = true;
  Seconds(0.5f);
  EXPECT_LT(glm::length(bot->agent->Velocity()), 0.5f) << "a dead bot stands";
}

}  // namespace
}  // namespace arena::test
