// The client without a server: offline mode, state names, refusals of the client API.
#include <gtest/gtest.h>

#include "tests/server/NetWorld.h"

namespace arena::test {
namespace {

TEST(NetClientOffline, EverythingRunsLocallyWithThisClientAsMaster) {
  // No transport is given, since offline mode does not need one.
  TestPeer p(NetClient::Clock{}, nullptr, "", 0, "solo");
  p.client.SetOfflineMode(true);
  // Events are delivered from Service, so the log is read after it has run, here and after joining
  // and leaving.
  p.client.Service();
  EXPECT_TRUE(p.Has("connected"));
  EXPECT_TRUE(p.client.IsConnected());
  ASSERT_EQ(p.client.JoinRandomRoom({{"K", NetValue(1)}}, 2), NetClient::Status::Ok);
  p.client.Service();
  EXPECT_TRUE(p.Has("joined offline room"));
  EXPECT_TRUE(p.client.IsMasterClient());
  EXPECT_EQ(p.client.PlayerCount(), 1u);
  ViewId id = p.client.Instantiate("Player/Knight", {}, {});
  // Actor 1 owns the ids that start at 1000, and the first one, 1000 itself, stays unused, so the
  // first object gets 1 * 1000 + 1.
  EXPECT_EQ(id, 1001);
  EXPECT_TRUE(p.Has("instantiate Player/Knight 1001 by 1"));
  EXPECT_TRUE(p.client.IsMine(id));
  // The lone client is also the master, so each target except Others includes it.
  for (auto [target, runs] : {std::pair{CallTarget::All, true},
                              {CallTarget::Others, false},
                              {CallTarget::MasterClient, true},
                              {CallTarget::AllBuffered, true}}) {
    // Without this, a call logged for an earlier target would make the check for the current one
    // pass.
    p.events.clear();
    EXPECT_EQ(p.client.Call(id, "Hit", target, {NetValue(3)}), NetClient::Status::Ok);
    // The logged text ends with the sender, 1, and then the argument, 3.
    EXPECT_EQ(p.Has("call Hit view 1001 from 1 3"), runs) << int(target);
  }
  EXPECT_EQ(p.client.Destroy(id), NetClient::Status::Ok);
  EXPECT_TRUE(p.Has("destroy 1001"));
  EXPECT_EQ(p.client.LeaveRoom(), NetClient::Status::Ok);
  p.client.Service();
  EXPECT_TRUE(p.Has("left-room"));
  EXPECT_EQ(p.client.RoundTripMs(), 0u);
}

TEST(NetClientOffline, OperationsOutsideARoomAreRefusedWithAStatus) {
  NetClient c;
  EXPECT_EQ(c.JoinRandomRoom({}, 2), NetClient::Status::NotConnected);
  // Instantiate returns a view id, so it reports failure as 0 and leaves the reason in LastStatus,
  // which has to be read before another operation replaces it.
  EXPECT_EQ(c.Instantiate("X", {}, {}), 0);
  EXPECT_EQ(c.LastStatus(), NetClient::Status::NotInRoom);
  EXPECT_EQ(c.Call(1001, "M", CallTarget::All), NetClient::Status::NotInRoom);
  EXPECT_EQ(c.LeaveRoom(), NetClient::Status::NotInRoom);
  EXPECT_EQ(c.SetRoomOpen(false), NetClient::Status::NotInRoom);
  EXPECT_EQ(c.Connect(nullptr, "h", 1), NetClient::Status::InvalidArgument);
  EXPECT_FALSE(c.IsMasterClient());
  EXPECT_EQ(c.PlayerCount(), 0u);
}

TEST(NetClientOffline, StateNamesAreReadable) {
  using S = NetClient::ClientState;
  const std::pair<S, const char*> names[] = {
      {S::PeerCreated, "PeerCreated"},
      {S::ConnectingToMasterServer, "ConnectingToMasterServer"},
      {S::ConnectedToMasterServer, "ConnectedToMasterServer"},
      {S::JoinedLobby, "JoinedLobby"},
      {S::Joining, "Joining"},
      {S::Joined, "Joined"},
      {S::Leaving, "Leaving"},
      {S::Disconnecting, "Disconnecting"},
      {S::Disconnected, "Disconnected"},
  };
  // Compares the text and not the pointers, which need not be equal for equal literals.
  for (auto [state, name] : names) EXPECT_STREQ(NetClient::StateName(state), name);
  EXPECT_STREQ(NetClient::CauseName(DisconnectCause::ExceptionOnConnect), "ExceptionOnConnect");
}

TEST(NetClientOffline, RatesAreClampedToAtLeastOnePerSecond) {
  NetClient c;
  c.SetSendRate(50);
  c.SetSerializationRate(25);
  EXPECT_EQ(c.SendRate(), 50);
  EXPECT_EQ(c.SerializationRate(), 25);
  // Zero is raised to the lowest rate, 1, and is not refused.
  c.SetSendRate(0);
  EXPECT_EQ(c.SendRate(), 1);
}

}  // namespace
}  // namespace arena::test
