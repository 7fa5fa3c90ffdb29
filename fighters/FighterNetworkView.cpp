/*
 * Connects a fighter to the NetworkView beside it. Both components are looked up once at creation,
 * and the fighter is registered there as the receiver of its named messages; later queries and
 * calls go through the stored references and check them each time.
 */
#include "fighters/FighterNetworkView.h"

#include "fighters/Player.h"
#include "platform/core/Node.h"
#include "platform/net/NetworkService.h"
#include "platform/net/NetworkView.h"

namespace arena {

void FighterNetworkView::OnCreate() {
  view_ = GetNode()->GetComponent<NetworkView>();
  player_ = GetNode()->GetComponent<Player>();
  NetworkView* view = view_.Get();
  if (!view) return;
  if (Player* player = player_.Get()) view->RegisterCalls(Player::Messages(), player);
}

int FighterNetworkView::ViewId() const {
  const NetworkView* view = view_.Get();
  return view ? static_cast<int>(view->ViewID()) : 0;
}

bool FighterNetworkView::IsMine() const {
  const NetworkView* view = view_.Get();
  return view && view->IsMine();
}

bool FighterNetworkView::IsMasterClient() const {
  const NetworkView* view = view_.Get();
  // With no view the main service is asked, so the master question can still be answered.
  const NetworkService* service = view ? view->Service() : NetworkService::Main();
  return service && const_cast<NetworkService*>(service)->Client().IsMasterClient();
}

void FighterNetworkView::Call(const std::string& method, net::CallTarget target, net::NetArgs args) {
  if (NetworkView* view = view_.Get()) view->Call(method, target, std::move(args));
}

void FighterNetworkView::NetworkDestroy() {
  NetworkView* view = view_.Get();
  // Falls back from the view's service to the main one, and with neither to a destroy on this
  // client alone.
  NetworkService* service = view && view->Service() ? view->Service() : NetworkService::Main();
  if (service) {
    service->Destroy(GetNode());
  } else {
    Destroy(GetNode());
  }
}

}  // namespace arena
