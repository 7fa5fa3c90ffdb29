/*
 * Runs argument lists through ParseCommandLine and checks either the options it fills in or the
 * exact error text. The tests go through Parse, which builds the argv a real start would pass.
 * Since whole messages are compared, a change of wording in the parser must be made here too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/CommandLine.h"

namespace arena {
namespace {

bool Parse(std::vector<std::string> args, Options& options, std::string* error) {
  // The program name goes in before the pointers are taken, because an insert can move the
  // strings. They die when Parse returns, yet the tests read the options afterwards, so Options
  // has to hold its own copies.
  args.insert(args.begin(), "arena");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options, error);
}

TEST(CommandLine, GoodFlagsAreRead) {
  Options o;
  std::string error;
  // Mixes both spellings, a value as the next argument and one after an equals sign.
  ASSERT_TRUE(Parse({"--headless", "--seconds", "2.5", "--frames=30", "--seed", "42", "--scene", "MainMenu",
                     "--data-dir", "/tmp/x", "--window", "1920x1080", "--server", "127.0.0.1:7777", "--dump-tree",
                     "--safe-area", "96,0,40,24"},
                    o, &error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_DOUBLE_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.frames, 30);
  EXPECT_EQ(*o.seed, 42u);
  EXPECT_EQ(o.scene, "MainMenu");
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.windowWidth, 1920);
  EXPECT_EQ(o.windowHeight, 1080);
  EXPECT_EQ(o.server, "127.0.0.1:7777");
  EXPECT_TRUE(o.dumpTree);
  EXPECT_EQ(o.safeInsets, (Screen::Insets{96, 0, 40, 24}));
}

TEST(CommandLine, AdsSettingsAreRead) {
  Options o;
  std::string error;
  // The defaults have to be read before Parse overwrites them.
  EXPECT_FLOAT_EQ(o.adsFill, 1.0f);
  EXPECT_LE(o.adsDelay, 1.0f);  // a video is ready within a second by default
  ASSERT_TRUE(Parse({"--ads-fill", "0.25", "--ads-delay=3", "--ads-offline"}, o, &error)) << error;
  EXPECT_FLOAT_EQ(o.adsFill, 0.25f);
  EXPECT_FLOAT_EQ(o.adsDelay, 3.0f);
  EXPECT_TRUE(o.adsOffline);
}

TEST(CommandLine, BadFlagsAndValuesAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // A value starting with a minus sign is still taken as the value: "--seconds -1" is a bad value,
  // not a missing one. Some entries are well formed but out of range, such as port 99999, above
  // the limit of 65535. The nan entries matter because every ordered comparison with nan is false,
  // so a plain "too small or too large" check would let it through.
  const std::vector<Case> cases = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--seconds"}, "option --seconds needs a value"},
      {{"--seconds", "soon"}, "bad value for --seconds: 'soon'"},
      {{"--seconds", "-1"}, "bad value for --seconds: '-1'"},
      {{"--frames", "1.5"}, "bad value for --frames: '1.5'"},
      {{"--seed", "-3"}, "bad value for --seed: '-3'"},
      {{"--window", "big"}, "bad value for --window: 'big'"},
      {{"--window", "10x10"}, "bad value for --window: '10x10'"},
      {{"--server", "localhost"}, "bad value for --server: 'localhost'"},
      {{"--server", "host:99999"}, "bad value for --server: 'host:99999'"},
      {{"--frame-time", "1e-30"}, "bad value for --frame-time: '1e-30'"},
      {{"--frame-time", "nan"}, "bad value for --frame-time: 'nan'"},
      {{"--headless=yes"}, "option --headless takes no value"},
      {{"--ads-fill", "1.5"}, "bad value for --ads-fill: '1.5'"},
      {{"--ads-fill", "nan"}, "bad value for --ads-fill: 'nan'"},
      {{"--ads-delay", "-2"}, "bad value for --ads-delay: '-2'"},
      {{"--safe-area", "10,0,10"}, "bad value for --safe-area: '10,0,10'"},
      {{"--safe-area", "10,0,10,0,5"}, "bad value for --safe-area: '10,0,10,0,5'"},
      {{"--safe-area", "-1,0,0,0"}, "bad value for --safe-area: '-1,0,0,0'"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so no option or message carries over from the one before.
    Options o;
    std::string error;
    EXPECT_FALSE(Parse(c.args, o, &error)) << c.args[0];
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace arena
