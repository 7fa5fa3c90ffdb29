/*
 * Starts ENet behind a once flag and registers its shutdown for process exit only if the start
 * succeeded.
 */
#include "platform/net/EnetLibrary.h"

#include <enet/enet.h>

#include <cstdlib>
#include <mutex>

namespace arena::net {

void EnsureEnetInitialized() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (enet_initialize() == 0) std::atexit(enet_deinitialize);
  });
}

}  // namespace arena::net
