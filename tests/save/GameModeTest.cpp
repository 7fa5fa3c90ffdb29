// The mode table: every stored mode text parses to its mode and back; anything else is no mode.
#include <gtest/gtest.h>

#include "save/GameMode.h"

namespace arena::test {
namespace {

TEST(GameMode, StoredTextsParseBothWaysAndAnythingElseIsNoMode) {
  for (OnlineMode m : kOnlineModes) EXPECT_EQ(ParseOnlineMode(NameOf(m)), m) << NameOf(m);
  for (const char* other : {"", "BattleRoyale", "solo mode", "Solo Mode ", "Level"})
    EXPECT_EQ(ParseOnlineMode(other), OnlineMode::None) << other;
  EXPECT_EQ(ParseOfflineMode("Level"), OfflineMode::Level);
  EXPECT_EQ(ParseOfflineMode("Survival"), OfflineMode::Survival);
  EXPECT_EQ(ParseOfflineMode(""), OfflineMode::None);
  EXPECT_EQ(ParseOfflineMode("IO Mode"), OfflineMode::None);
}

}  // namespace
}  // namespace arena::test
