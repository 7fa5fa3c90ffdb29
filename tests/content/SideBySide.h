#pragma once
// One offline match run in several worlds side by side (GameClients): how each world starts
// it, and the hash its state is compared by.
#include <cmath>
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"
#include "tests/support/GameClients.h"

namespace arena::test {

// FNV-1a over what is added. Floats count in thousandths (millimetres, hundredths of a point
// of health): the same play rounds the same way.
class StateHash {
 public:
  void Add(uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      hash_ ^= (v >> (8 * i)) & 0xff;
      hash_ *= 0x100000001b3ull;
    }
  }
  void Add(const std::string& s) {
    for (unsigned char c : s) {
      hash_ ^= c;
      hash_ *= 0x100000001b3ull;
    }
    Add(uint64_t{s.size()});
  }
  void Add(float v) { Add(static_cast<uint64_t>(static_cast<int64_t>(std::llround(v * 1000.0f)))); }
  void Add(const glm::vec3& v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

// Starts the offline level (0-based, as saved) in this world from a first start's save, on
// the given seed.
inline void StartLevel(GameClient& c, uint64_t seed, int level) {
  c.MakeCurrent();
  Random::SetSeed(seed);
  SaveData::SeedMainMenu();
  SaveData::WriteBaseRatings();
  Prefs::SetString(PrefsKeys::OfflineMode, "Level");
  Prefs::SetInt(PrefsKeys::Level, level);
  c.LoadScene("GameplayOffline");
}

}  // namespace arena::test
