/*
 * Packs typed values into one byte buffer and takes them out again, with a fresh reader for each
 * value starting at readPos_.
 */
#include "platform/net/NetStateStream.h"

namespace arena::net {

void NetStateStream::SendNext(const NetValue& value) {
  if (!writing_) return;
  SerializeValue(writer_, const_cast<NetValue&>(value));  // writing leaves it unchanged
  if (bytes_.size() > kMaxStatePayloadBytes) overflowed_ = true;
}

bool NetStateStream::ReceiveNext(NetValue& out) {
  if (writing_ || readPos_ >= bytes_.size()) return false;
  NetReadStream r(std::span<const uint8_t>(bytes_).subspan(readPos_));
  if (!SerializeValue(r, out)) {
    // Jumping to the end makes later reads fail instead of resuming mid-value.
    readPos_ = bytes_.size();
    return false;
  }
  readPos_ += r.Position();
  return true;
}

}  // namespace arena::net
