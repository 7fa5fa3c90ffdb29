// The room server and the client library together, in one process, time advanced by hand.
#include <gtest/gtest.h>

#include "tests/server/NetWorld.h"
#include "tests/server/RawPeer.h"

namespace arena::test {
namespace {

using server::DropReason;

// Two clients matchmake; returns whether they ended up in the same room.
bool Meet(const std::string& keyA, uint8_t sizeA, const std::string& keyB, uint8_t sizeB,
          const std::string& versionA = "1", const std::string& versionB = "1") {
  // A new world for each call, so a room left by one case cannot match the next.
  NetWorld w;
  TestPeer& a = w.Add("a", versionA);
  a.Matchmake(keyA, sizeA);
  // The first client must be in its room before the second is added; otherwise both could fail the
  // random join and each create a room.
  w.Until([&] { return a.client.InRoom(); });
  TestPeer& b = w.Add("b", versionB);
  b.Matchmake(keyB, sizeB);
  w.Until([&] { return b.client.InRoom(); });
  EXPECT_TRUE(a.client.InRoom() && b.client.InRoom());
  return a.client.CurrentRoom()->name == b.client.CurrentRoom()->name;
}

// A pair that does not meet still ends up in rooms: the second client's random join fails and it
// creates its own, so Meet compares names rather than waiting for a failure.
TEST(Matchmaking, SamePropertyAndSizeMeet_OtherwiseNever) {
  struct Case {
    const char* name;
    const char* keyA;
    uint8_t sizeA;
    const char* keyB;
    uint8_t sizeB;
    const char* verB;
    bool meet;
  };
  const Case cases[] = {
      {"same key, same size", "ModeSolo2", 2, "ModeSolo2", 2, "1", true},
      {"same key, other size", "ModeSolo2", 2, "ModeSolo2", 8, "1", false},
      {"other key, same size", "ModeDeath8", 8, "ModeIO8", 8, "1", false},
      {"same key, other game version", "ModeSolo2", 2, "ModeSolo2", 2, "2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Meet(c.keyA, c.sizeA, c.keyB, c.sizeB, "1", c.verB), c.meet);
  }
}

TEST(Matchmaking, FirstClientIsRefusedThenCreatesAndIsMaster) {
  NetWorld w;
  TestPeer& a = w.Add("a");
  a.Matchmake("K", 2);
  ASSERT_TRUE(w.Until([&] { return a.client.InRoom(); }));
  // Comparing the whole list shows that there was exactly one refusal, with this code, before the
  // client created its room.
  EXPECT_EQ(a.With("join-random-failed"), std::vector<std::string>{"join-random-failed 32760"});
  EXPECT_TRUE(a.Has("created"));
  EXPECT_TRUE(a.client.IsMasterClient());
  EXPECT_EQ(a.client.LocalActor(), 1);
  EXPECT_STREQ(a.client.StateName(), "Joined");
  EXPECT_EQ(a.client.Region(), "local");
}

TEST(Matchmaking, FullOrClosedRoomRefusesRandomJoinAndTheNextClientCreates) {
  for (bool closeInsteadOfFill : {false, true}) {
    SCOPED_TRACE(closeInsteadOfFill ? "closed" : "full");
    NetWorld w;
    TestPeer& a = w.Add("a");
    a.Matchmake("K", 2);
    ASSERT_TRUE(w.Until([&] { return a.client.InRoom(); }));
    if (closeInsteadOfFill) {
      a.client.SetRoomOpen(false);
      // Read with no frame in between: the client's own copy of the flag changes at once.
      EXPECT_FALSE(a.client.RoomIsOpen());
    } else {
      TestPeer& b = w.Add("b");
      b.Matchmake("K", 2);
      ASSERT_TRUE(w.Until([&] { return b.client.InRoom(); }));
      EXPECT_EQ(a.client.PlayerCount(), 2u);
    }
    // Gives the close time to reach the server before the third client is added.
    w.Frames(3);
    TestPeer& c = w.Add("c");
    c.Matchmake("K", 2);
    ASSERT_TRUE(w.Until([&] { return c.client.InRoom(); }));
    EXPECT_TRUE(c.Has("created"));
    EXPECT_NE(c.client.CurrentRoom()->name, a.client.CurrentRoom()->name);
    // One room is a's, shared with b in the full case, and the other is the one c had to create.
    EXPECT_EQ(w.net.Server().RoomCount(), 2u);
  }
}

TEST(Matchmaking, SerialFillPicksTheOldestMatchingRoom) {
  NetWorld w;
  TestPeer& a = w.Add("a");
  TestPeer& b = w.Add("b");
  // No match key is set on these two, so they wait in the lobby and the test can create their
  // rooms directly.
  ASSERT_TRUE(w.Until([&] { return a.Has("lobby") && b.Has("lobby"); }));
  a.client.CreateRoom("", 3, {{"K", NetValue(std::string("K"))}}, {"K"});
  // Frames between the two creations settle which room is older. Both have size 3 and one member,
  // so age is all that tells them apart for c.
  w.Frames(5);
  b.client.CreateRoom("", 3, {{"K", NetValue(std::string("K"))}}, {"K"});
  w.Frames(5);
  ASSERT_TRUE(a.client.InRoom() && b.client.InRoom());
  TestPeer& c = w.Add("c");
  c.Matchmake("K", 3);
  ASSERT_TRUE(w.Until([&] { return c.client.InRoom(); }));
  EXPECT_EQ(c.client.CurrentRoom()->name, a.client.CurrentRoom()->name);
}

TEST(Matchmaking, UnlistedPropertyIsNotMatchable) {
  NetWorld w;
  TestPeer& a = w.Add("a");
  ASSERT_TRUE(w.Until([&] { return a.Has("lobby"); }));
  // The property is set but the list of matchable keys is empty. Size and value are what b asks
  // for, so the missing listing alone makes its join fail.
  a.client.CreateRoom("", 4, {{"K", NetValue(std::string("K"))}}, {});
  w.Frames(5);
  TestPeer& b = w.Add("b");
  b.Matchmake("K", 4);
  ASSERT_TRUE(w.Until([&] { return b.client.InRoom(); }));
  EXPECT_TRUE(b.Has("created"));
}

TEST(MasterClient, LowestRemainingActorTakesOverAnnouncedBeforeTheLeave) {
  NetWorld w;
  TestPeer& a = w.Add("a");
  a.Matchmake("K", 4);
  ASSERT_TRUE(w.Until([&] { return a.client.InRoom(); }));
  TestPeer& b = w.Add("b");
  // Neither b nor c has reached the lobby yet, so Matchmake only stores the key. Peers are
  // serviced in the order added, and the actor numbers checked below, 2 and 3, follow that order.
  b.Matchmake("K", 4);
  TestPeer& c = w.Add("c");
  c.Matchmake("K", 4);
  // Waiting for a's count as well makes sure the leaving master knows of both others before it
  // goes.
  ASSERT_TRUE(w.Until([&] { return w.AllInRoom() && a.client.PlayerCount() == 3; }));
  EXPECT_EQ(b.client.LocalActor(), 2);
  EXPECT_EQ(c.client.LocalActor(), 3);
  a.matchKey.clear();  // stay in the lobby after leaving
  a.client.LeaveRoom();
  ASSERT_TRUE(w.Until([&] { return c.Has("player-left 1"); }));
  for (TestPeer* p : {&b, &c}) {
    auto it = std::find(p->events.begin(), p->events.end(), "master 2");
    auto left = std::find(p->events.begin(), p->events.end(), "player-left 1");
    ASSERT_NE(it, p->events.end());
    // Both iterators point into one event list, so the smaller one is the earlier event.
    EXPECT_LT(it, left) << "the master change comes before the leave";
  }
  EXPECT_TRUE(b.client.IsMasterClient());
  EXPECT_FALSE(c.client.IsMasterClient());
  // Actor numbers are never reused: the next joiner is 4, not 1.
  TestPeer& d = w.Add("d");
  d.Matchmake("K", 4);
  ASSERT_TRUE(w.Until([&] { return d.client.InRoom(); }));
  EXPECT_EQ(d.client.LocalActor(), 4);
  EXPECT_EQ(d.client.MasterActor(), 2);
  EXPECT_TRUE(a.Has("left-room"));
  // Leaving a room keeps the connection; with its key cleared, a stays in the lobby instead of
  // matchmaking again.
  EXPECT_STREQ(a.client.StateName(), "JoinedLobby");
}

// A fixture with two clients in one room: a (actor 1, master) and b (actor 2).
class Room2 : public ::testing::Test {
 protected:
  void SetUp() override {
    a = &w.Add("a");
    // Joining first makes a the room's creator, hence actor 1 and master. Size 4 leaves two places
    // for later joiners.
    a->Matchmake("K", 4);
    ASSERT_TRUE(w.Until([&] { return a->client.InRoom(); }));
    b = &w.Add("b");
    b->Matchmake("K", 4);
    // Both sides are awaited: b being in the room does not yet mean that a has been told. A failed
    // ASSERT here keeps the test body from running.
    ASSERT_TRUE(w.Until([&] { return b->client.InRoom() && a->client.PlayerCount() == 2; }));
  }
  TestPeer& Join(const std::string& name) {
    TestPeer& p = w.Add(name);
    p.Matchmake("K", 4);
    // Waits for the joiner only; the others may not have heard of it yet, so tests that depend on
    // that run some frames afterwards.
    EXPECT_TRUE(w.Until([&] { return p.client.InRoom(); }));
    return p;
  }
  NetWorld w;
  TestPeer* a = nullptr;
  TestPeer* b = nullptr;
};

TEST_F(Room2, InstantiateUsesTheOwnersRangeAndReachesEveryone) {
  ViewId id = a->client.Instantiate("Player/Knight", {1, 2, 3}, {0, 0, 0, 1}, 0, {NetValue(7)});
  // Ids come from the creator's own range: actor 1's first is 1 * 1000 + 1 = 1001.
  EXPECT_EQ(id, 1001);
  EXPECT_TRUE(a->Has("instantiate Player/Knight 1001 by 1")) << "here at once";
  ASSERT_TRUE(w.Until([&] { return b->Has("instantiate Player/Knight 1001 by 1"); }));
  const NetObject* o = b->client.FindObject(1001);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->position, (Vec3{1, 2, 3}));
  EXPECT_EQ(o->data, NetArgs{NetValue(7)});
  EXPECT_TRUE(a->client.IsMine(1001));
  EXPECT_FALSE(b->client.IsMine(1001));
  // Each client counts in its own range, so b's first id is 2 * 1000 + 1 = 2001 although a has
  // already made an object.
  EXPECT_EQ(b->client.Instantiate("AI/Bot", {}, {}), 2001);
}

TEST_F(Room2, CallTargetsReachTheRightClients) {
  ViewId id = a->client.Instantiate("Player/Knight", {}, {});
  Join("c");
  TestPeer& c = *w.peers.back();
  // Lets c receive the cached object before the calls start; without its view, c would have
  // nothing to log them.
  w.Frames(5);
  struct Case {
    CallTarget target;
    TestPeer* sender;
    bool onA, onB, onC;
  };
  const Case cases[] = {
      {CallTarget::All, b, true, true, true},
      {CallTarget::Others, b, true, false, true},
      {CallTarget::MasterClient, b, true, false, false},
      {CallTarget::MasterClient, a, true, false, false},
      {CallTarget::AllBuffered, &c, true, true, true},
  };
  int n = 0;
  for (const Case& k : cases) {
    // A separate method name for each case keeps the counts below from picking up lines of an
    // earlier case.
    std::string method = "M" + std::to_string(n++);
    SCOPED_TRACE(method);
    ActorNr from = k.sender->client.LocalActor();
    ASSERT_EQ(k.sender->client.Call(id, method, k.target, {NetValue(1.5f), NetValue(true), NetValue(std::string("x"))}),
              NetClient::Status::Ok);
    std::string line =
        "call " + method + " view " + std::to_string(id) + " from " + std::to_string(from) + " 1.5f true \"x\"";
    // All and AllBuffered run on the sender as part of Call, and MasterClient does so when the
    // sender is the master. Others must not run there at all.
    bool runsAtOnce = k.target == CallTarget::All || k.target == CallTarget::AllBuffered ||
                      (k.target == CallTarget::MasterClient && k.sender->client.IsMasterClient());
    EXPECT_EQ(k.sender->Has(line), runsAtOnce) << "sender runs it before any Service";
    w.Frames(10);
    for (auto [peer, expect] : {std::pair{a, k.onA}, {b, k.onB}, {&c, k.onC}}) {
      // A count of exactly one also shows that a sender that ran the call at once does not run it
      // again when the server relays it.
      EXPECT_EQ(std::count(peer->events.begin(), peer->events.end(), line), expect ? 1 : 0)
          << peer->client.LocalActor();
    }
  }
}

TEST_F(Room2, LateJoinerGetsCachedObjectsThenBufferedCallsInOrderThenLiveTraffic) {
  ViewId x = a->client.Instantiate("Arena/Manager", {}, {});
  ViewId y = b->client.Instantiate("Player/Rogue", {}, {});
  ViewId z = a->client.Instantiate("Info/Record", {}, {});
  a->client.Call(1, "SetIDMap", CallTarget::AllBuffered, {NetValue(3)});  // a scene view
  a->client.Call(x, "First", CallTarget::AllBuffered);
  b->client.Call(y, "Gone", CallTarget::AllBuffered);
  a->client.Call(z, "Second", CallTarget::OthersBuffered);
  // Sent to those present and not kept, so it must be missing from what c sees later.
  a->client.Call(x, "NotBuffered", CallTarget::Others);
  w.Frames(5);
  b->client.Destroy(y);  // purges its cached instantiation and its buffered call
  w.Frames(5);
  TestPeer& c = w.Add("c");
  TestView scene(c, 1);
  // Registered before joining, so the buffered call on view 1 finds a view when the room's backlog
  // arrives.
  c.client.RegisterSceneView(1, &scene);
  c.Matchmake("K", 4);
  ASSERT_TRUE(w.Until([&] { return c.client.InRoom(); }));
  a->client.Call(x, "Live", CallTarget::Others);
  w.Frames(10);
  // Objects come before all calls, so each call finds its view, and buffered calls keep their
  // sending order even across objects. Neither 2001 nor its call "Gone" may appear.
  std::vector<std::string> expected = {
      "joined room-1",
      "instantiate Arena/Manager 1001 by 1",
      "instantiate Info/Record 1002 by 1",
      "call SetIDMap view 1 from 1 3",
      "call First view 1001 from 1",
      "call Second view 1002 from 1",
      "call Live view 1001 from 1",
  };
  std::vector<std::string> got;
  for (const auto& e : c.events) {
    // Keeps joins, instantiations and calls; connection and lobby lines are beside the point here.
    if (e.rfind("joined", 0) == 0 || e.rfind("instantiate", 0) == 0 || e.rfind("call", 0) == 0) got.push_back(e);
  }
  EXPECT_EQ(got, expected);
  // The view is a local and dies before the fixture's world, so the client must let go of it
  // first.
  c.client.UnbindView(1);
}

TEST_F(Room2, OnlyTheOwnersStreamReachesTheOthers) {
  ViewId id = a->client.Instantiate("Player/Knight", {}, {});
  ASSERT_TRUE(w.Until([&] { return b->View(id) != nullptr; }));
  a->View(id)->observed = true;
  b->View(id)->observed = true;  // b observes it too but does not own it: b never writes
  a->View(id)->stateValue = 4.5f;
  b->View(id)->stateValue = -1.0f;
  // 200 ms of network time, about 10 writes at 50 per second.
  w.Frames(20);
  ASSERT_FALSE(b->View(id)->received.empty());
  for (auto [sender, value] : b->View(id)->received) {
    EXPECT_EQ(sender, 1);
    EXPECT_EQ(value, 4.5f);
  }
  EXPECT_TRUE(a->View(id)->received.empty());
  // Zero drops shows that b's client never sent its -1, rather than the server discarding it.
  EXPECT_EQ(w.net.Server().Metrics().Drops(DropReason::NotOwner), 0u);
}

TEST_F(Room2, DestroyIsForTheOwnerOrTheMaster) {
  ViewId byA = a->client.Instantiate("Player/Knight", {}, {});
  ViewId byB = b->client.Instantiate("Player/Rogue", {}, {});
  ViewId byB2 = b->client.Instantiate("Player/Rogue", {}, {});
  w.Frames(5);
  // b is neither the owner nor the master, and its own client refuses without waiting for the
  // server.
  EXPECT_EQ(b->client.Destroy(byA), NetClient::Status::NotAllowed);
  EXPECT_EQ(a->client.Destroy(byB), NetClient::Status::Ok) << "the master may";
  EXPECT_EQ(b->client.Destroy(byB2), NetClient::Status::Ok) << "the owner may";
  w.Frames(5);
  // The refused destroy must have left the object in place on both sides, not just returned an
  // error.
  EXPECT_NE(a->client.FindObject(byA), nullptr);
  EXPECT_NE(b->client.FindObject(byA), nullptr);
  for (TestPeer* p : {a, b}) {
    EXPECT_EQ(p->client.FindObject(byB), nullptr);
    EXPECT_EQ(p->client.FindObject(byB2), nullptr);
  }
}

// Scene views 5 and 6 on every client; the master destroys 5.
TEST_F(Room2, MasterDestroysASceneViewEverywhereAndForLateJoiners) {
  // These views are locals outside the peers' `views` maps; they still log into their peer's
  // `events`.
  TestView a5(*a, 5), a6(*a, 6), b5(*b, 5), b6(*b, 6);
  a->client.RegisterSceneView(5, &a5);
  a->client.RegisterSceneView(6, &a6);
  b->client.RegisterSceneView(5, &b5);
  b->client.RegisterSceneView(6, &b6);
  // One buffered call on each view, so that purging view 5 can be told apart from clearing the
  // whole buffer.
  b->client.Call(5, "Purged", CallTarget::AllBuffered);
  a->client.Call(6, "Kept", CallTarget::AllBuffered);
  w.Frames(5);
  EXPECT_EQ(b->client.Destroy(5), NetClient::Status::NotAllowed) << "scene views belong to the master";
  EXPECT_EQ(a->client.Destroy(5), NetClient::Status::Ok);
  EXPECT_TRUE(a->Has("destroy-scene 5")) << "here at once";
  EXPECT_EQ(a->client.Destroy(5), NetClient::Status::UnknownView) << "once only";
  b->client.Call(5, "TooLate", CallTarget::AllBuffered);  // crosses the destruction: dropped by the server
  ASSERT_TRUE(w.Until([&] { return b->Has("destroy-scene 5"); }));
  w.Frames(5);
  // By now b knows that the view is gone, so its client refuses the call itself and the server's
  // drop count stays at one.
  EXPECT_EQ(b->client.Call(5, "After", CallTarget::Others), NetClient::Status::UnknownView);
  // Checked on a, because AllBuffered runs on the sender at once and b may have logged it.
  EXPECT_TRUE(a->With("call TooLate").empty());
  EXPECT_EQ(w.net.Server().Metrics().Drops(DropReason::UnknownView), 1u);
  const server::Room* room = w.net.Server().FindRoom("room-1");
  ASSERT_NE(room, nullptr);
  ASSERT_EQ(room->Buffered().size(), 1u) << "the buffered call on the destroyed view is purged";
  EXPECT_EQ(room->Buffered()[0].viewId, 6);

  // A late joiner whose scene is built before it joins drops view 5 on joining; one built
  // after joining drops it on registering. View 6 still gets its buffered call.
  TestPeer& c = w.Add("c");
  TestView c5(c, 5), c6(c, 6);
  c.client.RegisterSceneView(5, &c5);
  c.client.RegisterSceneView(6, &c6);
  c.Matchmake("K", 4);
  ASSERT_TRUE(w.Until([&] { return c.client.InRoom(); }));
  w.Frames(5);
  // The destruction comes right after the join and before the buffered calls, and "Purged" must
  // not turn up at all.
  std::vector<std::string> expected = {"joined room-1", "destroy-scene 5", "call Kept view 6 from 1"};
  std::vector<std::string> got;
  for (const auto& e : c.events) {
    if (e.rfind("joined", 0) == 0 || e.rfind("destroy", 0) == 0 || e.rfind("call", 0) == 0) got.push_back(e);
  }
  EXPECT_EQ(got, expected);
  EXPECT_EQ(c.client.RegisterSceneView(5, &c5), NetClient::Status::UnknownView);
  // One event from joining with the view registered, one from the late registration just above.
  EXPECT_EQ(c.With("destroy-scene 5").size(), 2u);
  EXPECT_EQ(c.client.RegisterSceneView(6, &c6), NetClient::Status::Ok);
  // View 5 is destroyed on all three, which leaves 6 to unbind before these local views go out of
  // scope.
  for (TestPeer* p : {a, b, &c}) p->client.UnbindView(6);
}

TEST_F(Room2, LeavingClientsObjectsDisappearEverywhereAndFromTheCache) {
  TestPeer& c = Join("c");
  ViewId byB = b->client.Instantiate("Player/Rogue", {}, {});
  b->client.Call(byB, "Buffered", CallTarget::AllBuffered);
  ViewId byA = a->client.Instantiate("Player/Knight", {}, {});
  w.Frames(5);
  ASSERT_NE(c.client.FindObject(byB), nullptr);
  b->client.Disconnect();
  // A dropped link is held for 20 s, but Until gives up after 5 s, so this passes only if a
  // deliberate disconnect ends the membership without a hold.
  ASSERT_TRUE(w.Until([&] { return c.Has("player-left 2"); }));
  for (TestPeer* p : {a, &c}) {
    EXPECT_TRUE(p->Has("destroy " + std::to_string(byB)));
    EXPECT_EQ(p->client.FindObject(byB), nullptr);
    EXPECT_NE(p->client.FindObject(byA), nullptr);
  }
  const server::Room* room = w.net.Server().FindRoom("room-1");
  ASSERT_NE(room, nullptr);
  // What remains is a's knight; b's object and the call buffered on it are gone from the server
  // too.
  EXPECT_EQ(room->Objects().size(), 1u);
  EXPECT_TRUE(room->Buffered().empty());
  TestPeer& d = Join("d");
  w.Frames(5);
  // A joiner that never saw b is the real check of the cache: it must be given 1001 and nothing of
  // 2001.
  EXPECT_EQ(d.With("instantiate"), std::vector<std::string>{"instantiate Player/Knight 1001 by 1"});
  EXPECT_TRUE(d.With("call").empty());
}

TEST(Connection, ProtocolVersionMismatchIsRefusedWithAReason) {
  NetWorld w;
  RawPeer raw(w.net);
  // Lets the transport connect before the hello is sent.
  w.Frames(3);
  MsgHello hello;
  hello.protocolVersion = kProtocolVersion + 1;
  raw.Send(hello, Channel::Control);
  w.Frames(5);
  raw.Drain();
  const MsgRefused* refused = raw.Last<MsgRefused>();
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->reason, RefuseReason::VersionMismatch);
  EXPECT_NE(refused->message.find("protocol version"), std::string::npos);
  EXPECT_TRUE(raw.closed);
  // The reason arrives twice, in the refusal message and as the close code, so a client can still
  // tell why if it sees only the close.
  EXPECT_EQ(raw.closeReason, uint32_t(RefuseReason::VersionMismatch));
  w.Frames(3);
  EXPECT_EQ(w.net.Server().PeerCount(), 0u);
}

TEST(Connection, DisconnectCleansUpAndReportsTheCause) {
  NetWorld w;
  TestPeer& a = w.Add("a");
  a.Matchmake("K", 2);
  ASSERT_TRUE(w.Until([&] { return a.client.InRoom(); }));
  a.client.Disconnect();
  ASSERT_TRUE(w.Until([&] { return a.client.State() == NetClient::ClientState::Disconnected; }));
  // A requested disconnect reports this cause; a client that fails to get back after a lost link
  // reports ServerTimeout instead.
  EXPECT_TRUE(a.Has("disconnected DisconnectByClientLogic"));
  // The room had one member, so it goes as soon as that member leaves.
  EXPECT_EQ(w.net.Server().RoomCount(), 0u);
  EXPECT_EQ(w.net.Server().PeerCount(), 0u);
}

TEST(Connection, StreamsSurviveSimulatedLossAndLatency) {
  server::LoopbackNetwork::Options o;
  o.latencyMs = 40;
  o.stateLoss = 0.2;  // each way
  // A fixed seed, together with the hand-driven clock, makes the same messages get lost on each
  // run.
  o.seed = 7;
  NetWorld w(o);
  TestPeer& a = w.Add("a");
  a.Matchmake("K", 2);
  ASSERT_TRUE(w.Until([&] { return a.client.InRoom(); }));
  TestPeer& b = w.Add("b");
  b.Matchmake("K", 2);
  ASSERT_TRUE(w.Until([&] { return b.client.InRoom(); }));
  ViewId id = a.client.Instantiate("Player/Knight", {}, {});
  ASSERT_TRUE(w.Until([&] { return b.View(id) != nullptr; }));
  a.View(id)->observed = true;
  a.client.Call(id, "Reliable", CallTarget::Others);
  w.Frames(100);  // one second at 50 writes per second
  size_t got = b.View(id)->received.size();
  // Each write crosses two lossy legs, to the server and on to b, so about 50 * 0.8 * 0.8 = 32
  // should arrive, a few less for those still under way. The wide bounds require that streams get
  // through and that some are lost.
  EXPECT_GT(got, 15u);
  EXPECT_LT(got, 45u);
  EXPECT_TRUE(b.Has("call Reliable view 1001 from 1")) << "reliable traffic is never lost";
  // 40 ms each way makes 80.
  EXPECT_EQ(a.client.RoundTripMs(), 80u);
}

}  // namespace
}  // namespace arena::test
