// Two whole game clients in one process: each keeps its own scene, clock, preferences and
// singletons, and they meet in a room of the in-memory server, where an object one of them
// instantiates appears once in each world.
#include <gtest/gtest.h>

#include "menus/MainMenu.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkView.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/GameClients.h"

namespace arena::test {
namespace {

TEST(GameClients, EachClientKeepsItsOwnWorldSceneClockAndPreferences) {
  GameClients game;
  GameClient& a = game.Add("Ann");
  GameClient& b = game.Add("Bob");
  EXPECT_NE(&a.GetWorld(), &b.GetWorld());

  // Both values are written before either is read, so a store shared by the two clients would show
  // 222 for Ann as well.
  a.MakeCurrent();
  Prefs::SetInt("Money", 111);
  b.MakeCurrent();
  Prefs::SetInt("Money", 222);
  EXPECT_EQ(a.With([] { return Prefs::GetInt("Money"); }), 111);
  EXPECT_EQ(b.With([] { return Prefs::GetInt("Money"); }), 222);
  EXPECT_NE(a.Store().FilePath(), b.Store().FilePath());

  a.LoadScene("MainMenu");
  b.LoadScene("MainMenu");
  game.Step(5);
  // Bypasses Step, so neither Bob nor the network clock moves: Ann ends at 5 + 1 = 6 frames and
  // Bob stays at 5.
  a.Frame(game.FrameTime());  // one more frame for Ann only
  MainMenu* menuA = a.With([] { return MainMenu::Instance.Get(); });
  MainMenu* menuB = b.With([] { return MainMenu::Instance.Get(); });
  ASSERT_NE(menuA, nullptr);
  ASSERT_NE(menuB, nullptr);
  EXPECT_NE(menuA, menuB);
  EXPECT_EQ(a.With([] { return Time::FrameCount(); }), 6);
  EXPECT_EQ(b.With([] { return Time::FrameCount(); }), 5);
  EXPECT_EQ(a.With([] { return Scene::ActiveSceneName(); }), "MainMenu");

  // A node made in one world cannot be reached from the other.
  Ref<Node> onlyInA = a.With([] { return Node::Create("OnlyInAnn"); });
  // The lookup by name is tried in Ann's world first, which shows that the null from Bob's world
  // comes from separation and not from a failed creation.
  EXPECT_TRUE(a.With([&] { return onlyInA.Get() != nullptr && Scene::Find("OnlyInAnn") != nullptr; }));
  EXPECT_EQ(b.With([] { return Scene::Find("OnlyInAnn"); }), nullptr);
}

TEST(GameClients, ClientsMeetInARoomAndAnInstantiationAppearsOnceInEachWorld) {
  GameClients game;
  GameClient& a = game.Add("Ann");
  GameClient& b = game.Add("Bob");
  for (GameClient* c : {&a, &b}) {
    c->MakeCurrent();
    // Templates belong to the world that is current, so each client registers its own; Bob's world
    // needs one to build its copy of Ann's object.
    Scene::RegisterTemplate("Token", [] {
      Node* root = Node::Create("Token");
      root->AddComponent<NetworkView>();
      return root;
    });
    ASSERT_EQ(c->Connect(), net::NetClient::Status::Ok);
  }
  // An Ok from Connect does not mean the lobby has been reached; that takes frames, and the room
  // calls wait for it.
  ASSERT_TRUE(game.Until([&] { return a.Client().State() == net::NetClient::ClientState::JoinedLobby; }));
  a.Client().CreateRoom("duel", 2, {}, {});
  ASSERT_TRUE(game.Until([&] { return a.Client().InRoom(); }));
  ASSERT_TRUE(game.Until([&] { return b.Client().State() == net::NetClient::ClientState::JoinedLobby; }));
  // Ann is already in her room at this point, so the random join has a room to find.
  b.Client().JoinRandomRoom({}, 0);
  ASSERT_TRUE(game.Until([&] { return b.Client().InRoom(); }));
  EXPECT_EQ(a.Client().CurrentRoom()->name, b.Client().CurrentRoom()->name);

  Node* mine = a.With([&] { return a.Network().Instantiate("Token", {1, 2, 3}, glm::quat(1, 0, 0, 0)); });
  ASSERT_NE(mine, nullptr);
  // The condition switches to Bob's world itself because Step leaves the last client current, and
  // code after the wait should not rely on which one that is.
  ASSERT_TRUE(game.Until([&] { return b.With([] { return Scene::Find("Token") != nullptr; }); }));
  // Ten extra frames give a duplicate time to show up before the count.
  game.Step(10);
  auto count = [](GameClient& c) {
    return c.With([] {
      int n = 0;
      // Find returns a single node and would hide a duplicate, so every root is checked; each
      // match adds 1.
      for (Node* root : Scene::Roots()) n += root->Name() == "Token";
      return n;
    });
  };
  EXPECT_EQ(count(a), 1);
  EXPECT_EQ(count(b), 1);
  Node* theirs = b.With([] { return Scene::Find("Token"); });
  EXPECT_EQ(b.With([&] { return theirs->Position(); }), glm::vec3(1, 2, 3));
  // Ownership follows the client that instantiated the object: the same token is Ann's in both
  // worlds, so Bob's copy reports false.
  EXPECT_FALSE(b.With([&] { return theirs->GetComponent<NetworkView>()->IsMine(); }));
  EXPECT_TRUE(a.With([&] { return mine->GetComponent<NetworkView>()->IsMine(); }));
}

}  // namespace
}  // namespace arena::test
