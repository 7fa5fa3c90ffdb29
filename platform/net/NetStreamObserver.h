#pragma once
// A component observed by a NetworkView: on the owner it writes its state into the stream at
// the serialization rate; on every other client it reads the state back, in the same order.
#include "platform/net/NetStateStream.h"

namespace arena {

class NetStreamObserver {
 public:
  virtual ~NetStreamObserver() = default;
  // stream.IsWriting() on the view's owner (the master for scene views), reading elsewhere.
  virtual void OnNetStream(net::NetStateStream& stream, net::ActorNr sender) = 0;
};

}  // namespace arena
