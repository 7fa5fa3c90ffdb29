// The client against a faulty or hostile server: relayed ids are checked against their
// sender as the server checks them, and nothing a server sends can make leaving a room or
// disconnecting loop.
#include <gtest/gtest.h>

#include "tests/platform/net/ScriptedTransport.h"
#include "tests/server/NetWorld.h"

namespace arena::test {
namespace {

// A client seated as actor 1 (the master) in a room with actor 2, scene view 5 registered
// after the room was joined (a scene built after joining, as the game does).
struct HostileServer : ::testing::Test {
  std::shared_ptr<ScriptedLink> link = std::make_shared<ScriptedLink>();
  TestPeer peer{NetClient::Clock([] { return uint64_t(0); }), std::make_unique<ScriptedTransport>(link), "hostile", 1,
                "me"};
  TestView scene{peer, 5};

  void SetUp() override {
    link->Connected();
    link->Message(MsgWelcome{}, Channel::Control);
    link->Message(MsgLobbyJoined{}, Channel::Control);
    peer.client.Service();
    ASSERT_EQ(peer.client.CreateRoom("r", 4, {}, {}), NetClient::Status::Ok);
    MsgRoomJoined joined;
    joined.roomName = "r";
    joined.actor = 1;
    joined.master = 1;
    joined.maxPlayers = 4;
    joined.players = {{1, "me"}, {2, "other"}};
    link->Message(joined);
    peer.client.Service();
    ASSERT_TRUE(peer.client.InRoom());
  }
  MsgInstantiated Instantiated(ActorNr sender, std::vector<ViewId> ids) {
    MsgInstantiated m;
    m.sender = sender;
    m.body.viewIds = std::move(ids);
    m.body.templateName = "T";
    return m;
  }
  void Deliver(const auto& m) {
    link->Message(m);
    peer.client.Service();
  }
};

TEST_F(HostileServer, InstantiationsOutsideTheSendersRangeAreDropped) {
  struct Case {
    ActorNr sender;
    std::vector<ViewId> ids;
  };
  const Case bad[] = {
      {2, {5}},           // a scene view id
      {2, {2001, 5}},     // a scene view id among good ones
      {2, {1001}},        // another actor's range (mine)
      {2, {2000}},        // the range's unused id 0
      {2, {2001, 2001}},  // the same id twice
      {3, {3001}},        // a sender who is not in the room
      {1, {1002}},        // my own number: my objects are never relayed to me
  };
  for (const Case& c : bad) Deliver(Instantiated(c.sender, c.ids));
  EXPECT_EQ(peer.client.Stats().rejectedReceived, std::size(bad));
  EXPECT_TRUE(peer.With("instantiate").empty());
  Deliver(Instantiated(2, {2001, 2002}));
  EXPECT_TRUE(peer.Has("instantiate T 2001 by 2"));
  Deliver(Instantiated(2, {2002}));  // already taken
  EXPECT_EQ(peer.client.Stats().rejectedReceived, std::size(bad) + 1);
}

// A scene-view id smuggled into an instantiation used to overwrite the scene view's entry
// once the scene registered it; the next disconnect then looped for ever at full CPU.
TEST_F(HostileServer, ASmuggledSceneViewIdCannotHangTheDisconnect) {
  Deliver(Instantiated(2, {5}));
  EXPECT_EQ(peer.client.RegisterSceneView(5, &scene), NetClient::Status::Ok);
  Deliver(Instantiated(2, {2001}));
  link->Closed(0, true);
  peer.client.Service();  // returns: every object is gone, once
  EXPECT_EQ(peer.client.State(), NetClient::ClientState::Disconnected);
  EXPECT_EQ(peer.With("destroy ").size(), 1u);
  EXPECT_EQ(peer.client.FindObject(2001), nullptr);
}

TEST_F(HostileServer, DestroysStatesAndCallsAreCheckedAgainstTheirSender) {
  ASSERT_EQ(peer.client.RegisterSceneView(5, &scene), NetClient::Status::Ok);
  ViewId mine = peer.client.Instantiate("Mine", {}, {});
  Deliver(Instantiated(2, {2001}));
  MsgPlayerJoined third;
  third.player = {3, "third"};
  Deliver(third);
  Deliver(Instantiated(3, {3001}));
  const uint64_t before = peer.client.Stats().rejectedReceived;

  MsgDestroyed d;
  d.sender = 2;  // not the master: may not destroy a scene view, my object or actor 3's
  for (ViewId id : {ViewId(5), mine, ViewId(3001)}) {
    d.body.viewId = id;
    Deliver(d);
  }
  EXPECT_FALSE(peer.Has("destroy-scene 5"));
  EXPECT_NE(peer.client.FindObject(mine), nullptr);
  EXPECT_NE(peer.client.FindObject(3001), nullptr);
  MsgStateRelayed st;
  st.sender = 2;  // writes only its own views
  st.body.viewId = 3001;
  Deliver(st);
  st.body.viewId = 5;
  Deliver(st);
  MsgCalled call;
  call.sender = 9;  // nobody in the room
  call.body.viewId = 2001;
  call.body.method = "Hit";
  Deliver(call);
  MsgPlayerLeft left;
  left.actor = 1;  // "I" left: only the server's LeftRoom says so
  Deliver(left);
  EXPECT_TRUE(peer.client.InRoom());
  EXPECT_EQ(peer.client.Stats().rejectedReceived, before + 7);

  d.body.viewId = 2001;  // its own object: fine
  Deliver(d);
  EXPECT_TRUE(peer.Has("destroy 2001"));
  call.sender = 3;
  call.body.viewId = mine;
  Deliver(call);
  EXPECT_TRUE(peer.Has("call Hit view " + std::to_string(mine) + " from 3"));
  EXPECT_EQ(peer.client.Stats().rejectedReceived, before + 7);
}

}  // namespace
}  // namespace arena::test
