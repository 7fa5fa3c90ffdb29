// A member whose connection drops comes back to its place (same actor, same objects, what it
// missed delivered once) if it gets back within the hold; after it, it has left. Room objects
// pass from master to master instead of going with a leaving master.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/server/NetWorld.h"
#include "tests/server/RawPeer.h"

namespace arena::test {
namespace {

class Rejoin : public ::testing::Test {
 protected:
  void SetUp() override {
    a = &w.Add("a");
    a->Matchmake("K", 4);
    ASSERT_TRUE(w.Until([&] { return a->client.InRoom(); }));
    b = &w.Add("b");
    b->Matchmake("K", 4);
    ASSERT_TRUE(w.Until([&] { return b->client.InRoom() && a->client.PlayerCount() == 2; }));
    knight = a->client.Instantiate("Player/Knight", {}, {});
    bot = a->client.InstantiateRoomObject("Player/Bot", {}, {});
    ASSERT_NE(bot, 0);
    ASSERT_TRUE(w.Until([&] { return b->View(knight) && b->View(bot); }));
    a->View(knight)->observed = true;
    a->View(knight)->stateValue = 1;
  }
  // Steps until `done` or `ms` of network time have passed.
  bool Within(uint32_t ms, const std::function<bool()>& done) {
    for (uint32_t t = 0; t < ms; t += 10) {
      if (done()) return true;
      w.Frame(10);
    }
    return done();
  }
  size_t Count(TestPeer& p, const std::string& line) {
    return size_t(std::count(p.events.begin(), p.events.end(), line));
  }

  NetWorld w;
  TestPeer* a = nullptr;
  TestPeer* b = nullptr;
  ViewId knight = 0;
  ViewId bot = 0;
};

struct DropCase {
  const char* what;
  uint32_t clientNoticesMs;
  uint32_t serverNoticesMs;
  bool masterPasses;  // the server noticed first and held the place
};

class RejoinWithin : public Rejoin, public ::testing::WithParamInterface<DropCase> {};

// Back at 5 s: same actor and objects, nobody saw it leave, the calls it missed (before and
// after the server noticed) arrive once, and its stream reaches the others again.
TEST_P(RejoinWithin, BackInItsPlaceWithWhatItMissed) {
  const DropCase& c = GetParam();
  ASSERT_TRUE(w.net.Cut(a->client.Transport(), c.clientNoticesMs, c.serverNoticesMs));
  w.Frames(50);
  b->client.Call(knight, "Hit", CallTarget::All, {NetValue(7)});  // lost on the dead link
  ASSERT_TRUE(Within(c.clientNoticesMs + 100, [&] { return a->Has("reconnecting"); }));
  EXPECT_TRUE(a->client.InRoom()) << "the room stays while reconnecting";
  EXPECT_NE(a->client.FindObject(knight), nullptr);
  b->client.Call(knight, "Taunt", CallTarget::OthersBuffered, {NetValue(2)});
  ASSERT_TRUE(Within(2000, [&] { return a->Has("reconnected"); }));
  w.Frames(20);
  EXPECT_EQ(a->client.State(), NetClient::ClientState::Joined);
  EXPECT_EQ(a->client.LocalActor(), 1);
  EXPECT_EQ(a->client.PlayerCount(), 2u);
  EXPECT_EQ(b->client.PlayerCount(), 2u);
  EXPECT_FALSE(b->Has("player-left 1"));
  EXPECT_FALSE(a->Has("destroy " + std::to_string(knight)));
  EXPECT_FALSE(b->Has("destroy " + std::to_string(knight)));
  EXPECT_EQ(Count(*a, "call Hit view " + std::to_string(knight) + " from 2 7"), 1u);
  EXPECT_EQ(Count(*a, "call Taunt view " + std::to_string(knight) + " from 2 2"), 1u);
  EXPECT_TRUE(a->client.IsMine(knight));
  const ActorNr master = c.masterPasses ? 2 : 1;
  EXPECT_EQ(a->client.MasterActor(), master);
  EXPECT_EQ(b->client.MasterActor(), master);
  EXPECT_EQ(a->client.OwnerOf(bot), master) << "the room object is the master's";
  EXPECT_EQ(b->client.OwnerOf(bot), master);
  EXPECT_EQ(w.net.Server().PeerCount(), 2u);
  size_t before = b->View(knight)->received.size();
  a->View(knight)->stateValue = 5;
  ASSERT_TRUE(Within(1000, [&] { return b->View(knight)->received.size() > before + 2; }));
  EXPECT_EQ(b->View(knight)->received.back().second, 5.0f);

  // A second drop comes back too (the token given at the rejoin).
  ASSERT_TRUE(w.net.Cut(a->client.Transport(), 1000, 1000));
  ASSERT_TRUE(Within(5000, [&] { return Count(*a, "reconnected") == 2; }));
  EXPECT_EQ(a->client.LocalActor(), 1);
  EXPECT_EQ(w.net.Server().Metrics().Rejoins(), 2u);
  EXPECT_EQ(w.net.Server().Gauges().held, 0u);
}

INSTANTIATE_TEST_SUITE_P(Drops, RejoinWithin,
                         ::testing::Values(DropCase{"ServerNoticesFirst", 5000, 1000, true},
                                           DropCase{"ClientNoticesFirst", 5000, 8000, false}),
                         [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.what); });

// Back at 25 s is too late: the place was given up at 20 s (the others saw it leave and its
// objects go), the rejoin is refused and the client is disconnected.
TEST_F(Rejoin, AfterTwentySecondsThePlaceIsGoneAndTheRejoinRefused) {
  ASSERT_TRUE(w.net.Cut(a->client.Transport(), 25000, 0));
  ASSERT_TRUE(Within(19900, [&] { return b->Has("player-left 1"); }) == false) << "held for 20 s";
  ASSERT_TRUE(Within(300, [&] { return b->Has("player-left 1"); }));
  EXPECT_TRUE(b->Has("destroy " + std::to_string(knight)));
  EXPECT_NE(b->client.FindObject(bot), nullptr) << "the room object stays, the new master's";
  EXPECT_TRUE(b->client.IsMine(bot));
  ASSERT_TRUE(Within(6000, [&] { return a->client.State() == NetClient::ClientState::Disconnected; }));
  EXPECT_TRUE(a->Has("reconnecting"));
  EXPECT_FALSE(a->Has("reconnected"));
  EXPECT_TRUE(a->Has("disconnected ServerTimeout"));
  EXPECT_EQ(a->client.FindObject(knight), nullptr);
  EXPECT_EQ(w.net.Server().Metrics().Drops(server::DropReason::RejoinRefused), 1u);
  EXPECT_EQ(w.net.Server().Metrics().HoldsGivenUp(), 1u);
  EXPECT_EQ(w.net.Server().Metrics().Rejoins(), 0u);
  EXPECT_EQ(w.net.Server().Gauges().held, 0u);
  const server::Room* room = w.net.Server().FindRoom(b->client.CurrentRoom()->name);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->Members().size(), 1u);
}

