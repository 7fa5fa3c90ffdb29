// The engine bridge: a network instantiation builds the registered template on every client
// with its views bound in order; calls reach handlers by name; observed components stream
// from the owner; network destruction removes the nodes; scene views belong to the master.
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/net/NetworkService.h"
#include "platform/net/NetworkView.h"
#include "server/LoopbackNetwork.h"

namespace arena::test {
namespace {

using namespace arena::net;

// A fighter-like component: counts kills by call, streams one float.
class Streamed : public Component, public NetStreamObserver {
 public:
  // One callback serves both directions, and the stream's mode decides which. reads goes up only
  // when Receive succeeds, so a test can tell that data really arrived rather than infer it from
  // the value.
  std::string TypeName() const override { return "Streamed"; }
  void OnNetStream(NetStateStream& stream, ActorNr) override {
    if (stream.IsWriting())
      stream.SendNext(value);
    else if (stream.Receive(value))
      reads += 1;
  }
  float value = 0;
  int reads = 0;
  int kills = 0;
  ActorNr lastSender = 0;

 protected:
  // Needs a NetworkView already on the node, because GetComponent's result is used without a null
  // check. Whoever builds the node must therefore add the view before this component.
  void OnCreate() override {
    auto* view = GetComponent<NetworkView>();
    view->AddObserved(this);
    view->RegisterCall("SetCountKilled", [this](const NetCallInfo& call) {
      kills += 1;
      lastSender = call.sender;
    });
  }
};

class NetworkViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order of the two AddComponent calls matters: Streamed looks up the view in its OnCreate.
    Scene::RegisterTemplate("Player/Knight", [] {
      Node* root = Node::Create("Knight");
      root->AddComponent<NetworkView>();
      root->AddComponent<Streamed>();
      return root;
    });
    // Both clients run in this one process against the same loopback network, with rates high
    // enough that a few pumped frames carry calls and streamed state across.
    for (auto* c : {&a, &b}) {
      c->SetSendRate(100);
      c->SetSerializationRate(50);
      c->Connect(net.NewTransport(), "loopback", 0);
    }
    Pump(10);
    // The client a creates the room and b joins it afterwards, so a is actor 1 and the master
    // while b is actor 2. The tests rely on those numbers. Each request is followed by pumping,
    // since its result arrives only through later Service calls.
    a.CreateRoom("r", 3, {}, {});  // room for a late joiner
    Pump(10);
    b.JoinRandomRoom({}, 0);
    Pump(10);
    ASSERT_TRUE(a.InRoom() && b.InRoom());
  }
  void TearDown() override { Scene::DestroyEverything(); }
  // One turn moves the network clock, lets both clients handle what has arrived, and then runs an
  // engine frame of 0.01 s. Nothing crosses between the clients unless this is called, so a check
  // placed before a Pump sees only local effects.
  void Pump(int frames) {
    for (int i = 0; i < frames; ++i) {
      net.Advance(10);
      a.Service();
      b.Service();
      engine.RunFrame(0.01f);
    }
  }
  std::vector<Streamed*> Copies() { return FindAll<Streamed>(); }
  // A scene node with scene view `id`, built as the scene builds it, for `service`'s client.
  static NetworkView* SceneNode(NetworkService& service, const char* name, ViewId id) {
    service.MakeMain();
    Node* n = Node::Create(name);
    Scene::BuildScope build;
    NetworkView* view = n->AddComponent<NetworkView>();
    view->SetSceneViewId(id);
    return view;
  }

  // Declaration order matters here: the clients take the network's clock and the services take the
  // clients by reference. Destruction runs in reverse, so each object goes before the one it
  // depends on.
  server::LoopbackNetwork net{{}};
  NetClient a{net.Clock()};
  NetClient b{net.Clock()};
  Engine engine;
  NetworkService serviceA{a};
  NetworkService serviceB{b};
};

