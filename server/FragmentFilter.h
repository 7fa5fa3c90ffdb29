#pragma once
// Inspects one raw datagram the way ENet 1.3.17 walks it and says whether it must be dropped
// before ENet sees it: any fragment command (clients never need fragments: every client
// message fits one datagram), or a compressed datagram (the server enables no compression).
// Datagrams ENet itself would reject are left to ENet.
#include <cstddef>
#include <cstdint>

namespace arena::server {

class FragmentFilter {
 public:
  static bool ShouldDrop(const uint8_t* data, size_t length);
};

}  // namespace arena::server
