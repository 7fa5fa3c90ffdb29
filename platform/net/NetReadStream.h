/*
 * Decodes little-endian fields from a borrowed byte span by moving one cursor forward. The
 * primitives call Need before touching bytes, and the larger fields are built on U8, U16 and U32.
 * Results come back through reference parameters and count only when the call returned true. The
 * bytes behind the span must outlive the stream.
 */
#pragma once
// Reading half of the schema streams. Every read is checked against the bytes left and the
// field's declared range; the first failure is kept and every later read fails too.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/net/NetLimits.h"
#include "platform/net/NetValue.h"
#include "platform/net/WireError.h"

namespace arena::net {

class NetReadStream {
 public:
  static constexpr bool kReading = true;

  explicit NetReadStream(std::span<const uint8_t> in) : in_(in) {}

  WireError Error() const { return error_; }
  bool Fail(WireError e) {
    if (error_ == WireError::Ok) error_ = e;
    return false;
  }
  // Cannot wrap below zero: pos_ only advances after Need has confirmed the bytes are there.
  size_t Remaining() const { return in_.size() - pos_; }
  size_t Position() const { return pos_; }

  bool U8(uint8_t& v, uint8_t min = 0, uint8_t max = 255) {
    if (!Need(1)) return false;
    // The byte is consumed and stored before the range check, so after a failure v may hold the
    // rejected value.
    v = in_[pos_++];
    if (v < min || v > max) return Fail(WireError::OutOfRange);
    return true;
  }
  bool U16(uint16_t& v) {
    if (!Need(2)) return false;
    v = uint16_t(in_[pos_] | (in_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }
  bool U32(uint32_t& v) {
    if (!Need(4)) return false;
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    v = uint32_t(in_[pos_]) | (uint32_t(in_[pos_ + 1]) << 8) | (uint32_t(in_[pos_ + 2]) << 16) |
        (uint32_t(in_[pos_ + 3]) << 24);
    pos_ += 4;
    return true;
  }
  bool I16(int16_t& v) {
    uint16_t u;
    if (!U16(u)) return false;
    v = int16_t(u);
    return true;
  }
  bool I32(int32_t& v, int32_t min, int32_t max) {
    uint32_t u;
    if (!U32(u)) return false;
    // The range is tested on the signed value: bytes FF FF FF FF become -1, which passes only if
    // min is -1 or lower.
    v = int32_t(u);
    if (v < min || v > max) return Fail(WireError::OutOfRange);
    return true;
  }
  bool F32(float& v, bool finiteOnly = false) {
    uint32_t u;
    if (!U32(u)) return false;
    std::memcpy(&v, &u, 4);
    // Without finiteOnly, NaN and infinities are accepted as they came.
    if (finiteOnly && !std::isfinite(v)) return Fail(WireError::NotFinite);
    return true;
  }
  bool Bool(bool& v) {
    uint8_t b;
    if (!U8(b, 0, 1)) return false;
    v = b != 0;
    return true;
  }
  bool String(std::string& s, size_t maxBytes) {
    uint16_t n;
    if (!U16(n)) return false;
    // The limit comes before the length check, so an oversized prefix reports StringTooLong even
    // when the bytes are missing too, and nothing is allocated for it.
    if (n > maxBytes) return Fail(WireError::StringTooLong);
    if (!Need(n)) return false;
    s.assign(reinterpret_cast<const char*>(in_.data() + pos_), n);
    pos_ += n;
    return true;
  }
  bool Blob(std::vector<uint8_t>& b, size_t maxBytes) {
    uint16_t n;
    if (!U16(n)) return false;
    if (n > maxBytes) return Fail(WireError::StringTooLong);
    if (!Need(n)) return false;
    b.assign(in_.begin() + pos_, in_.begin() + pos_ + n);
    pos_ += n;
    return true;
  }
  bool Count(size_t& n, size_t max) {
    uint8_t c;
    if (!U8(c)) return false;
    // The length is a single byte, so a max above 255 has no effect; n keeps its old value on
    // failure.
    if (c > max) return Fail(WireError::TooManyItems);
    n = c;
    return true;
  }

 private:
  bool Need(size_t n) {
    if (error_ != WireError::Ok) return false;
    // Compares by subtraction because pos_ + n could overflow for a huge n.
    if (in_.size() - pos_ < n) return Fail(WireError::Truncated);
    return true;
  }

  std::span<const uint8_t> in_;
  size_t pos_ = 0;
  WireError error_ = WireError::Ok;
};

}  // namespace arena::net
