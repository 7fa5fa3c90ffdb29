/*
 * Appends little-endian fields to a vector owned by the caller, with method signatures that mirror
 * the reading stream. Bounds are checked before a field's first byte is appended, so a rejected
 * field adds nothing, but the fields written before it stay in the buffer. Callers therefore have
 * to heed the result or Error().
 */
#pragma once
// Writing half of the schema streams: the same Serialize(stream, message) functions read and
// write (see NetMessages.h). A bound violated while writing fails the write, so we never put
// on the wire what a peer would reject.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/net/NetLimits.h"
#include "platform/net/NetValue.h"
#include "platform/net/WireError.h"

namespace arena::net {

class NetWriteStream {
 public:
  static constexpr bool kReading = false;

  explicit NetWriteStream(std::vector<uint8_t>& out) : out_(out) {}

  WireError Error() const { return error_; }
  bool Fail(WireError e) {
    if (error_ == WireError::Ok) error_ = e;
    return false;
  }

  // Takes a non-const reference only to match the reader's signature; v is not changed.
  bool U8(uint8_t& v, uint8_t min = 0, uint8_t max = 255) {
    if (v < min || v > max) return Fail(WireError::OutOfRange);
    out_.push_back(v);
    return true;
  }
  bool U16(uint16_t& v) {
    // Low byte first: 0x1234 goes out as 34 12.
    out_.push_back(uint8_t(v));
    out_.push_back(uint8_t(v >> 8));
    return true;
  }
  bool U32(uint32_t& v) {
    for (int i = 0; i < 4; ++i) out_.push_back(uint8_t(v >> (8 * i)));
    return true;
  }
  bool I16(int16_t& v) {
    // Keeps the two's complement bits: -2 is sent as 0xFFFE, and the reader's cast turns it back
    // into -2.
    uint16_t u = uint16_t(v);
    return U16(u);
  }
  bool I32(int32_t& v, int32_t min, int32_t max) {
    if (v < min || v > max) return Fail(WireError::OutOfRange);
    uint32_t u = uint32_t(v);
    return U32(u);
  }
  bool F32(float& v, bool finiteOnly = false) {
    if (finiteOnly && !std::isfinite(v)) return Fail(WireError::NotFinite);
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return U32(u);
  }
  bool Bool(bool& v) {
    uint8_t b = v ? 1 : 0;
    return U8(b);
  }
  bool String(std::string& s, size_t maxBytes) {
    if (s.size() > maxBytes) return Fail(WireError::StringTooLong);
    // The prefix has 16 bits, so maxBytes must not exceed 65535, or a longer string would pass the
    // check and get a truncated length.
    uint16_t n = uint16_t(s.size());
    U16(n);
    out_.insert(out_.end(), s.begin(), s.end());
    return true;
  }
  bool Blob(std::vector<uint8_t>& b, size_t maxBytes) {
    if (b.size() > maxBytes) return Fail(WireError::StringTooLong);
    uint16_t n = uint16_t(b.size());
    U16(n);
    out_.insert(out_.end(), b.begin(), b.end());
    return true;
  }
  // A list length, 0..max.
  bool Count(size_t& n, size_t max) {
    if (n > max) return Fail(WireError::TooManyItems);
    // Likewise max must stay within 255: a count of 256 would be written as 0.
    uint8_t c = uint8_t(n);
    return U8(c);
  }
  // Counts the whole vector, including bytes it held before this stream was made.
  size_t Position() const { return out_.size(); }

 private:
  std::vector<uint8_t>& out_;
  WireError error_ = WireError::Ok;
};

}  // namespace arena::net
