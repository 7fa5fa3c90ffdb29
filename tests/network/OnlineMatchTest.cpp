// Whole game clients meet in the real "Gameplay" scene against the in-memory room server,
// stepped in turn: matchmaking, the master's arena, participant numbers and records, the
// fighters' identity exchange, kills, revival, and remote copies following their owners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "fighters/Player.h"
#include "fighters/Weapon.h"
#include "match/GameManager.h"
#include "network/InformationPlayer.h"
#include "network/NetworkManager.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"
#include "tests/network/FollowRun.h"
#include "tests/support/GameClients.h"

namespace arena::test {
namespace {

struct Seen {
  int id = 0;
  std::string name;
  bool mine = false;
  bool dead = false;
  int kills = 0;
  int levels[3] = {};
  glm::vec3 position{0.0f};
};

class OnlineMatch : public ::testing::Test {
 protected:
  explicit OnlineMatch(GameClients::Options options = {}) : game(options) {}

  // A client that stores its choices the way the menu does and opens the online scene.
  GameClient& Enter(const std::string& name, const std::string& mode, int character = 0, int weaponUpgrade = 0) {
    GameClient& c = game.Add(name);
    c.MakeCurrent();
    SaveData::SeedMainMenu();
    Prefs::SetString(PrefsKeys::TypeGame, mode);
    Prefs::SetString(PrefsKeys::NamePlayer, name);
    Prefs::SetInt(PrefsKeys::CurrentCharacter, character);
    Prefs::SetInt(PrefsKeys::CharacterLevelWeapon(character), weaponUpgrade);
    c.LoadScene("Gameplay");
    return c;
  }
  void Seconds(float s) { game.Step(static_cast<int>(s / game.FrameTime() + 0.5f)); }

  // Every fighter client c sees, as plain values.
  static std::vector<Seen> Fighters(GameClient& c) {
    return c.With([] {
      std::vector<Seen> out;
      for (Player* p : FindAll<Player>()) {
        Seen s;
        s.id = p->idPlayer;
        s.name = p->namePlayer;
        s.mine = p->isMainPlayer;
        s.dead = p->isDeath;
        s.kills = p->countKilled;
        s.levels[0] = p->curLevelWeapon;
        s.levels[1] = p->curLevelJump;
        s.levels[2] = p->curLevelSpeed;
        s.position = p->GetNode()->Position();
        out.push_back(s);
      }
      return out;
    });
  }
  static std::optional<Seen> Named(GameClient& c, const std::string& name) {
    for (const Seen& s : Fighters(c))
      if (s.name == name) return s;
    return std::nullopt;
  }
  static Player* Main(GameClient& c) {
    return c.With(
        []() -> Player* { return GameManager::Instance ? GameManager::Instance->mainPlayer.Get() : nullptr; });
  }
  // On c, the copy of the fighter called name.
  static Player* Copy(GameClient& c, const std::string& name) {
    return c.With([&]() -> Player* {
      for (Player* p : FindAll<Player>())
        if (p->namePlayer == name) return p;
      return nullptr;
    });
  }
  // The owner of `victim` resolves a strike of killer's weapon (as its copy on victim's client).
  static void Strike(GameClient& victimClient, const std::string& killer) {
    Player* hitter = Copy(victimClient, killer);
    Player* victim = Main(victimClient);
    ASSERT_TRUE(hitter && victim);
    victimClient.With([&] {
      victim->isImmortal = false;  // past the spawn protection
      ASSERT_TRUE(hitter->weapon);
      victim->ResolveHit(*hitter->weapon->GetNode(), nullptr);
    });
  }
  // The master stops filling the room with bots (IO and Deathmatch fill it while playing).
  static void NoBots(GameClient& master) {
    master.With([] { GameManager::Instance->isCreateBot = false; });
  }
  static std::vector<Seen> Humans(GameClient& c) {
    std::vector<Seen> out;
    for (const Seen& s : Fighters(c))
      if (s.name.rfind("PLAYER#", 0) != 0) out.push_back(s);
    return out;
  }
  static void SetPlaying(GameClient& c) {
    c.With([] { GameManager::Instance->statusGame = GameManager::StatusGame::Playing; });
  }

