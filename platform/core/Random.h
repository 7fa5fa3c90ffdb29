#pragma once
// The one seedable random generator of the program (--seed). Game code draws every
// random number here so that a seed reproduces a run.
#include <cstdint>

namespace arena {

class Random {
 public:
  static void SetSeed(uint64_t seed);
  static uint64_t Seed();
  // Integer in [min, maxExclusive); returns min when the range is empty.
  static int Range(int min, int maxExclusive);
  // Float in [min, maxInclusive].
  static float Range(float min, float maxInclusive);
  // Float in [0, 1].
  static float Value();
  static uint64_t Next();
};

}  // namespace arena
