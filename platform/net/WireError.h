#pragma once
// Why a message could not be read or written. Ok = 0; everything else is a rejection
// that the server counts by name.
#include <cstdint>

namespace arena::net {

enum class WireError : uint8_t {
  Ok = 0,
  Empty,          // no bytes at all
  UnknownType,    // first byte names no message of this direction
  Truncated,      // a field runs past the end of the bytes
  OutOfRange,     // a number outside its declared range
  StringTooLong,  // a string or blob over its bound
  TooManyItems,   // a count over its bound
  BadTag,         // a value tag that names no type
  NotFinite,      // NaN or infinity where a pose is expected
  DuplicateKey,   // a property name given twice
  TrailingBytes,  // bytes left after the last field
  TooLarge,       // the whole message over its size bound
  Count
};

const char* WireErrorName(WireError e);

}  // namespace arena::net
