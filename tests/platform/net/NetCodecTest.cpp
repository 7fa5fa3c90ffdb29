// The wire schema: round trips, declared bounds on both sides, and that no prefix or damaged
// copy of a valid message decodes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/net/NetCodec.h"
#include "platform/net/NetStateStream.h"

namespace arena::net {
namespace {

// Carries each kind of value an argument can have in these tests, so one message exercises the
// encoding of all of them.
MsgCall SampleCall() {
  MsgCall m;
  m.body.viewId = 2001;
  m.body.method = "SyncInformationPlayer";
  m.body.target = CallTarget::AllBuffered;
  // The last value is the smallest 32-bit int. It is written as a subtraction because 2147483648
  // does not fit an int, so negating that literal would give a wider type.
  m.body.args = {NetValue(7),
                 NetValue(std::string("Zed")),
                 NetValue(1.5f),
                 NetValue(true),
                 NetValue(Vec3{1, 2, 3}),
                 NetValue(Quat{0, 0.7f, 0, 0.7f}),
                 NetValue(-2147483647 - 1)};
  return m;
}

MsgInstantiate SampleInstantiate() {
  MsgInstantiate m;
  m.body.viewIds = {3001, 3002};
  m.body.templateName = "Player/Knight";
  m.body.position = {1, 2, 3};
  m.body.rotation = {0, 0, 0, 1};
  m.body.group = 4;
  // A single int at the very end of the message; the damage test below finds its tag by counting
  // back from the last byte.
  m.body.data = {NetValue(5)};
  return m;
}

// Encoded samples that the round-trip and the prefix tests share. A message type added here is
// covered by both.
std::vector<std::vector<uint8_t>> ValidClientMessages() {
  std::vector<std::vector<uint8_t>> out;
  auto add = [&out](const auto& m) {
    std::vector<uint8_t> b;
    EXPECT_EQ(NetCodec::EncodeClient(m, b), WireError::Ok);
    out.push_back(b);
  };
  MsgHello hello;
  hello.gameVersion = "1.2";
  hello.nickname = "Player";
  add(hello);
  add(MsgJoinLobby{});
  MsgJoinRandom jr;
  jr.expected = {{"QuorvantisTypeGameBattle Royale ModeSizeRoom7",
                  NetValue(std::string("QuorvantisTypeGameBattle Royale ModeSizeRoom7"))}};
  jr.expectedMaxPlayers = 2;
  add(jr);
  MsgCreateRoom cr;
  cr.maxPlayers = 8;
  cr.props = {{"a", NetValue(1)}, {"b", NetValue(std::string("x"))}};
  // Names one of the two properties above.
  cr.lobbyKeys = {"a"};
  add(cr);
  add(MsgLeaveRoom{});
  add(MsgSetRoomOpen{false});
  add(SampleInstantiate());
  MsgDestroy d;
  d.body.viewId = 1001;
  add(d);
  add(SampleCall());
  MsgState st;
  st.body.viewId = 5;
  st.body.payload = {1, 2, 3, 4};
  add(st);
  return out;
}

TEST(NetCodec, EveryClientMessageRoundTripsExactly) {
  for (const auto& bytes : ValidClientMessages()) {
    SCOPED_TRACE(MsgTypeName(bytes[0]));
    ClientMessage m;
    ASSERT_EQ(NetCodec::DecodeClient(bytes, m), WireError::Ok);
    std::vector<uint8_t> again;
    // Encodes whichever message type was decoded. Comparing bytes catches a lost or altered field
    // without needing an equality operator on the message types.
    std::visit([&again](const auto& msg) { EXPECT_EQ(NetCodec::EncodeClient(msg, again), WireError::Ok); }, m);
    EXPECT_EQ(again, bytes);
  }
}

TEST(NetCodec, NoStrictPrefixOrExtendedCopyDecodes) {
  for (const auto& bytes : ValidClientMessages()) {
    SCOPED_TRACE(MsgTypeName(bytes[0]));
    // Starts at 0, so the empty message counts as a prefix too, and stops one byte short of the
    // full message.
    for (size_t n = 0; n < bytes.size(); ++n) {
      ClientMessage m;
      std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + n);
      EXPECT_NE(NetCodec::DecodeClient(prefix, m), WireError::Ok) << "prefix of " << n;
    }
    std::vector<uint8_t> longer = bytes;
    // One spare byte is enough: the decoder has to use up the whole buffer and not stop after the
    // last field.
    longer.push_back(0);
    ClientMessage m;
    EXPECT_EQ(NetCodec::DecodeClient(longer, m), WireError::TrailingBytes);
  }
}

TEST(NetCodec, RelayedMessageCarriesTheStampedSenderAndTheSameBody) {
  std::vector<uint8_t> call;
  ASSERT_EQ(NetCodec::EncodeClient(SampleCall(), call), WireError::Ok);
  std::vector<uint8_t> relayed;
  // Works on the bytes already encoded by the client. The result takes the type Called and the
  // sender 42, while the body has to come through unchanged.
  NetCodec::StampRelay(MsgType::Called, 42, call, relayed);
  ServerMessage m;
  ASSERT_EQ(NetCodec::DecodeServer(relayed, m), WireError::Ok);
  // std::get throws if the decoded message is of another type, so a wrong type byte fails the test
  // here.
  const auto& c = std::get<MsgCalled>(m);
  EXPECT_EQ(c.sender, 42);
  EXPECT_EQ(c.body.method, "SyncInformationPlayer");
  EXPECT_EQ(c.body.args, SampleCall().body.args);
}

TEST(NetCodec, BoundsHoldOnWriteAndOnRead) {
  struct Case {
    const char* name;
    std::function<void(MsgCall&)> change;
    WireError expected;
  };
  // Bounds are tried at the limit and one past it where that matters. In the case of four strings,
  // each is exactly as long as a single string may be, so it is their sum that breaks the limit on
  // argument bytes.
  const Case cases[] = {
      {"method at its bound", [](MsgCall& m) { m.body.method = std::string(kMaxMethodNameBytes, 'm'); }, WireError::Ok},
      {"method over its bound", [](MsgCall& m) { m.body.method = std::string(kMaxMethodNameBytes + 1, 'm'); },
       WireError::StringTooLong},
      {"empty method", [](MsgCall& m) { m.body.method.clear(); }, WireError::OutOfRange},
      {"string argument over its bound",
       [](MsgCall& m) { m.body.args = {NetValue(std::string(kMaxStringValueBytes + 1, 's'))}; },
       WireError::StringTooLong},
      {"too many arguments", [](MsgCall& m) { m.body.args = NetArgs(kMaxCallArgs + 1, NetValue(1)); },
       WireError::TooManyItems},
      {"argument bytes over the bound",
       [](MsgCall& m) { m.body.args = NetArgs(4, NetValue(std::string(kMaxStringValueBytes, 's'))); },
       WireError::TooLarge},
      {"view id zero", [](MsgCall& m) { m.body.viewId = 0; }, WireError::OutOfRange},
      {"view id over the largest", [](MsgCall& m) { m.body.viewId = kMaxViewId + 1; }, WireError::OutOfRange},
      {"target out of range", [](MsgCall& m) { m.body.target = CallTarget(9); }, WireError::OutOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case changes a fresh copy, so the one change is the sole reason for the result.
    MsgCall m = SampleCall();
    c.change(m);
    std::vector<uint8_t> bytes;
    EXPECT_EQ(NetCodec::EncodeClient(m, bytes), c.expected);
  }
}

TEST(NetCodec, DamagedFieldsAreRejectedWithTheirReason) {
  std::vector<uint8_t> inst;
  ASSERT_EQ(NetCodec::EncodeClient(SampleInstantiate(), inst), WireError::Ok);
  // Layout: [type][count][id x2 (4 bytes each)][name len u16][name][pos 12][rot 16][group][data]
  size_t posAt = 1 + 1 + 8 + 2 + std::string("Player/Knight").size();
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    WireError expected;
  };
  // By the layout above, the count is byte 1, the ids are bytes 2 to 9, the name length is bytes
  // 10 and 11 and the name starts at 12. With its 13 characters the position starts at 25. The
  // data ends in a tag and a 4-byte int, which puts the tag 5 bytes before the end. A change to
  // the layout has to be followed here.
  const Case cases[] = {
      {"zero view ids", [](auto& b) { b[1] = 0; }, WireError::OutOfRange},
      {"too many view ids", [](auto& b) { b[1] = uint8_t(kMaxViewIdsPerObject + 1); }, WireError::TooManyItems},
      {"name length past the end",
       [](auto& b) {
         // Read in either byte order this is at least 255, far more than the bytes left in the
         // message.
         b[10] = 0xFF;
         b[11] = 0x00;
       },
       WireError::StringTooLong},
      {"position is NaN",
       [posAt](auto& b) {
         float nan = std::nanf("");
         // Overwrites the first position component in place, so the length stays right and the
         // value alone is at fault.
         std::memcpy(&b[posAt], &nan, 4);
       },
       WireError::NotFinite},
      {"value tag unknown", [](auto& b) { b[b.size() - 5] = 17; }, WireError::BadTag},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = inst;
    c.damage(bytes);
    ClientMessage m;
    EXPECT_EQ(NetCodec::DecodeClient(bytes, m), c.expected);
  }
  // Property lists refuse a duplicated name.
  MsgCreateRoom cr;
  // The values differ, so the repeated name alone is what gets refused, and already while
  // encoding.
  cr.props = {{"a", NetValue(1)}, {"a", NetValue(2)}};
  std::vector<uint8_t> bytes;
  EXPECT_EQ(NetCodec::EncodeClient(cr, bytes), WireError::DuplicateKey);
  ClientMessage m;
  EXPECT_EQ(NetCodec::DecodeClient(std::vector<uint8_t>{}, m), WireError::Empty);
  // One byte over the limit, with contents that are no valid message either: the size is what gets
  // reported.
  EXPECT_EQ(NetCodec::DecodeClient(std::vector<uint8_t>(kMaxClientMessageBytes + 1, 1), m), WireError::TooLarge);
}

TEST(NetStateStream, ReadsBackWhatWasWrittenInOrderAndRefusesWrongTypes) {
  NetStateStream w;
  EXPECT_TRUE(w.IsWriting());
  w.SendNext(Vec3{1, 2, 3});
  w.SendNext(Quat{0, 0, 0, 1});
  w.SendNext(2.5f);
  NetStateStream r(w.Bytes());
  EXPECT_TRUE(r.IsReading());
  Vec3 v;
  Quat q;
  // Has a different type from the float that is next in the stream when it is used.
  int32_t wrong = 0;
  EXPECT_TRUE(r.Receive(v));
  EXPECT_TRUE(r.Receive(q));
  EXPECT_FALSE(r.Receive(wrong)) << "a float is not an int";
  EXPECT_FALSE(r.Receive(v)) << "nothing left";
  // The last read into v failed, so this also shows that a failed read leaves its target as it
  // was.
  EXPECT_EQ(v, (Vec3{1, 2, 3}));
  EXPECT_EQ(q, (Quat{0, 0, 0, 1}));
  NetStateStream big;
  // Forty quaternions of four floats take 640 bytes before any tags. Running over the limit sets a
  // flag that the writer has to query; SendNext itself does not stop the loop.
  for (int i = 0; i < 40; ++i) big.SendNext(Quat{});
  EXPECT_TRUE(big.Overflowed());
}

}  // namespace
}  // namespace arena::net