  // The duel board: each side's own avatar slot shows its character's picture and name, the
  // other slot the opponent's. Ann plays
  // character 0 on a, Bob character 5 on b.
  static void ExpectDuelBoard(GameClient& a, GameClient& b) {
    struct Board {
      uint32_t picture[2];
      std::string name[2];
      std::vector<int> pictures;
    };
    auto board = [](GameClient& c) {
      return c.With([] {
        Board out;
        GameManager* gm = GameManager::Instance;
        out.pictures = gm->listAvatarTexture;
        for (int i = 0; i < 2; ++i) {
          Node* slot = gm->mainUI->GetChild(4 + i);
          out.picture[i] = slot->GetComponent<Image>()->Texture();
          out.name[i] = slot->GetChild(0)->GetChild(0)->GetComponent<Label>()->Text();
        }
        return out;
      });
    };
    for (auto [viewer, own, ownCharacter, other, otherCharacter] :
         {std::tuple{&a, "Ann", 0, "Bob", 5}, std::tuple{&b, "Bob", 5, "Ann", 0}}) {
      const Board seen = board(*viewer);
      ASSERT_EQ(seen.pictures.size(), 12u) << "a picture per character";
      EXPECT_NE(seen.pictures[0], 0);
      EXPECT_NE(seen.pictures[0], seen.pictures[5]);
      EXPECT_EQ(seen.picture[0], static_cast<uint32_t>(seen.pictures[ownCharacter])) << viewer->Nickname();
      EXPECT_EQ(seen.picture[1], static_cast<uint32_t>(seen.pictures[otherCharacter])) << viewer->Nickname();
      EXPECT_EQ(seen.name[0], own);
      EXPECT_EQ(seen.name[1], other) << viewer->Nickname();
    }
  }

