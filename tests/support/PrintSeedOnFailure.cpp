// Linked into every test program (tests/CMakeLists.txt): when a test fails, the seed of the
// random generator of the current world is printed, so that a failure that depends on the
// draws can be replayed (Random::SetSeed with that value). Tests that seed several worlds
// (GameClients) print each client's seed as well.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>

#include "platform/core/Random.h"

namespace {

class PrintSeedOnFailure : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo& info) override {
    if (info.result() && info.result()->Failed())
      std::printf("[  SEED    ] %s.%s: random seed %" PRIu64 "\n", info.test_suite_name(), info.name(),
                  arena::Random::Seed());
  }
};

const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new PrintSeedOnFailure);
  return true;
}();

}  // namespace
