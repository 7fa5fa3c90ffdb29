/*
 * Makes and checks connect cookies without storing them. Make and Check both go through Hash,
 * which packs address, port and period into 14 bytes and keeps the low 32 bits of the keyed hash.
 * Both need the same clock and the same form of address and port, or no cookie matches.
 */
#include "server/ConnectCookie.h"

#include <random>

namespace arena::server {

namespace {
uint64_t Rotl(uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }
// Reads the bytes as little-endian one at a time, so neither the machine's byte order nor the
// alignment of p matters.
uint64_t Load64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// SipHash-2-4 of a message of at most 15 bytes (all this needs).
uint64_t SipHash(const std::array<uint8_t, 16>& key, const uint8_t* m, size_t length) {
  uint64_t k0 = Load64(key.data()), k1 = Load64(key.data() + 8);
  uint64_t v0 = 0x736f6d6570736575ULL ^ k0, v1 = 0x646f72616e646f6dULL ^ k1;
  uint64_t v2 = 0x6c7967656e657261ULL ^ k0, v3 = 0x7465646279746573ULL ^ k1;
  auto round = [&] {
    v0 += v1;
    v1 = Rotl(v1, 13);
    v1 ^= v0;
    v0 = Rotl(v0, 32);
    v2 += v3;
    v3 = Rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = Rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = Rotl(v1, 17);
    v1 ^= v2;
    v2 = Rotl(v2, 32);
  };
  auto absorb = [&](uint64_t word) {
    v3 ^= word;
    round();
    round();
    v0 ^= word;
  };
  size_t full = length / 8 * 8;
  for (size_t i = 0; i < full; i += 8) absorb(Load64(m + i));
  // The last word holds the leftover bytes from the bottom and the length in its top byte. For the
  // 14-byte message, 8 bytes are absorbed first, then 6 fill bits 0-47 and the 14 sits in bits
  // 56-63.
  uint64_t last = uint64_t(length & 0xff) << 56;
  for (size_t i = full; i < length; ++i) last |= uint64_t(m[i]) << (8 * (i - full));
  absorb(last);
  v2 ^= 0xff;
  for (int i = 0; i < 4; ++i) round();
  return v0 ^ v1 ^ v2 ^ v3;
}
}  // namespace

ConnectCookie::ConnectCookie() {
  std::random_device random;
  for (size_t i = 0; i < key_.size(); i += 4) {
    uint32_t r = random();
    for (size_t j = 0; j < 4; ++j) key_[i + j] = uint8_t(r >> (8 * j));
  }
}

uint32_t ConnectCookie::Hash(uint32_t addressHost, uint16_t port, uint64_t period) const {
  uint8_t m[14];
  for (int i = 0; i < 4; ++i) m[i] = uint8_t(addressHost >> (8 * i));
  m[4] = uint8_t(port);
  m[5] = uint8_t(port >> 8);
  for (int i = 0; i < 8; ++i) m[6 + i] = uint8_t(period >> (8 * i));
  return uint32_t(SipHash(key_, m, sizeof m));
}

uint32_t ConnectCookie::Make(uint32_t addressHost, uint16_t port, uint64_t nowMs) const {
  return Hash(addressHost, port, nowMs / kPeriodMs);
}

bool ConnectCookie::Check(uint32_t addressHost, uint16_t port, uint32_t cookie, uint64_t nowMs) const {
  uint64_t period = nowMs / kPeriodMs;
  // A cookie made at 19,999 ms (period 1) still passes at 29,999 ms (period 2) and fails at 30,000
  // ms. The test for period 0 keeps the subtraction from wrapping.
  return cookie == Hash(addressHost, port, period) || (period > 0 && cookie == Hash(addressHost, port, period - 1));
}

}  // namespace arena::server
