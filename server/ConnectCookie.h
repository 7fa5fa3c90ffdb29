#pragma once
// The server's side of the connect challenge (platform/net/ConnectChallenge.h): a cookie is a
// keyed hash (SipHash-2-4 under a random per-process key) of the client's address, its port
// and the current 10-second period, so the server keeps no state per request and a cookie
// cannot be computed without the key. A cookie of this period or the previous one is accepted.
#include <array>
#include <cstdint>

namespace arena::server {

class ConnectCookie {
 public:
  ConnectCookie();  // a fresh random key
  explicit ConnectCookie(const std::array<uint8_t, 16>& key) : key_(key) {}

  static constexpr uint64_t kPeriodMs = 10'000;
  uint32_t Make(uint32_t addressHost, uint16_t port, uint64_t nowMs) const;
  bool Check(uint32_t addressHost, uint16_t port, uint32_t cookie, uint64_t nowMs) const;

 private:
  uint32_t Hash(uint32_t addressHost, uint16_t port, uint64_t period) const;
  std::array<uint8_t, 16> key_{};
};

}  // namespace arena::server
