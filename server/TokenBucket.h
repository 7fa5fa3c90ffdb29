#pragma once
// A token bucket: `rate` tokens per second up to `burst`; Take(cost) succeeds while enough
// tokens are left. Time is passed in (milliseconds), never read from a clock.
#include <algorithm>
#include <cstdint>

namespace arena::server {

class TokenBucket {
 public:
  TokenBucket(double rate, double burst) : rate_(rate), burst_(burst), tokens_(burst) {}

  bool Take(double cost, uint64_t nowMs) {
    if (nowMs > lastMs_) {
      tokens_ = std::min(burst_, tokens_ + rate_ * double(nowMs - lastMs_) / 1000.0);
      lastMs_ = nowMs;
    }
    if (tokens_ < cost) return false;
    tokens_ -= cost;
    return true;
  }
  double Tokens() const { return tokens_; }

 private:
  double rate_;
  double burst_;
  double tokens_;
  uint64_t lastMs_ = 0;
};

}  // namespace arena::server
