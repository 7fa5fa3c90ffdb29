/*
 * Walks the commands packed into one raw datagram, stepping by ENet's own command sizes, and
 * answers true at the first fragment command or for a compressed datagram. It keeps no state
 * between calls, and a truncated or unknown command ends the walk with false.
 */
#include "server/FragmentFilter.h"

#include <enet/enet.h>

namespace arena::server {

namespace {
uint16_t BigEndian16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
}  // namespace

bool FragmentFilter::ShouldDrop(const uint8_t* data, size_t length) {
  if (length < 2) return false;  // ENet drops it
  uint16_t peerId = BigEndian16(data);
  if (peerId & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) return true;
  // The sent-time field adds two bytes, so commands start at offset 4 with it and 2 without.
  size_t pos = (peerId & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
  while (pos < length) {
    if (length - pos < sizeof(ENetProtocolCommandHeader)) return false;
    uint8_t number = data[pos] & ENET_PROTOCOL_COMMAND_MASK;
    if (number >= ENET_PROTOCOL_COMMAND_COUNT) return false;
    if (number == ENET_PROTOCOL_COMMAND_SEND_FRAGMENT || number == ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT)
      return true;
    size_t size = enet_protocol_command_size(number);
    if (size == 0 || length - pos < size) return false;
    size_t payload = 0;
    if (number == ENET_PROTOCOL_COMMAND_SEND_RELIABLE)
      payload = BigEndian16(data + pos + 4);
    else if (number == ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE || number == ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED)
      payload = BigEndian16(data + pos + 6);
    // The data follows the command struct: a reliable send with 10 data bytes advances pos by 6 +
    // 10.
    pos += size;
    if (length - pos < payload) return false;
    pos += payload;
  }
  return false;
}

}  // namespace arena::server