  GameClients game;
};

TEST_F(OnlineMatch, SoloClientsMeetOnTheMastersArenaAndLearnEachOthersIdentity) {
  GameClient& a = Enter("Ann", "Solo Mode", 0, 3);
  Seconds(1.0f);
  GameClient& b = Enter("Bob", "Solo Mode", 5);
  Seconds(3.0f);

  for (GameClient* c : {&a, &b}) {
    EXPECT_TRUE(c->Client().InRoom()) << c->Nickname();
    // In a room the match has begun (two players fill a Solo room: the countdown starts).
    EXPECT_GE(c->With([] { return GameManager::Instance->statusGame; }), GameManager::StatusGame::SearchingForPlayer);
    EXPECT_EQ(c->With([] { return NetworkManager::Instance->countPlayer; }), 2) << c->Nickname();
    EXPECT_EQ(c->With([] { return Prefs::GetString(PrefsKeys::ModeGame2); }), "QuorvantisTypeGameSolo ModeSizeRoom2");
  }
  EXPECT_EQ(a.Client().CurrentRoom()->name, b.Client().CurrentRoom()->name);
  EXPECT_TRUE(a.Client().IsMasterClient());

  // The joiner shows exactly the arena the master chose.
  const int chosen = a.With([] { return NetworkManager::Instance->idMap; });
  for (GameClient* c : {&a, &b}) {
    c->With([&] {
      NetworkManager* nm = NetworkManager::Instance;
      ASSERT_EQ(nm->listSoloSpawn.size(), 2u);
      EXPECT_EQ(nm->idMap, chosen);
      for (size_t i = 0; i < nm->listSoloSpawn.size(); ++i)
        EXPECT_EQ(nm->listSoloSpawn[i]->ActiveSelf(), static_cast<int>(i) == chosen) << c->Nickname() << " arena " << i;
    });
  }

  // Each sees the other's fighter with its name, side and levels, standing on its duel point.
  const Seen annAtHome = *Named(a, "Ann"), bobAtHome = *Named(b, "Bob");
  EXPECT_EQ(annAtHome.id, 0);
  EXPECT_EQ(bobAtHome.id, 1);
  for (auto [viewer, owner, home] : {std::tuple{&a, &bobAtHome, "Bob"}, std::tuple{&b, &annAtHome, "Ann"}}) {
    ASSERT_EQ(Fighters(*viewer).size(), 2u) << viewer->Nickname();
    std::optional<Seen> copy = Named(*viewer, home);
    ASSERT_TRUE(copy) << viewer->Nickname() << " sees " << home;
    EXPECT_FALSE(copy->mine);
    EXPECT_EQ(copy->id, owner->id);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(copy->levels[k], owner->levels[k]) << home << " level " << k;
    EXPECT_LT(glm::distance(copy->position, owner->position), 0.3f);
  }
  EXPECT_NE(annAtHome.levels[0], bobAtHome.levels[0]);  // Ann's upgrade shows on Bob's screen

  ExpectDuelBoard(a, b);
}

// The name under the opponent's picture follows the name its owner sends, whenever it
// arrives; a long one is set smaller to stay on its plate, never cut.
TEST_F(OnlineMatch, SoloTheOpponentsBoardNameFollowsItsOwnersNameAndFitsItsPlate) {
  GameClient& a = Enter("Ann", "Solo Mode", 0);
  Seconds(1.0f);
  GameClient& b = Enter("Bob", "Solo Mode", 5);
  Seconds(3.0f);
  struct Plate {
    std::string text;
    float size = 0, wide = 0, room = 0;
  };
  auto opponentPlate = [](GameClient& c) {
    return c.With([] {
      Label* l = GameManager::Instance->mainUI->GetChild(5)->GetChild(0)->GetChild(0)->GetComponent<Label>();
      return Plate{l->Text(), l->FontSize(), l->PreferredSize().x, l->Rect().width};
    });
  };
  const Plate before = opponentPlate(a);
  EXPECT_EQ(before.text, "Bob");
  for (const std::string& name : {std::string("PLAYER#37945"), std::string("Bo")}) {
    SCOPED_TRACE(name);
    Player* bob = Main(b);
    ASSERT_TRUE(bob);
    b.With([&] {
      bob->namePlayer = name;
      bob->SyncInformationPlayer_RPC(bob->idPlayer, name, bob->positionSpawn, bob->rotationSpawn, bob->curLevelWeapon,
                                     bob->curLevelJump, bob->curLevelSpeed);
    });
    Seconds(0.5f);
    const Plate seen = opponentPlate(a);
    EXPECT_EQ(seen.text, name) << "the whole name, as it arrived";
    EXPECT_LE(seen.wide, seen.room - 2 * 12.0f + 0.5f) << "inside the plate";
    if (name.size() > 8)
      EXPECT_LT(seen.size, before.size) << "set smaller";
    else
      EXPECT_EQ(seen.size, before.size) << "a short name keeps the plate's size";
  }
}

TEST_F(OnlineMatch, ALateJoinerLearnsEveryFighterAndRecordAlreadyPresent) {
  GameClient& a = Enter("Ann", "IO Mode");
  Seconds(0.5f);
  NoBots(a);
  GameClient& b = Enter("Bob", "IO Mode", 2);
  Seconds(3.0f);
  GameClient& c = Enter("Cid", "IO Mode", 4);
  Seconds(3.0f);

  // Numbers come from the master: its creator keeps -1, the joiners 0 and 1.
  EXPECT_EQ(Named(a, "Ann")->id, -1);
  EXPECT_EQ(Named(b, "Bob")->id, 0);
  EXPECT_EQ(Named(c, "Cid")->id, 1);
  for (const char* name : {"Ann", "Bob"}) {
    std::optional<Seen> seen = Named(c, name);
    ASSERT_TRUE(seen) << "Cid sees " << name;
    EXPECT_EQ(seen->id, Named(a, name)->id);
  }
  for (GameClient* viewer : {&a, &b, &c}) {
    EXPECT_EQ(Humans(*viewer).size(), 3u) << viewer->Nickname();
    std::vector<std::pair<int, std::string>> records = viewer->With([] {
      std::vector<std::pair<int, std::string>> out;
      for (InformationPlayer* r : FindAll<InformationPlayer>())
        if (r->namePlayer.rfind("PLAYER#", 0) != 0) out.emplace_back(r->idPlayer, r->namePlayer);
      std::sort(out.begin(), out.end());
      return out;
    });
    EXPECT_EQ(records, (std::vector<std::pair<int, std::string>>{{-1, "Ann"}, {0, "Bob"}, {1, "Cid"}}))
        << viewer->Nickname();
  }
}

TEST_F(OnlineMatch, DeathmatchAndIOClientsOfTheSameSizeNeverMeet) {
  GameClient& a = Enter("Ann", "Deathmatch Mode");
  Seconds(0.5f);
  GameClient& b = Enter("Bob", "IO Mode");
  Seconds(3.0f);  // (each master fills its own room with bots meanwhile)
  ASSERT_TRUE(a.Client().InRoom() && b.Client().InRoom());
  EXPECT_NE(a.Client().CurrentRoom()->name, b.Client().CurrentRoom()->name);
  EXPECT_TRUE(a.Client().IsMasterClient());
  EXPECT_TRUE(b.Client().IsMasterClient());
  EXPECT_EQ(Humans(a).size(), 1u);
  EXPECT_EQ(Humans(b).size(), 1u);
  EXPECT_EQ(a.With([] { return Prefs::GetInt(PrefsKeys::SizeRoom); }), 8);
  EXPECT_EQ(b.With([] { return Prefs::GetInt(PrefsKeys::SizeRoom); }), 8);
}

// Bob and Cid fall to Ann's sword in the same frame, each decided on its own client: every
// client marks both dead once and counts two kills for Ann, not more.
TEST_F(OnlineMatch, KillsReachEveryClientAndCountOnceEachForTheKiller) {
  GameClient& a = Enter("Ann", "IO Mode");
  Seconds(0.5f);
  NoBots(a);
  GameClient& b = Enter("Bob", "IO Mode");
  Seconds(1.0f);  // each joiner's number arrives before the next one asks
  GameClient& c = Enter("Cid", "IO Mode");
  Seconds(3.0f);
  ASSERT_EQ(Fighters(a).size(), 3u);
  Strike(b, "Ann");
  Strike(c, "Ann");
  Seconds(1.0f);
  for (GameClient* viewer : {&a, &b, &c}) {
    EXPECT_EQ(Named(*viewer, "Ann")->kills, 2) << viewer->Nickname();
    EXPECT_FALSE(Named(*viewer, "Ann")->dead) << viewer->Nickname();
    EXPECT_TRUE(Named(*viewer, "Bob")->dead) << viewer->Nickname();
    EXPECT_TRUE(Named(*viewer, "Cid")->dead) << viewer->Nickname();
  }
}

class Revival : public OnlineMatch, public ::testing::WithParamInterface<const char*> {};

TEST_P(Revival, TheVictimStandsAgainAtItsSpawnTwoSecondsAfterDeath) {
  GameClient& a = Enter("Ann", GetParam());
  Seconds(0.2f);
  NoBots(a);
  Seconds(1.3f);  // the joiner counts the fighters present
  GameClient& b = Enter("Bob", GetParam());
  Seconds(3.0f);
  ASSERT_EQ(Fighters(a).size(), 2u);
  ASSERT_NE(Named(a, "Ann")->id, Named(a, "Bob")->id) << "opposite sides";
  Strike(b, "Ann");
  Seconds(1.5f);
  EXPECT_TRUE(Named(a, "Bob")->dead);
  EXPECT_TRUE(Named(b, "Bob")->dead);
  Seconds(1.0f);
  for (GameClient* viewer : {&a, &b}) {
    EXPECT_FALSE(Named(*viewer, "Bob")->dead) << viewer->Nickname();
    EXPECT_EQ(Named(*viewer, "Ann")->kills, 1) << viewer->Nickname();
  }
  Player* bob = Main(b);
  b.With([&] {
    EXPECT_TRUE(bob->isImmortal);  // spawn protection again
    EXPECT_LT(glm::distance(bob->GetNode()->Position() * glm::vec3(1, 0, 1), bob->positionSpawn * glm::vec3(1, 0, 1)),
              0.5f);
  });
}

INSTANTIATE_TEST_SUITE_P(SoloAndDeathmatch, Revival, ::testing::Values("Solo Mode", "Deathmatch Mode"));

// A player whose connection drops mid-match: the others see its fighter stand still, its
// client shows RECONNECTING..., and back within the hold (5 s) it is the same fighter with
// its kills and side, moving again for everyone; at 25 s the room has given the place up
// (its fighter left everyone's arena at 20 s) and the player sees NO CONNECTION.
class Dropped : public OnlineMatch {
 protected:
  void SetUp() override {
    a = &Enter("Ann", "Deathmatch Mode");
    Seconds(0.2f);
    NoBots(*a);
    Seconds(1.3f);  // the joiner counts the fighters present
    b = &Enter("Bob", "Deathmatch Mode");
    Seconds(3.0f);
    ASSERT_EQ(Fighters(*a).size(), 2u);
    ASSERT_EQ(Fighters(*b).size(), 2u);
    Strike(*a, "Bob");  // Bob's kill of Ann, decided on Ann's client
    Seconds(1.0f);
    ASSERT_EQ(Named(*b, "Bob")->kills, 1);
    ann = Main(*a);
    bob = Main(*b);
    bobOnAnn = Copy(*a, "Bob");
    side = Named(*a, "Ann")->id;
    ASSERT_NE(side, Named(*a, "Bob")->id) << "opposite sides";
  }
  static bool NoticeShown(GameClient& c) {
    return c.With([] {
      Node* n = Scene::Find("ConnectionCanvas/Reconnecting");
      return n && n->ActiveInHierarchy();
    });
  }
  static bool LostPanelShown(GameClient& c) {
    return c.With([] {
      Node* n = Scene::Find("ConnectionCanvas/ConnectionLost");
      return n && n->ActiveInHierarchy();
    });
  }
  // Bob's fighter moves 4 m on Bob's client (its owner).
  void MoveBob() {
    b->With([&] { bob->GetNode()->SetPosition(bob->GetNode()->Position() + glm::vec3(4, 0, 0)); });
  }