TEST_F(NetworkViewTest, InstantiateBuildsTheTemplateEverywhereWithItsViewBound) {
  Node* mine = serviceA.Instantiate("Player/Knight", {1, 2, 3}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(mine, nullptr);
  auto* view = mine->GetComponent<NetworkView>();
  // This is the first view that actor 1 creates, and b looks up its own copy by the same number
  // below.
  EXPECT_EQ(view->ViewID(), 1001);
  EXPECT_TRUE(view->IsMine());
  EXPECT_EQ(view->Owner(), 1);
  Pump(5);
  Node* theirs = serviceB.FindNode(1001);
  ASSERT_NE(theirs, nullptr);
  // Both copies sit in the same process, so different pointers prove that b built a node of its
  // own instead of finding a's.
  EXPECT_NE(theirs, mine);
  EXPECT_FALSE(theirs->GetComponent<NetworkView>()->IsMine());
  EXPECT_EQ(theirs->GetComponent<NetworkView>()->Owner(), 1);
  // An unregistered template name gives null rather than an empty node.
  EXPECT_EQ(serviceA.Instantiate("No/Such", {}, glm::quat(1, 0, 0, 0)), nullptr);
}

TEST_F(NetworkViewTest, CallsReachHandlersByNameAndOnlyTheOwnerStreams) {
  Node* mine = serviceA.Instantiate("Player/Knight", {}, glm::quat(1, 0, 0, 0));
  Pump(5);
  Node* theirs = serviceB.FindNode(1001);
  ASSERT_NE(theirs, nullptr);
  auto* myCopy = mine->GetComponent<Streamed>();
  auto* theirCopy = theirs->GetComponent<Streamed>();
  // Kill credit goes through the killer's view from another client.
  EXPECT_EQ(theirs->GetComponent<NetworkView>()->Call("SetCountKilled", CallTarget::All), NetClient::Status::Ok);
  EXPECT_EQ(theirCopy->kills, 1) << "All runs on the sender at once";
  Pump(5);
  // The copy on a runs the handler only after the call has crossed the network. The sender it sees
  // is 2, the actor number of b, although a owns the view.
  EXPECT_EQ(myCopy->kills, 1);
  EXPECT_EQ(myCopy->lastSender, 2);
  // The copies start from different values, so the match at 7.5 can come only from a's stream. If
  // b also streamed, its -1 could reach a and a's reads would not stay 0.
  myCopy->value = 7.5f;
  theirCopy->value = -1;
  Pump(10);
  EXPECT_GT(theirCopy->reads, 0);
  EXPECT_EQ(theirCopy->value, 7.5f);
  EXPECT_EQ(myCopy->reads, 0);
}

TEST_F(NetworkViewTest, NetworkDestroyRemovesTheNodesAndALeaverTakesItsObjects) {
  Node* mine = serviceA.Instantiate("Player/Knight", {}, glm::quat(1, 0, 0, 0));
  Node* bots = serviceB.Instantiate("Player/Knight", {}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(bots, nullptr);
  Pump(5);
  // Two objects with one copy on each of two clients make four. FindAll sees the nodes of both
  // clients because they share the process.
  EXPECT_EQ(Copies().size(), 4u);
  EXPECT_EQ(serviceB.Destroy(serviceB.FindNode(1001)), NetClient::Status::NotAllowed);
  EXPECT_EQ(serviceA.Destroy(mine), NetClient::Status::Ok);
  Pump(5);
  // Destroying a's object removes its copy on both clients, 4 - 2 = 2, and leaves the two copies
  // of b's object.
  EXPECT_EQ(Copies().size(), 2u);
  b.LeaveRoom();
  Pump(10);
  EXPECT_EQ(Copies().size(), 0u) << "b's object is gone on a, and b dropped its copies on leaving";
}

TEST_F(NetworkViewTest, MasterDestroysASceneNodeEverywhereAndForALateJoiner) {
  // A Ref turns false once its node is gone, so the test can ask about destroyed nodes without
  // touching a dangling pointer. Nodes with id 7 stand for the same scene object on each client,
  // and id 8 is the control that must survive.
  Ref<Node> onA = SceneNode(serviceA, "PickupA", 7)->GetNode();
  Ref<Node> onB = SceneNode(serviceB, "PickupB", 7)->GetNode();
  Ref<Node> keptOnB = SceneNode(serviceB, "ManagerB", 8)->GetNode();
  EXPECT_EQ(serviceB.Destroy(onB), NetClient::Status::NotAllowed) << "not the master";
  Pump(5);
  ASSERT_TRUE(onA && onB);
  EXPECT_EQ(serviceA.Destroy(onA), NetClient::Status::Ok);
  EXPECT_TRUE(onA) << "removed at the end of the frame";
  Pump(5);
  EXPECT_FALSE(onA);
  EXPECT_FALSE(onB) << "gone on the other client";
  EXPECT_TRUE(keptOnB);

  // A third client joins afterwards and builds the scene once it is in the room.
  NetClient c{net.Clock()};
  NetworkService serviceC{c};
  c.Connect(net.NewTransport(), "loopback", 0);
  // Pump services only a and b, so c is serviced by hand. The join is requested only from the
  // lobby state, and the limit of 20 turns keeps a failed join from looping forever.
  for (int i = 0; i < 20 && !c.InRoom(); ++i) {
    if (c.State() == NetClient::ClientState::JoinedLobby) c.JoinRandomRoom({}, 0);
    Pump(1);
    c.Service();
  }
  ASSERT_TRUE(c.InRoom());
  Ref<Node> onC = SceneNode(serviceC, "PickupC", 7)->GetNode();
  Ref<Node> keptOnC = SceneNode(serviceC, "ManagerC", 8)->GetNode();
  // One frame is enough for PickupC to go, while ManagerC with id 8 stays.
  Pump(1);
  EXPECT_FALSE(onC) << "the late joiner does not keep the destroyed scene node";
  EXPECT_TRUE(keptOnC);
  Scene::DestroyEverything();  // while serviceC is alive: its scene view forgets itself there
}

TEST_F(NetworkViewTest, SceneViewsBelongToTheMaster) {
  // Each client gets its own node with the same scene id 7, and MakeMain picks the client before
  // the view is added. Both views name actor 1, the master, as owner, so only the one on a counts
  // as mine.
  NetworkView* views[2];
  for (int i = 0; i < 2; ++i) {
    (i == 0 ? serviceA : serviceB).MakeMain();
    Node* n = Node::Create(i == 0 ? "ManagerA" : "ManagerB");
    {
      Scene::BuildScope build;
      views[i] = n->AddComponent<NetworkView>();
      views[i]->SetSceneViewId(7);
      views[i]->RegisterCall("SetIDMap", [](const NetCallInfo&) {});
    }
  }
  EXPECT_TRUE(views[0]->IsMine());
  EXPECT_FALSE(views[1]->IsMine());
  EXPECT_EQ(views[1]->Owner(), 1);
  EXPECT_TRUE(views[1]->IsSceneView());
}

}  // namespace
}  // namespace arena::test
