// Misbehaving clients, one table through one helper: every bad input is dropped and counted,
// the other clients are unaffected and the server stays up.
#include <gtest/gtest.h>

#include "tests/server/NetWorld.h"
#include "tests/server/RawPeer.h"

namespace arena::test {
namespace {

using server::DropReason;
using Batch = std::vector<std::vector<uint8_t>>;

std::vector<uint8_t> Encoded(const auto& message) {
  std::vector<uint8_t> bytes;
  NetCodec::Encode(message, bytes, kMaxServerMessageBytes);
  return bytes;
}

MsgCall CallOn(ViewId view, const std::string& method) {
  MsgCall m;
  m.body.viewId = view;
  m.body.method = method;
  m.body.target = CallTarget::Others;
  return m;
}

// A call whose method name is `length` bytes long, written by hand (the encoder refuses it).
std::vector<uint8_t> CallWithMethodLength(size_t length) {
  std::vector<uint8_t> out{uint8_t(MsgType::Call), 0xE9, 0x03, 0, 0};  // view 1001
  out.push_back(uint8_t(length));
  out.push_back(uint8_t(length >> 8));
  out.insert(out.end(), length, 'm');
  out.push_back(uint8_t(CallTarget::Others));
  out.push_back(0);  // no arguments
  return out;
}

struct BadCase {
  const char* name;
  std::function<Batch()> messages;  // sent by the bad client (actor 3)
  DropReason reason;
  net::WireError wire = net::WireError::Ok;  // for Malformed: which schema check
  bool disconnected = false;                 // repeated abuse closes the bad client
  size_t maxRelayed = 0;                     // messages of it the others may see (the burst)
};

const BadCase kCases[] = {
    {"oversized packet", [] { return Batch{std::vector<uint8_t>(kMaxClientMessageBytes + 1, uint8_t(MsgType::Call))}; },
     DropReason::Oversized},
    {"truncated length",
     [] {
       auto bytes = CallWithMethodLength(40);
       bytes.resize(10);
       return Batch{bytes};
     },
     DropReason::Malformed, net::WireError::Truncated},
    {"string over its bound", [] { return Batch{CallWithMethodLength(kMaxMethodNameBytes + 1)}; },
     DropReason::Malformed, net::WireError::StringTooLong},
    {"unknown message type",
     [] {
       return Batch{std::vector<uint8_t>{200, 1, 2}};
     },
     DropReason::Malformed, net::WireError::UnknownType},
    {"server-only message type", [] { return Batch{Encoded(MsgWelcome{})}; }, DropReason::Malformed,
     net::WireError::UnknownType},
    {"trailing bytes",
     [] {
       auto bytes = Encoded(CallOn(1001, "Hit"));
       bytes.push_back(0);
       return Batch{bytes};
     },
     DropReason::Malformed, net::WireError::TrailingBytes},
    {"bad value tag",
     [] {
       auto bytes = Encoded(CallOn(1001, "Hit"));
       bytes.back() = 1;    // one argument ...
       bytes.push_back(9);  // ... of a type that does not exist
       return Batch{bytes};
     },
     DropReason::Malformed, net::WireError::BadTag},
    {"spoofed view id (another actor's range)",
     [] {
       MsgInstantiate m;
       m.body.viewIds = {1005};
       m.body.templateName = "Player/Fake";
       return Batch{Encoded(m)};
     },
     DropReason::ViewOutOfRange},
    {"view id already in use",
     [] {
       MsgInstantiate m;
       m.body.viewIds = {3001, 3001};
       m.body.templateName = "Player/Fake";
       return Batch{Encoded(m)};
     },
     DropReason::ViewInUse},
    {"stream write to another's view",
     [] {
       MsgState m;
       m.body.viewId = 1001;
       m.body.payload = {1, 2, 3};
       return Batch{Encoded(m)};
     },
     DropReason::NotOwner},
    {"stream write to a scene view by a non-master",
     [] {
       MsgState m;
       m.body.viewId = 5;
       return Batch{Encoded(m)};
     },
     DropReason::NotOwner},
    {"destroy of another's object by a non-master",
     [] {
       MsgDestroy m;
       m.body.viewId = 1001;
       return Batch{Encoded(m)};
     },
     DropReason::NotOwner},
    {"destroy of a scene view by a non-master",
     [] {
       MsgDestroy m;
       m.body.viewId = 5;
       return Batch{Encoded(m)};
     },
     DropReason::NotOwner},
    {"room traffic before hello is over",  // a second hello
     [] { return Batch{Encoded(MsgHello{})}; }, DropReason::WrongPhase},
    {"call flood over the token bucket", [] { return Batch(600, Encoded(CallOn(1001, "Spam"))); },
     DropReason::RateLimited, net::WireError::Ok, true, size_t(kBucketMessageBurst)},
};

// Two good clients a (master, owns view 1001) and b share a room with the bad raw client
// (actor 3). The bad client sends its messages; then a and b must still talk.
void RunBadCase(const BadCase& c) {
  SCOPED_TRACE(c.name);
  NetWorld w;
  TestPeer& a = w.Add("a");
  a.Matchmake("K", 4);
  ASSERT_TRUE(w.Until([&] { return a.client.InRoom(); }));
  TestPeer& b = w.Add("b");
  b.Matchmake("K", 4);
  ASSERT_TRUE(w.Until([&] { return b.client.InRoom(); }));
  ViewId view = a.client.Instantiate("Player/Knight", {}, {});
  ASSERT_EQ(view, 1001);
  RawPeer bad(w.net);
  w.Frames(2);
  MsgHello hello;
  hello.gameVersion = "1";
  bad.Send(hello, Channel::Control);
  MsgJoinRandom join;
  join.expected = a.Expected();
  join.expectedMaxPlayers = 4;
  bad.Send(join, Channel::Control);
  ASSERT_TRUE(w.Until([&] { return a.client.PlayerCount() == 3; }));

  const auto& metrics = w.net.Server().Metrics();
  uint64_t before = metrics.Drops(c.reason);
  uint64_t wireBefore = metrics.Malformed(c.wire);
  for (const auto& bytes : c.messages()) bad.SendBytes(bytes);
  w.Frames(10);
  bad.Drain();

  EXPECT_GT(metrics.Drops(c.reason), before) << "dropped and counted";
  if (c.wire != net::WireError::Ok) {
    EXPECT_GT(metrics.Malformed(c.wire), wireBefore);
  }
  EXPECT_EQ(bad.closed, c.disconnected);
  if (c.disconnected) {
    EXPECT_EQ(bad.closeReason, uint32_t(RefuseReason::Abuse));
    EXPECT_TRUE(w.Until([&] { return a.client.PlayerCount() == 2; }));
  }
  // Nothing of it reached the good clients, and they still talk.
  for (TestPeer* p : {&a, &b}) {
    EXPECT_LE(p->With("call Spam").size(), c.maxRelayed);
    EXPECT_TRUE(p->With("instantiate Player/Fake").empty());
    EXPECT_TRUE(p->With("destroy").empty());
  }
  const server::Room* room = w.net.Server().FindRoom(a.client.CurrentRoom()->name);
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(room->DestroyedSceneViews().empty()) << "nothing remembered for late joiners";
  EXPECT_NE(b.client.FindObject(view), nullptr);
  a.client.Call(view, "StillHere", CallTarget::Others, {NetValue(1)});
  EXPECT_TRUE(w.Until([&] { return b.Has("call StillHere view 1001 from 1 1"); }, 50));
  EXPECT_TRUE(a.client.InRoom() && b.client.InRoom());
}

TEST(BadClient, EveryBadInputIsDroppedAndCountedOthersUnaffected) {
  for (const BadCase& c : kCases) RunBadCase(c);
}

// Each actor has a share of the room's buffered calls, and the room's bound holds over all.
TEST(BadClient, BufferedCallsStopAtEachActorsShareAndTheRoomBound) {
  NetWorld w;
  std::vector<TestPeer*> peers;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    TestPeer& p = w.Add(name);
    p.Matchmake("K", 8);
    ASSERT_TRUE(w.Until([&] { return p.client.InRoom(); }));
    peers.push_back(&p);
  }
  ViewId view = peers[0]->client.Instantiate("Player/Knight", {}, {});
  ASSERT_TRUE(w.Until([&] { return peers.back()->client.FindObject(view) != nullptr; }));
  // Send slowly enough for the token bucket; the bounds must still hold.
  const size_t each = kMaxBufferedCallsPerActor + 10;
  for (size_t i = 0; i < each; ++i) {
    for (TestPeer* p : peers) p->client.Call(view, "B", CallTarget::AllBuffered, {NetValue(int32_t(i))});
    w.Frame(10);
  }
  w.Frames(5);
  const server::Room* room = w.net.Server().FindRoom(peers[0]->client.CurrentRoom()->name);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->Buffered().size(), kMaxBufferedCallsPerRoom);
  EXPECT_EQ(w.net.Server().Metrics().Drops(DropReason::BufferFull), 5 * each - kMaxBufferedCallsPerRoom);
  for (TestPeer* p : peers) EXPECT_TRUE(p->client.InRoom());
}