// A client that cannot reach the server again gives up when the hold is over.
TEST_F(Rejoin, AClientThatCannotGetBackGivesUpWhenTheHoldIsOver) {
  w.net.SetReachable(false);
  ASSERT_TRUE(w.net.Cut(a->client.Transport(), 1000, 1000));
  ASSERT_TRUE(Within(2000, [&] { return a->Has("reconnecting"); }));
  ASSERT_TRUE(Within(25000, [&] { return a->client.State() == NetClient::ClientState::Disconnected; }));
  EXPECT_TRUE(a->Has("disconnected ServerTimeout"));
  EXPECT_TRUE(Within(500, [&] { return b->Has("player-left 1"); }));
}

// Someone else's guess is refused and counted; the place stays held for its owner.
TEST_F(Rejoin, AWrongTokenIsRefusedAndThePlaceStaysHeld) {
  ASSERT_TRUE(w.net.Cut(a->client.Transport(), 3000, 500));
  w.Frames(60);
  RawPeer raw(w.net);
  w.Frames(3);
  MsgHello hello;
  hello.gameVersion = "1";
  raw.Send(hello, Channel::Control);
  w.Frames(3);
  for (ActorNr actor : {1, 2, 9}) {
    MsgRejoin r;
    r.roomName = b->client.CurrentRoom()->name;
    r.actor = actor;
    r.token.assign(kSessionTokenBytes, 0x5a);
    raw.Send(r, Channel::Control);
  }
  w.Frames(5);
  raw.Drain();
  ASSERT_NE(raw.Last<MsgRejoinFailed>(), nullptr);
  EXPECT_EQ(raw.Last<MsgRejoinFailed>()->code, ReturnCode::PlaceNotHeld);
  EXPECT_EQ(raw.Last<MsgRejoined>(), nullptr);
  EXPECT_EQ(w.net.Server().Metrics().Drops(server::DropReason::RejoinRefused), 3u);
  EXPECT_EQ(w.net.Server().Gauges().held, 1u) << "still held for a";
  ASSERT_TRUE(Within(3000, [&] { return a->Has("reconnected"); }));
  EXPECT_EQ(a->client.LocalActor(), 1);
  EXPECT_FALSE(b->Has("player-left 1"));
}

// The master leaves for good: the room object stays on every client, now the next master's
// (its stream and its calls), and a late joiner gets it, and the buffered calls the old master
// made on it, from the new master.
TEST_F(Rejoin, RoomObjectsPassToTheNextMasterWhenTheMasterLeaves) {
  a->client.Call(bot, "Skin", CallTarget::AllBuffered, {NetValue(4)});
  EXPECT_EQ(b->client.InstantiateRoomObject("Player/Bot", {}, {}), 0) << "room objects are the master's to make";
  EXPECT_EQ(b->client.LastStatus(), NetClient::Status::NotAllowed);
  w.Frames(5);
  a->client.Disconnect();
  ASSERT_TRUE(w.Until([&] { return b->Has("player-left 1"); }));
  EXPECT_TRUE(b->Has("destroy " + std::to_string(knight)));
  EXPECT_FALSE(b->Has("destroy " + std::to_string(bot)));
  EXPECT_TRUE(b->client.IsMasterClient());
  EXPECT_TRUE(b->client.IsMine(bot));
  b->View(bot)->observed = true;
  b->View(bot)->stateValue = 3;
  TestPeer& c = w.Add("c");
  c.Matchmake("K", 4);
  ASSERT_TRUE(w.Until([&] { return c.View(bot) && !c.View(bot)->received.empty(); }));
  EXPECT_TRUE(c.Has("instantiate Player/Bot " + std::to_string(bot) + " by 2"));
  EXPECT_TRUE(c.Has("call Skin view " + std::to_string(bot) + " from 2 4"));
  EXPECT_EQ(c.View(bot)->received.back(), (std::pair<ActorNr, float>{2, 3.0f}));
  EXPECT_EQ(c.client.Stats().rejectedReceived, 0u);
  const server::Room* room = w.net.Server().FindRoom(b->client.CurrentRoom()->name);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->Objects().size(), 1u);
}

}  // namespace
}  // namespace arena::test
