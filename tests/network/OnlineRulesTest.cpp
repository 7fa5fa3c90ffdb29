// The rules of the online components that need no room: matchmaking keys and room sizes, the
// status label's words and dots, the smoothing step sizes, the messages of a lost connection.
#include <gtest/gtest.h>

#include <vector>

#include "network/ConnectAndJoinRandom.h"
#include "network/NetworkSmoothing.h"
#include "network/ShowStatusNetwork.h"

namespace arena {
namespace {

TEST(Matchmaking, RoomSizeAndKeyPerMode) {
  struct Case {
    const char* mode;
    int size;
    const char* key;
  } cases[] = {
      {"Solo Mode", 2, "QuorvantisTypeGameSolo ModeSizeRoom2"},
      {"Deathmatch Mode", 8, "QuorvantisTypeGameDeathmatch ModeSizeRoom8"},
      {"Battle Royale Mode", 7, "QuorvantisTypeGameBattle Royale ModeSizeRoom7"},
      {"IO Mode", 8, "QuorvantisTypeGameIO ModeSizeRoom8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConnectAndJoinRandom::SizeRoomFor(c.mode), c.size) << c.mode;
    EXPECT_EQ(ConnectAndJoinRandom::MatchmakingKey(c.mode, c.size), c.key);
  }
  EXPECT_EQ(ConnectAndJoinRandom::SizeRoomFor("Level"), 0);  // leaves "SizeRoom" alone
  // Same size, other mode; same mode, other size: never the same room.
  EXPECT_NE(ConnectAndJoinRandom::MatchmakingKey("Deathmatch Mode", 8),
            ConnectAndJoinRandom::MatchmakingKey("IO Mode", 8));
  EXPECT_NE(ConnectAndJoinRandom::MatchmakingKey("Solo Mode", 2), ConnectAndJoinRandom::MatchmakingKey("Solo Mode", 3));
}

TEST(StatusLabel, StateNameInWordsAndCyclingDots) {
  EXPECT_EQ(ShowStatusNetwork::SpacedStateName("ConnectedToMasterServer"), " Connected To Master Server");
  EXPECT_EQ(ShowStatusNetwork::SpacedStateName("JoinedLobby"), " Joined Lobby");
  EXPECT_EQ(ShowStatusNetwork::ConnectingDots(0.0f), "");
  EXPECT_EQ(ShowStatusNetwork::ConnectingDots(0.4f), " .");
  EXPECT_EQ(ShowStatusNetwork::ConnectingDots(1.0f), " . . .");
  EXPECT_EQ(ShowStatusNetwork::ConnectingDots(1.34f), "");
}

TEST(LostConnection, EveryCauseButTheGamesOwnLeaveIsExplained) {
  using C = net::DisconnectCause;
  EXPECT_EQ(ConnectAndJoinRandom::DisconnectMessage(C::DisconnectByClientLogic), "");
  EXPECT_NE(ConnectAndJoinRandom::DisconnectMessage(C::VersionMismatch).find("VERSION"), std::string::npos);
  EXPECT_NE(ConnectAndJoinRandom::DisconnectMessage(C::ServerFull).find("FULL"), std::string::npos);
  for (C c :
       {C::ExceptionOnConnect, C::InvalidAddress, C::ServerTimeout, C::DisconnectByServerLogic, C::DisconnectByAbuse})
    EXPECT_FALSE(ConnectAndJoinRandom::DisconnectMessage(c).empty()) << static_cast<int>(c);
}

// A steady stream with one sample every 5 physics steps of 0.02 s: the measured interval is
// 0.08 s (four steps without a sample), so t = 4; the position moves 1/3/3 of the gap in the
// step after each detection step and 1/4/3 in the other four.
TEST(Smoothing, StepSizesOfASteadyStream) {
  const float dt = 0.02f, interval = 0.08f;
  int count = 0;
  std::vector<float> speeds;
  for (int sample = 0; sample < 3; ++sample) {
    count = 0;  // a sample was read
    for (int step = 0; step < 5; ++step) {
      float t = 0;
      speeds.push_back(NetworkSmoothing::StepSpeed(interval, dt, count, NetworkSmoothing::kPositionDivisor, &t));
      EXPECT_FLOAT_EQ(t, 4.0f);
      if (step > 0) count = 0;  // steps that find no new sample reset the counter
    }
  }
  for (size_t i = 0; i < speeds.size(); ++i)
    EXPECT_NEAR(speeds[i], i % 5 == 1 ? 1.0f / 9.0f : 1.0f / 12.0f, 1e-5f) << "step " << i;
  // No interval measured yet, or an interval below one step: the copy jumps the whole gap.
  count = 0;
  EXPECT_EQ(NetworkSmoothing::StepSpeed(0.0f, dt, count, 3.0f), 1.0f);
  EXPECT_EQ(NetworkSmoothing::StepSpeed(0.005f, dt, count, 3.0f), 1.0f);
}

}  // namespace
}  // namespace arena
