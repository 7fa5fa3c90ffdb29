/*
 * Answers the match controller's questions about the room and passes its orders on. OnStart hooks
 * the object into GameManager and into the client's listeners, and OnDestroy undoes both. Room
 * state is read from the client and participants and bots from NetworkManager, looked up afresh on
 * each call; when either is absent, queries return false or 0 and orders do nothing. A switch of
 * master to this client raises the participant counter.
 */
#include "network/MatchRoomLink.h"

#include <algorithm>

#include "fighters/Player.h"
#include "match/GameManager.h"
#include "network/InformationPlayer.h"
#include "network/NetworkManager.h"
#include "network/OnlineSession.h"

namespace arena {

void MatchRoomLink::OnStart() {
  if (GameManager* gm = GameManager::Instance) gm->onlineLink = this;
  if (net::NetClient* client = online::Client()) {
    client->AddListener(this);
    listening_ = true;
  }
}

void MatchRoomLink::OnDestroy() {
  // Clears the pointer only if it still refers to this object, so a link that has registered since
  // then is kept.
  if (GameManager* gm = GameManager::Instance; gm && gm->onlineLink == this) gm->onlineLink = nullptr;
  if (!listening_) return;
  if (net::NetClient* client = online::Client()) client->RemoveListener(this);
  listening_ = false;
}

// Scans fighters and records alike, since either may exist here without the other: fighters 0 and
// 1 with a record 4 give 4. With neither present the result is -1.
int MatchRoomLink::HighestNumberInUse() {
  int highest = -1;
  for (Player* p : FindAll<Player>()) highest = std::max(highest, p->idPlayer);
  for (InformationPlayer* record : FindAll<InformationPlayer>()) highest = std::max(highest, record->idPlayer);
  return highest;
}

void MatchRoomLink::OnMasterClientSwitched(const net::NetPlayer& newMaster) {
  const net::NetClient* client = online::Client();
  GameManager* gm = GameManager::Instance;
  // The event concerns other clients too; only the new master itself has to adjust its counter.
  if (!client || !gm || newMaster.actor != client->LocalActor()) return;
  // Taking the larger value means the counter never drops: 3 with a highest number of 5 becomes 5,
  // while 7 stays 7.
  gm->highestIDPlayer = std::max(gm->highestIDPlayer, HighestNumberInUse());
}

bool MatchRoomLink::IsMasterClient() const {
  const net::NetClient* client = online::Client();
  return client && client->IsMasterClient();
}

int MatchRoomLink::RoomPlayerCount() const {
  const net::NetClient* client = online::Client();
  return client ? static_cast<int>(client->PlayerCount()) : 0;
}

bool MatchRoomLink::RoomIsOpen() const {
  const net::NetClient* client = online::Client();
  return client && client->RoomIsOpen();
}

void MatchRoomLink::SetRoomOpen(bool open) {
  if (net::NetClient* client = online::Client(); client && client->InRoom()) client->SetRoomOpen(open);
}

void MatchRoomLink::Disconnect() {
  if (net::NetClient* client = online::Client(); client && client->IsConnected()) client->Disconnect();
}

int MatchRoomLink::CountPlayer() const {
  const NetworkManager* nm = NetworkManager::Instance;
  return nm ? nm->countPlayer : 0;
}

int MatchRoomLink::BotCharacterCount() const {
  const NetworkManager* nm = NetworkManager::Instance;
  return nm ? static_cast<int>(nm->listAIGO.size()) : 0;
}

bool MatchRoomLink::SpawnSlotHeld(int slot) const {
  for (InformationPlayer* record : FindAll<InformationPlayer>())
    if (record->idSpawnPosition == slot) return true;
  return false;
}

void MatchRoomLink::CreateBotRecord(int idPlayer, const std::string& namePlayer, int slot) {
  NetworkManager* nm = NetworkManager::Instance;
  InformationPlayer* record = nm ? nm->CreateInformationPlayer(idPlayer, namePlayer, true) : nullptr;
  // A negative slot stands for no slot, so nothing is sent for it.
  if (record && slot >= 0) record->SetIDSpawnPosition_RPC(slot);
}

void MatchRoomLink::SpawnAI(int idPlayer, int idCharacter, const std::string& namePlayer, int slot) {
  if (NetworkManager* nm = NetworkManager::Instance) nm->SpawnAI(idPlayer, idCharacter, namePlayer, slot);
}

void MatchRoomLink::HandleDelaySpawnAI(int idPlayer, int idCharacter, const std::string& namePlayer, int slot) {
  // The delayed spawn is a routine, so it has to be started; it is started on NetworkManager
  // rather than on this link.
  if (NetworkManager* nm = NetworkManager::Instance)
    nm->StartRoutine(nm->HandleDelaySpawnAI(idPlayer, idCharacter, namePlayer, slot));
}

}  // namespace arena
