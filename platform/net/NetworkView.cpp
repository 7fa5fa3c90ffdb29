/*
 * Connects a scene component to its network id: incoming calls go to handlers by method name, and
 * state passes through the observers in list order. Bind sets the service and id; without them
 * Owner gives 0, IsMine gives false and Call returns UnknownView.
 */
#include "platform/net/NetworkView.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/net/NetworkService.h"

namespace arena {

std::string NetworkView::DumpState() const {
  return "id=" + std::to_string(viewId_) + " owner=" + std::to_string(Owner()) + (IsMine() ? " mine" : "");
}

net::ActorNr NetworkView::Owner() const { return service_ && viewId_ ? service_->Client().OwnerOf(viewId_) : 0; }

bool NetworkView::IsMine() const { return service_ && viewId_ && service_->Client().IsMine(viewId_); }

net::NetClient::Status NetworkView::Call(const std::string& method, net::CallTarget target, net::NetArgs args) {
  if (!service_ || viewId_ == 0) return net::NetClient::Status::UnknownView;
  return service_->Client().Call(viewId_, method, target, std::move(args));
}

void NetworkView::RemoveObserved(NetStreamObserver* observer) {
  // Removes every occurrence of the observer, and does nothing if it is absent.
  observed_.erase(std::remove(observed_.begin(), observed_.end(), observer), observed_.end());
}

bool NetworkView::Observes(const NetStreamObserver* observer) const {
  return std::find(observed_.begin(), observed_.end(), observer) != observed_.end();
}

void NetworkView::OnNetCall(const net::NetCallInfo& call) {
  auto it = handlers_.find(call.method);
  if (it == handlers_.end()) {
    Log::Warning(Str("network view ", viewId_, ": no handler for call \"", call.method, "\""));
    return;
  }
  auto handler = it->second;  // the handler may register or replace handlers
  handler(call);
}

void NetworkView::OnNetWriteState(net::NetStateStream& stream) {
  net::ActorNr me = service_ ? service_->Client().LocalActor() : 0;
  for (NetStreamObserver* o : observed_) o->OnNetStream(stream, me);
}

void NetworkView::OnNetReadState(net::NetStateStream& stream, net::ActorNr sender) {
  // Nothing in the stream marks where one observer's values end, so the list must have the same
  // order as on the sender, and each observer must read exactly what its counterpart wrote.
  for (NetStreamObserver* o : observed_) o->OnNetStream(stream, sender);
}

void NetworkView::OnCreate() {
  // A view already bound to a service keeps it instead of moving to the main one.
  if (IsSceneView() && !service_) {
    if (NetworkService* main = NetworkService::Main()) main->RegisterSceneView(*this);
  }
}

void NetworkView::OnDestroy() {
  // Skipped when the service removed the view itself, since it has then cleared service_.
  if (service_) service_->Forget(*this);
  service_ = nullptr;
}

void NetworkView::Bind(NetworkService& service, net::ViewId id) {
  service_ = &service;
  viewId_ = id;
}

}  // namespace arena
