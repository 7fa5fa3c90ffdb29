#pragma once
// The stream a view's observed components write on the owner and read everywhere else.
// Writing appends typed values; reading hands them back in the same order. A read of a
// missing value or of another type fails (returns false) instead of inventing data.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/net/NetMessages.h"
#include "platform/net/NetReadStream.h"
#include "platform/net/NetWriteStream.h"

namespace arena::net {

class NetStateStream {
 public:
  // A writing stream (IsWriting() is true).
  NetStateStream() : writer_(bytes_) {}
  // A reading stream over a received payload (copied).
  explicit NetStateStream(std::span<const uint8_t> payload)
      : writing_(false), bytes_(payload.begin(), payload.end()), writer_(bytes_) {}
  NetStateStream(const NetStateStream&) = delete;
  NetStateStream& operator=(const NetStateStream&) = delete;

  bool IsWriting() const { return writing_; }
  bool IsReading() const { return !writing_; }

  // Writing: appends one value. Past kMaxStatePayloadBytes the stream is marked overflowed
  // and will not be sent.
  void SendNext(const NetValue& value);
  // Reading: the next value, whatever its type.
  bool ReceiveNext(NetValue& out);
  // Reading: the next value if it has type T (the value is consumed either way).
  template <class T>
  bool Receive(T& out) {
    NetValue v;
    if (!ReceiveNext(v) || !std::holds_alternative<T>(v)) return false;
    out = std::get<T>(v);
    return true;
  }

  bool Empty() const { return bytes_.empty(); }
  bool Overflowed() const { return overflowed_; }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  bool writing_ = true;
  bool overflowed_ = false;
  std::vector<uint8_t> bytes_;
  NetWriteStream writer_;
  size_t readPos_ = 0;
};

}  // namespace arena::net
