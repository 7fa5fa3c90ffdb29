// Two game clients in one process, each with its own world, meet in a room of the in-memory
// server; each network-instantiates its own fighter. The attacker's owner swings; the swing
// reaches the victim's client through the fighter's animation message, the victim's owner
// decides the kill and sends it through the typed fighter messages, and both worlds end with
// the victim dead and one kill credited to the attacker, with no message dropped.
#include <gtest/gtest.h>

#include "content/fighters/FighterTemplates.h"
#include "fighters/CameraFollow.h"
#include "fighters/FighterNetworkView.h"
#include "fighters/Player.h"
#include "match/GameManager.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/net/NetCallTable.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"
#include "tests/support/GameClients.h"

namespace arena::test {
namespace {

constexpr int kAttackerCharacter = 7;
constexpr int kVictimCharacter = 0;

std::string NetTemplate(int idCharacter) { return "Net/" + FighterTemplates::PlayerTemplate(idCharacter); }

Button* MakeButton(const std::string& name) {
  Node* n = Node::Create(name);
  n->AddComponent<RectTransform>();
  auto* b = n->AddComponent<Button>();
  Node::Create("Ready", n)->AddComponent<RectTransform>();
  Node* fill = Node::Create("Fill", n);
  fill->AddComponent<RectTransform>();
  fill->AddComponent<Image>();
  Node::Create("Ready", fill);
  return b;
}

// The online arena of one client: the match controller playing, the follow camera, the
// buttons the main fighter binds, a ground; fighter templates that carry a network view.
void BuildOnlineArena() {
  Prefs::SetString(PrefsKeys::TypeGame, "IO Mode");
  SaveData::WriteBaseRatings();
  for (int id : {kAttackerCharacter, kVictimCharacter}) {
    Scene::RegisterTemplate(NetTemplate(id), [id] {
      Node* root = FighterTemplates::Build(id, false);
      root->AddComponent<NetworkView>();
      root->AddComponent<FighterNetworkView>();
      return root;
    });
  }
  Scene::BuildScope build;
  GameManager* gm = Node::Create("GameManager")->AddComponent<GameManager>();
  gm->statusNetwork = GameManager::StatusNetwork::Online;
  gm->statusGame = GameManager::StatusGame::Playing;
  gm->cameraFollow = Node::Create("CameraFollow")->AddComponent<CameraFollow>();
  gm->attackButton1 = MakeButton("Attack1");
  gm->attackButton2 = MakeButton("Attack2");
  gm->defenseButton = MakeButton("Defense");
  Node* ground = Node::Create("Ground");
  ground->SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>(glm::vec3(200, 1, 200));
}

// This client's copy of the fighter whose view `id` is.
Player* FighterOf(GameClient& c, net::ViewId id) {
  return c.With([&]() -> Player* {
    Node* n = c.Network().FindNode(id);
    return n ? n->GetComponent<Player>() : nullptr;
  });
}

net::ViewId Spawn(GameClient& c, int idCharacter, int idPlayer, glm::vec3 position, float yaw) {
  return c.With([&] {
    const glm::quat rotation = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
    Node* node = c.Network().Instantiate(NetTemplate(idCharacter), position, rotation);
    EXPECT_NE(node, nullptr);
    if (!node) return 0;
    Player* p = node->GetComponent<Player>();
    p->idPlayer = idPlayer;
    p->namePlayer = c.Nickname();
    p->positionSpawn = position;
    p->rotationSpawn = rotation;
    return node->GetComponent<NetworkView>()->ViewID();
  });
}

TEST(OnlineFighters, AKillTravelsBetweenTwoClientsThroughTheFighterMessages) {
  GameClients game;
  GameClient& ann = game.Add("Ann");  // the attacker's owner
  GameClient& bob = game.Add("Bob");  // the victim's owner
  for (GameClient* c : {&ann, &bob}) {
    c->MakeCurrent();
    BuildOnlineArena();
    ASSERT_EQ(c->Connect(), net::NetClient::Status::Ok);
  }
  ASSERT_TRUE(game.Until([&] { return ann.Client().State() == net::NetClient::ClientState::JoinedLobby; }));
  ann.Client().CreateRoom("io", 2, {}, {});
  ASSERT_TRUE(game.Until([&] { return ann.Client().InRoom(); }));
  ASSERT_TRUE(game.Until([&] { return bob.Client().State() == net::NetClient::ClientState::JoinedLobby; }));
  bob.Client().JoinRandomRoom({}, 0);
  ASSERT_TRUE(game.Until([&] { return bob.Client().InRoom(); }));

  const net::ViewId attackerId = Spawn(ann, kAttackerCharacter, 1, {0, 0, 0}, 0);
  const net::ViewId victimId = Spawn(bob, kVictimCharacter, 2, {0, 0, 1.3f}, 180);
  ASSERT_TRUE(game.Until([&] { return FighterOf(ann, victimId) && FighterOf(bob, attackerId); }));
  game.Step(5);

  // Each remote copy learnt its identity from its owner (SyncInformationPlayer, typed).
  Player* victimAtAnn = FighterOf(ann, victimId);
  Player* attackerAtBob = FighterOf(bob, attackerId);
  EXPECT_EQ(ann.With([&] { return victimAtAnn->idPlayer; }), 2);
  EXPECT_EQ(ann.With([&] { return victimAtAnn->namePlayer; }), "Bob");
  EXPECT_EQ(ann.With([&] { return victimAtAnn->positionSpawn; }), glm::vec3(0, 0, 1.3f));
  EXPECT_EQ(bob.With([&] { return attackerAtBob->idPlayer; }), 1);

  for (GameClient* c : {&ann, &bob})
    c->With([&] {
      for (Player* p : FindAll<Player>()) p->isImmortal = false;
    });
  Player* attacker = FighterOf(ann, attackerId);
  ann.With([&] { attacker->ButtonAttack2(); });  // the normal attack, pressed on Ann's client
  ASSERT_TRUE(game.Until([&] { return ann.With([&] { return attacker->countKilled == 1; }); }, 300));
  game.Step(10);

  Player* victim = FighterOf(bob, victimId);
  EXPECT_TRUE(bob.With([&] { return victim->isDeath; }));
  EXPECT_EQ(bob.With([&] { return victim->playerKillMe.Get(); }), attackerAtBob);
  EXPECT_TRUE(ann.With([&] { return victimAtAnn->isDeath; }));
  EXPECT_EQ(ann.With([&] { return attacker->countKilled; }), 1);
  EXPECT_EQ(bob.With([&] { return attackerAtBob->countKilled; }), 1);
  EXPECT_FALSE(ann.With([&] { return attacker->isDeath; }));
  for (GameClient* c : {&ann, &bob}) {
    const net::CallCounters counters = c->With([] { return net::CallCounters::Current(); });
    EXPECT_GT(counters.handled, 0u) << c->Nickname();
    EXPECT_EQ(counters.Dropped(), 0u) << c->Nickname();
  }
}

}  // namespace
}  // namespace arena::test
