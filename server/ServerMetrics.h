#pragma once
// Counters of one room server: messages and bytes in/out by type, drops by reason,
// loop time and round-trip samples. Report() renders them as text lines.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/WireError.h"
#include "server/DropReason.h"

namespace arena::server {

struct ServerGauges {
  size_t peers = 0;
  size_t rooms = 0;
  size_t bufferedCalls = 0;
  size_t bufferedBytes = 0;
  size_t cachedObjects = 0;
  size_t held = 0;  // places held for members whose connection dropped
};

class ServerMetrics {
 public:
  void CountIn(uint8_t type, size_t bytes) {
    msgsIn_[type] += 1;
    bytesIn_[type] += bytes;
  }
  void CountOut(uint8_t type, size_t bytes, size_t recipients) {
    msgsOut_[type] += recipients;
    bytesOut_[type] += bytes * recipients;
  }
  void CountDrop(DropReason r) { drops_[size_t(r)] += 1; }
  void CountMalformed(net::WireError e) {
    drops_[size_t(DropReason::Malformed)] += 1;
    malformed_[size_t(e)] += 1;
  }
  void CountAbuseDisconnect() { abuseDisconnects_ += 1; }
  void CountChallenge() { challenges_ += 1; }  // a connect challenge answered with a cookie
  void CountRejoin() { rejoins_ += 1; }           // a dropped member back in its place
  void CountHoldGivenUp() { holdsGivenUp_ += 1; }  // a held place nobody came back for in time
  // Keeps the latest samples (bounded) for percentiles.
  void SampleLoopMicros(uint32_t us) { Push(loopUs_, us); }
  void SampleRttMillis(uint32_t ms) { Push(rttMs_, ms); }

  uint64_t Drops(DropReason r) const { return drops_[size_t(r)]; }
  uint64_t Malformed(net::WireError e) const { return malformed_[size_t(e)]; }
  uint64_t TotalDrops() const;
  uint64_t MessagesIn(uint8_t type) const { return msgsIn_[type]; }
  uint64_t BytesIn(uint8_t type) const { return bytesIn_[type]; }
  uint64_t MessagesOut(uint8_t type) const { return msgsOut_[type]; }
  uint64_t TotalMessagesOut() const;
  uint64_t TotalBytesOut() const;
  uint64_t AbuseDisconnects() const { return abuseDisconnects_; }
  uint64_t Challenges() const { return challenges_; }
  uint64_t Rejoins() const { return rejoins_; }
  uint64_t HoldsGivenUp() const { return holdsGivenUp_; }
  void ClearRttSamples() { rttMs_.clear(); }

  // Multi-line text: gauges, traffic by type, drops by reason, percentiles.
  std::string Report(const ServerGauges& g) const;

 private:
  static constexpr size_t kMaxSamples = 4096;
  static void Push(std::vector<uint32_t>& v, uint32_t x) {
    if (v.size() >= kMaxSamples) v.erase(v.begin(), v.begin() + kMaxSamples / 2);
    v.push_back(x);
  }
  std::array<uint64_t, 256> msgsIn_{}, bytesIn_{}, msgsOut_{}, bytesOut_{};
  std::array<uint64_t, size_t(DropReason::Count)> drops_{};
  std::array<uint64_t, size_t(net::WireError::Count)> malformed_{};
  uint64_t abuseDisconnects_ = 0;
  uint64_t challenges_ = 0;
  uint64_t rejoins_ = 0;
  uint64_t holdsGivenUp_ = 0;
  std::vector<uint32_t> loopUs_;
  std::vector<uint32_t> rttMs_;
};

}  // namespace arena::server