// An intruder that fills its share and is thrown out leaves nothing behind: its buffered
// calls go with it, the room takes buffered calls again and late joiners replay only what the
// room still needs (here the master's call on a scene view and the calls to live objects).
TEST(BadClient, ALeaversBufferedCallsGoExceptTheMastersOnSceneViews) {
  NetWorld w;
  TestPeer& a = w.Add("a");
  a.Matchmake("K", 8);
  ASSERT_TRUE(w.Until([&] { return a.client.InRoom(); }));
  ViewId knight = a.client.Instantiate("Player/Knight", {}, {});
  TestView scene(a, 7);
  ASSERT_EQ(a.client.RegisterSceneView(7, &scene), NetClient::Status::Ok);
  a.client.Call(7, "ChooseArena", CallTarget::AllBuffered, {NetValue(2)});
  TestPeer& intruder = w.Add("intruder");
  intruder.Matchmake("K", 8);
  ASSERT_TRUE(w.Until([&] { return intruder.client.InRoom(); }));
  TestView intruderScene(intruder, 7);
  ASSERT_EQ(intruder.client.RegisterSceneView(7, &intruderScene), NetClient::Status::Ok);
  for (size_t i = 0; i < kMaxBufferedCallsPerActor + 5; ++i) {
    intruder.client.Call(i % 2 ? knight : 7, "Junk", CallTarget::OthersBuffered, {NetValue(std::string(200, 'x'))});
    w.Frame(10);
  }
  w.Frames(5);
  const server::Room* room = w.net.Server().FindRoom(a.client.CurrentRoom()->name);
  ASSERT_NE(room, nullptr);
  EXPECT_LE(room->Buffered().size(), 1 + kMaxBufferedCallsPerActor);
  a.client.Call(knight, "Armour", CallTarget::AllBuffered, {NetValue(3)});  // the intruder's share is not the master's
  w.Frames(5);
  EXPECT_EQ(room->Buffered().back().sender, 1);

  intruder.client.Disconnect();
  ASSERT_TRUE(w.Until([&] { return a.client.PlayerCount() == 1; }));
  ASSERT_EQ(room->Buffered().size(), 2u);
  EXPECT_EQ(room->Buffered()[0].viewId, 7);
  EXPECT_EQ(room->Buffered()[1].viewId, knight);

  TestPeer& late = w.Add("late");
  late.Matchmake("K", 8);
  ASSERT_TRUE(w.Until([&] { return late.client.InRoom() && late.View(knight); }));
  TestView lateScene(late, 7);
  w.Frames(5);
  EXPECT_TRUE(late.With("call Junk").empty());
  EXPECT_TRUE(late.Has("call Armour view " + std::to_string(knight) + " from 1 3"));
}

TEST(BadClient, ViewsPerActorAreCapped) {
  NetWorld w;
  TestPeer& a = w.Add("a");
  a.Matchmake("K", 4);
  ASSERT_TRUE(w.Until([&] { return a.client.InRoom(); }));
  for (size_t i = 0; i < kMaxViewsPerActor; ++i) ASSERT_NE(a.client.Instantiate("X", {}, {}), 0);
  EXPECT_EQ(a.client.Instantiate("X", {}, {}), 0);
  EXPECT_EQ(a.client.LastStatus(), NetClient::Status::NoFreeViewId);
  EXPECT_EQ(a.client.Call(1001, "Big", CallTarget::All, {NetValue(std::string(300, 'x'))}),
            NetClient::Status::TooLarge);
}

}  // namespace
}  // namespace arena::test