  GameClient* a = nullptr;
  GameClient* b = nullptr;
  Player* ann = nullptr;
  Player* bob = nullptr;
  Player* bobOnAnn = nullptr;
  int side = 0;
};

TEST_F(Dropped, BackWithinTheHoldAsTheSameFighterWithItsKillsAndSide) {
  ASSERT_TRUE(game.Network().Cut(b->Client().Transport(), 5000, 2000));
  Seconds(1.0f);
  const glm::vec3 frozen = Named(*a, "Bob")->position;
  MoveBob();
  Seconds(3.5f);  // 4.5 s after the drop: Bob's client has not noticed yet
  EXPECT_LT(glm::distance(Named(*a, "Bob")->position, frozen), 0.05f) << "Ann sees Bob stand still";
  ASSERT_TRUE(game.Until([&] { return b->Client().Reconnecting(); }, 60));  // at 5 s
  game.Step(1);
  EXPECT_TRUE(NoticeShown(*b));
  ASSERT_TRUE(game.Until([&] { return b->Client().State() == net::NetClient::ClientState::Joined; }, 120));
  Seconds(1.0f);
  EXPECT_FALSE(NoticeShown(*b));
  EXPECT_FALSE(LostPanelShown(*b));
  EXPECT_EQ(Main(*b), bob) << "the same fighter";
  for (GameClient* viewer : {a, b}) {
    ASSERT_EQ(Fighters(*viewer).size(), 2u) << viewer->Nickname();
    EXPECT_EQ(Named(*viewer, "Bob")->kills, 1) << viewer->Nickname();
    EXPECT_NE(Named(*viewer, "Bob")->id, side) << viewer->Nickname();
    EXPECT_EQ(Named(*viewer, "Ann")->id, side) << viewer->Nickname();
  }
  EXPECT_EQ(Copy(*a, "Bob"), bobOnAnn) << "Ann keeps the copy she had";
  EXPECT_LT(glm::distance(Named(*a, "Bob")->position, Named(*b, "Bob")->position), 0.3f) << "and it moves again";
  // Play goes on: Bob's next kill counts on both.
  Strike(*a, "Bob");
  Seconds(1.0f);
  EXPECT_EQ(Named(*a, "Bob")->kills, 2);
  EXPECT_EQ(Named(*b, "Bob")->kills, 2);
}

TEST_F(Dropped, BackAfterTwentyFiveSecondsIsRefusedAndTreatedAsLeft) {
  ASSERT_NE(bobOnAnn, nullptr);
  ASSERT_TRUE(game.Network().Cut(b->Client().Transport(), 25000, 0));
  Seconds(19.5f);
  EXPECT_EQ(Fighters(*a).size(), 2u) << "held for 20 s";
  Seconds(1.0f);
  EXPECT_EQ(Copy(*a, "Bob"), nullptr) << "then Bob has left Ann's arena";
  EXPECT_EQ(Fighters(*a).size(), 1u);
  EXPECT_FALSE(LostPanelShown(*b));
  Seconds(5.0f);
  EXPECT_EQ(b->Client().State(), net::NetClient::ClientState::Disconnected);
  EXPECT_TRUE(LostPanelShown(*b));
  EXPECT_FALSE(NoticeShown(*b));
}

// The copy lags its owner by about the delay while it runs, stays near the path it ran, and
// comes to rest where the owner stopped: no drift, also with lost state messages.
TEST(RemoteCopy, FollowsItsOwnerUnderLatencyAndLossWithoutDrifting) {
  const uint64_t seed = ::testing::UnitTest::GetInstance()->random_seed() + 3;
  for (auto [latency, loss] : {std::pair<uint32_t, double>{0, 0.0}, {50, 0.05}, {150, 0.05}}) {
    SCOPED_TRACE(::testing::Message() << latency << " ms, " << loss * 100 << " % lost, seed " << seed);
    const FollowResult r = RunFollow(latency, loss, seed, 6.0f);
    ASSERT_TRUE(r.met);
    std::printf(
        "copy error at %u ms, %.0f %% loss: mean %.2f m, p95 %.2f m; path mean %.2f m, p95 %.2f m; at rest %.3f m\n",
        latency, loss * 100, r.meanError, r.p95Error, r.meanPathError, r.p95PathError, r.finalError);
    EXPECT_GT(r.runSpeed, 1.0f);
    EXPECT_LT(r.finalError, 0.25f);
    EXPECT_LT(r.p95PathError, 1.5f);
  }
}

}  // namespace
}  // namespace arena::test
