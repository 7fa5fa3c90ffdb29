#pragma once
// The receiving end of one network view on this client: its calls by method name and its
// observed components' state stream. Bound to a view id with NetClient::BindView (or
// RegisterSceneView); the binding must unbind itself before it goes away.
#include <string>

#include "platform/net/NetStateStream.h"
#include "platform/net/NetValue.h"

namespace arena::net {

struct NetCallInfo {
  ActorNr sender = 0;  // the true sender, stamped by the server
  ViewId viewId = 0;
  const std::string& method;
  const NetArgs& args;
};

class NetViewBinding {
 public:
  virtual ~NetViewBinding() = default;
  virtual void OnNetCall(const NetCallInfo& call) = 0;
  // True when the view has observed components (only then is it streamed).
  virtual bool HasObserved() const { return false; }
  // On the owner, at the serialization rate: write the observed components' state.
  virtual void OnNetWriteState(NetStateStream& /*stream*/) {}
  // Elsewhere, when a state arrives: read it in the same order.
  virtual void OnNetReadState(NetStateStream& /*stream*/, ActorNr /*sender*/) {}
};

}  // namespace arena::net
