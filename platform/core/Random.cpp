/*
 * Produces random integers and floats from one generator per world, so a seed fixes the sequence
 * for a given order of calls.
 */
#include "platform/core/Random.h"

#include "platform/core/World.h"

namespace arena {
namespace {
// xoshiro256** seeded through splitmix64: fast, small state, good quality.
struct Generator {
  uint64_t seed = 0x9E3779B97F4A7C15ull;
  uint64_t s[4] = {};
  Generator() { Reseed(seed); }
  static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  void Reseed(uint64_t value) {
    seed = value;
    uint64_t x = value;
    // SplitMix advances x, so the four words differ and at most one is zero; an all-zero state
    // would yield zeros forever.
    for (uint64_t& word : s) word = SplitMix(x);
  }
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t Next() {
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
};
Generator& Gen() { return World::Current().State<Generator>(); }
}  // namespace

void Random::SetSeed(uint64_t seed) { Gen().Reseed(seed); }
uint64_t Random::Seed() { return Gen().seed; }
uint64_t Random::Next() { return Gen().Next(); }

int Random::Range(int min, int maxExclusive) {
  // An empty range draws nothing, so the sequence does not advance.
  if (maxExclusive <= min) return min;
  // Widened to 64 bits so that the full int range does not overflow. For min -3 and maxExclusive 4
  // the span is 7, and remainders 0 to 6 give -3 to 3.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<int64_t>(Gen().Next() % span));
}

float Random::Value() {
  // 24 random bits over [0, 2^24] inclusive of both ends.
  return static_cast<float>(Gen().Next() % ((1u << 24) + 1)) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float maxInclusive) { return min + (maxInclusive - min) * Value(); }

}  // namespace arena
