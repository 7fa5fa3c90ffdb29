/*
 * Shares one participant's number, name, spawn slot and bot flag between clients through calls on
 * its NetworkView. The _RPC methods send, the handlers registered in OnCreate check the arguments,
 * and the plain methods of the same names apply them to the local copy. OnUpdate makes the first
 * exchange once and, on the master client, periodically looks for the matching fighter and
 * destroys a record without one. FreeBattleRoyaleSlot reads the slots held by the local copies.
 */
#include "network/InformationPlayer.h"

#include <algorithm>

#include "fighters/Player.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkService.h"
#include "platform/net/NetworkView.h"

namespace arena {

namespace {
// Succeeds only if argument i exists and holds exactly type T; otherwise out stays untouched. The
// handlers use this to drop a call that is too short or has the wrong types before anything is
// changed.
template <class T>
bool Arg(const net::NetArgs& args, size_t i, T& out) {
  if (i >= args.size()) return false;
  const T* value = std::get_if<T>(&args[i]);
  if (!value) return false;
  out = *value;
  return true;
}
}  // namespace

void InformationPlayer::OnCreate() {
  networkView = GetComponent<NetworkView>();
  NetworkView* view = networkView.Get();
  if (!view) return;
  // The handlers hold a Ref instead of a bare this and resolve it on each call, so a call that
  // arrives after the record is gone finds null and is ignored.
  Ref<InformationPlayer> self(this);
  // Every call carries the sender's view id first; a call for another view is ignored.
  auto mine = [self](const net::NetCallInfo& call) -> InformationPlayer* {
    InformationPlayer* record = self.Get();
    int32_t viewId = 0;
    if (!record || !Arg(call.args, 0, viewId) || viewId != record->ViewId()) return nullptr;
    return record;
  };
  view->RegisterCall("SyncInformation", [mine](const net::NetCallInfo& call) {
    int32_t id = 0;
    std::string name;
    InformationPlayer* record = mine(call);
    if (record && Arg(call.args, 1, id) && Arg(call.args, 2, name)) record->SyncInformation(id, name);
  });
  view->RegisterCall("CallOwnerSyncInformation", [mine](const net::NetCallInfo& call) {
    if (InformationPlayer* record = mine(call)) record->CallOwnerSyncInformation();
  });
  view->RegisterCall("SetIDSpawnPosition", [mine](const net::NetCallInfo& call) {
    int32_t id = 0;
    InformationPlayer* record = mine(call);
    if (record && Arg(call.args, 1, id)) record->SetIDSpawnPosition(id);
  });
  view->RegisterCall("SetIsBot", [mine](const net::NetCallInfo& call) {
    bool value = false;
    InformationPlayer* record = mine(call);
    if (record && Arg(call.args, 1, value)) record->SetIsBot(value);
  });
}

// Leaves the first exchange to OnUpdate, so the owner can set the number and name before they are
// sent.
void InformationPlayer::OnStart() { isUpdate = true; }

int InformationPlayer::ViewId() const {
  const NetworkView* view = networkView.Get();
  return view ? static_cast<int>(view->ViewID()) : 0;
}

bool InformationPlayer::IsMine() const {
  const NetworkView* view = networkView.Get();
  return view && view->IsMine();
}

void InformationPlayer::OnUpdate() {
  NetworkView* view = networkView.Get();
  if (isUpdate) {
    if (IsMine())
      SyncInformation_RPC(idPlayer, namePlayer);
    else
      CallOwnerSyncInformation_RPC();
    isUpdate = false;
  }
  NetworkService* service = view ? view->Service() : nullptr;
  // timeCheck advances only on the master, so a client that becomes master for the first time
  // waits a whole interval before its first scan.
  if (!service || !service->Client().IsMasterClient()) return;
  timeCheck += Time::DeltaTime();
  if (timeCheck <= kOrphanCheckSeconds) return;
  players.clear();
  bool found = false;
  for (Player* p : FindAll<Player>()) {
    players.emplace_back(p);
    // The number alone decides: any fighter carrying the same idPlayer keeps this record alive.
    if (p->idPlayer == idPlayer) found = true;
  }
  timeCheck = 0;
  if (!found) service->Destroy(GetNode());
}

void InformationPlayer::SyncInformation(int id, const std::string& name) {
  namePlayer = name;
  idPlayer = id;
}

void InformationPlayer::CallOwnerSyncInformation() {
  // The request reaches every copy, but only the owner's copy answers, since its values are the
  // ones that count.
  if (IsMine()) SyncInformation_RPC(idPlayer, namePlayer);
}

void InformationPlayer::SyncInformation_RPC(int id, const std::string& name) {
  if (NetworkView* view = networkView.Get()) view->Call("SyncInformation", net::CallTarget::All, {ViewId(), id, name});
}

void InformationPlayer::CallOwnerSyncInformation_RPC() {
  if (NetworkView* view = networkView.Get()) view->Call("CallOwnerSyncInformation", net::CallTarget::All, {ViewId()});
}

void InformationPlayer::SetIDSpawnPosition_RPC(int id) {
  // Sent buffered, unlike the other calls here: the owner's answer to a late copy carries only
  // number and name, not the slot.
  if (NetworkView* view = networkView.Get())
    view->Call("SetIDSpawnPosition", net::CallTarget::AllBuffered, {ViewId(), id});
}

void InformationPlayer::SetIsBot_RPC(bool value) {
  if (NetworkView* view = networkView.Get()) view->Call("SetIsBot", net::CallTarget::All, {ViewId(), value});
}

int InformationPlayer::FreeBattleRoyaleSlot() {
  bool held[8] = {};
  for (InformationPlayer* record : FindAll<InformationPlayer>())
    if (record->idSpawnPosition >= 0 && record->idSpawnPosition < 8) held[record->idSpawnPosition] = true;
  // The loop below ends only when it draws a free slot, so a full table has to be caught first.
  // With 0, 1 and 3 held, a draw of 3 is repeated and a draw of 5 is returned.
  if (std::all_of(std::begin(held), std::end(held), [](bool h) { return h; })) return -1;
  // Uniform draws until a free slot comes up, as every creator of a record does.
  for (;;) {
    const int slot = Random::Range(0, 8);
    if (!held[slot]) return slot;
  }
}

void InformationPlayer::RegisterTemplate() {
  if (Scene::HasTemplate(kTemplate)) return;
  Scene::RegisterTemplate(kTemplate, [] {
    Node* root = Node::Create(kTemplate);
    // The view goes on first because the record's OnCreate looks for it on the same node and
    // registers no handlers without it.
    root->AddComponent<NetworkView>();
    root->AddComponent<InformationPlayer>();
    return root;
  });
}

}  // namespace arena
