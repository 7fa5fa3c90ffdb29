#pragma once
// The network identity of a node: its view id, its owner and whether this client owns it;
// the calls it answers by method name; the components it observes for the state stream.
//
// Two kinds: scene views carry a fixed id 1..999 set before the scene is built
// (SetSceneViewId) and belong to the master client; instantiated views get their ids from
// NetworkService::Instantiate (from the creator's range) and belong to the creator. The id
// and the ownership are valid from the node's start step on (creation runs before the ids
// are assigned). Handlers are registered by method name, typically in a component's creation
// step; a call to a name without a handler is logged and ignored.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/net/NetCallTable.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetStreamObserver.h"
#include "platform/net/NetViewBinding.h"

namespace arena {

class NetworkService;

class NetworkView : public Component, public net::NetViewBinding {
 public:
  using CallHandler = std::function<void(const net::NetCallInfo&)>;

  std::string TypeName() const override { return "NetworkView"; }
  std::string DumpState() const override;

  net::ViewId ViewID() const { return viewId_; }
  net::ActorNr Owner() const;
  bool IsMine() const;
  bool IsSceneView() const { return net::IsSceneViewId(viewId_); }
  // Scene views only, before the node is created.
  void SetSceneViewId(net::ViewId id) { viewId_ = id; }

  void RegisterCall(const std::string& method, CallHandler handler) { handlers_[method] = std::move(handler); }
  // Registers every message of `table` (NetCallTable.h) for `owner`, a component: each call is
  // unpacked and checked by the table (this view's id is the receiving id) and dropped once the
  // owner is gone.
  template <class Owner>
  void RegisterCalls(const net::CallTable<Owner>& table, Owner* owner) {
    Ref<Owner> target(owner);
    for (const std::string& method : table.Names())
      RegisterCall(method, [this, &table, target](const net::NetCallInfo& call) {
        if (Owner* o = target.Get()) table.Dispatch(*o, call.method, call.args, call.sender, viewId_);
      });
  }
  // Sends a call through this view (the view's service must be in a room).
  net::NetClient::Status Call(const std::string& method, net::CallTarget target, net::NetArgs args = {});

  // Observed components, streamed in this order. Observers must outlive their registration.
  void AddObserved(NetStreamObserver* observer) { observed_.push_back(observer); }
  void RemoveObserved(NetStreamObserver* observer);
  bool Observes(const NetStreamObserver* observer) const;
  const std::vector<NetStreamObserver*>& Observed() const { return observed_; }

  // NetViewBinding (called by the client).
  void OnNetCall(const net::NetCallInfo& call) override;
  bool HasObserved() const override { return !observed_.empty(); }
  void OnNetWriteState(net::NetStateStream& stream) override;
  void OnNetReadState(net::NetStateStream& stream, net::ActorNr sender) override;

  NetworkService* Service() const { return service_; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  friend class NetworkService;
  void Bind(NetworkService& service, net::ViewId id);

  NetworkService* service_ = nullptr;
  net::ViewId viewId_ = 0;
  std::map<std::string, CallHandler> handlers_;
  std::vector<NetStreamObserver*> observed_;
};

}  // namespace arena
