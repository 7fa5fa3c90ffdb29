// The participant numbers of the online modes: the master client counts them out.
#include "match/GameManager.h"
#include "platform/net/NetworkService.h"
#include "platform/net/NetworkView.h"

namespace arena {

// Both handlers keep a Ref to the controller and look it up again when a call arrives, so a call
// that outlives the controller does nothing.
void GameManager::BindNumberCalls() {
  NetworkView* view = networkView.Get();
  if (!view) return;
  Ref<GameManager> self(this);
  view->RegisterCall("CallMasterClientToSetHighestIDPlayer", [self](const net::NetCallInfo&) {
    if (GameManager* gm = self.Get()) gm->CallMasterClientToSetHighestIDPlayer();
  });
  view->RegisterCall("SetHighestIDPlayer", [self](const net::NetCallInfo& call) {
    GameManager* gm = self.Get();
    NetworkView* v = gm ? gm->networkView.Get() : nullptr;
    // An empty argument list or a first argument of another type gives null here, and the call is
    // dropped two lines below.
    const int32_t* value = call.args.empty() ? nullptr : std::get_if<int32_t>(&call.args[0]);
    if (!gm || !value) return;
    // Only the master hands out numbers.
    if (v && v->Service() && call.sender != v->Service()->Client().MasterActor()) return;
    gm->SetHighestIDPlayer(*value);
  });
}

void GameManager::CallMasterClientToSetHighestIDPlayer_RPC() {
  if (NetworkView* view = networkView.Get())
    view->Call("CallMasterClientToSetHighestIDPlayer", net::CallTarget::MasterClient);
}

// A client that is not the master ignores the request. The master raises its counter first and
// then sends the result, so with highestIDPlayer at 4 the number sent is 5.
void GameManager::CallMasterClientToSetHighestIDPlayer() {
  NetworkView* view = networkView.Get();
  if (!view || !view->Service() || !view->Service()->Client().IsMasterClient()) return;
  highestIDPlayer += 1;
  SetHighestIDPlayer_RPC(highestIDPlayer);
}

void GameManager::SetHighestIDPlayer_RPC(int value) {
  if (NetworkView* view = networkView.Get()) view->Call("SetHighestIDPlayer", net::CallTarget::All, {value});
}

}  // namespace arena
