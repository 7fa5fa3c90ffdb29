// The online half of the arena manager: arena choice, participant numbers and records, the
// local player's networked fighter, bots on request, and the participant count.
#include <algorithm>

#include "fighters/Player.h"
#include "match/GameManager.h"
#include "network/ConnectAndJoinRandom.h"
#include "network/InformationPlayer.h"
#include "network/NetworkManager.h"
#include "network/OnlineSession.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/nav/NavigationWorld.h"
#include "platform/net/NetworkService.h"
#include "platform/net/NetworkView.h"
#include "platform/prefs/Prefs.h"
#include "save/PrefsKeys.h"

namespace arena {

namespace {

constexpr const char* kSolo = "Solo Mode";
constexpr const char* kDeathmatch = "Deathmatch Mode";
constexpr const char* kBattleRoyale = "Battle Royale Mode";
constexpr const char* kIO = "IO Mode";

std::string Mode() { return Prefs::GetString(PrefsKeys::TypeGame); }

bool Online() {
  return GameManager::Instance && GameManager::Instance->statusNetwork == GameManager::StatusNetwork::Online;
}

Node* ChildAt(Node* n, int index) { return n ? n->GetChild(index) : nullptr; }

Node* RandomChild(Node* n) {
  if (!n || n->ChildCount() == 0) return nullptr;
  return n->GetChild(Random::Range(0, static_cast<int>(n->ChildCount())));
}

// 1 + the highest idPlayer among the fighters in the scene, 0 when there are none.
int NextNumberFromFighters() {
  int highest = -1;
  for (Player* p : FindAll<Player>()) highest = std::max(highest, p->idPlayer);
  return highest + 1;
}

}  // namespace

std::vector<Ref<Node>>* NetworkManager::ModeSpawnList() {
  const std::string mode = Mode();
  if (mode == kSolo) return &listSoloSpawn;
  if (mode == kDeathmatch) return &listDeathmatchSpawn;
  if (mode == kBattleRoyale) return &listBattleRoyaleSpawn;
  if (mode == kIO) return &listIOSpawn;
  return nullptr;
}

void NetworkManager::CreateOnline() {
  if (const int size = ConnectAndJoinRandom::SizeRoomFor(Mode())) Prefs::SetInt(PrefsKeys::SizeRoom, size);
  networkView = GetComponent<NetworkView>();
  if (NetworkView* view = networkView.Get()) {
    Ref<NetworkManager> self(this);
    view->RegisterCall("SetIDMap", [self](const net::NetCallInfo& call) {
      const int32_t* value = call.args.empty() ? nullptr : std::get_if<int32_t>(&call.args[0]);
      NetworkManager* nm = self.Get();
      if (!nm || !value) return;
      // Only the master chooses the arena.
      if (NetworkView* v = nm->networkView.Get();
          v && v->Service() && call.sender != v->Service()->Client().MasterActor())
        return;
      nm->SetIDMap(*value);
    });
  }
}

void NetworkManager::StartOnline() {
  // Every arena stays hidden until the master's choice arrives.
  if (std::vector<Ref<Node>>* list = ModeSpawnList())
    for (Ref<Node>& arena : *list)
      if (Node* n = arena.Get()) n->SetActive(false);
  if (net::NetClient* client = online::Client()) {
    client->AddListener(this);
    listening_ = true;
    if (client->InRoom()) OnJoinedRoom();
  }
}

void NetworkManager::DestroyOnline() {
  if (!listening_) return;
  listening_ = false;
  if (net::NetClient* client = online::Client()) {
    client->RemoveListener(this);
    // Leaving the online scene leaves the room: the fighter and the record go with it.
    if (client->IsConnected()) client->Disconnect();
  }
}

void NetworkManager::OnUpdate() {
  if (Online()) UpdateOnline();
}

void NetworkManager::UpdateOnline() {
  GameManager* gm = GameManager::Instance;
  if (!gm || gm->statusGame != GameManager::StatusGame::SearchingForPlayer) return;
  timeCountPlayer += Time::DeltaTime();
  if (timeCountPlayer > kCountPlayerPeriod) {
    countPlayer = static_cast<int>(FindAll<InformationPlayer>().size());
    timeCountPlayer = 0;
  }
}

void NetworkManager::OnJoinedRoom() {
  if (!Online()) return;
  const int idCharacter = Prefs::GetInt(PrefsKeys::CurrentCharacter);
  const std::string mode = Mode();
  if (mode == kSolo || mode == kIO || mode == kBattleRoyale)
    StartRoutine(SpawnPlayerSoloBattleRoyaleIOMode(idCharacter));
  else if (mode == kDeathmatch)
    StartRoutine(SpawnPlayerDeathmatchMode(idCharacter));
  net::NetClient* client = online::Client();
  std::vector<Ref<Node>>* list = ModeSpawnList();
  if (client && client->IsMasterClient() && list && !list->empty())
    SetIDMap_RPC_Buffered(Random::Range(0, static_cast<int>(list->size())));
}

void NetworkManager::SetIDMap_RPC_Buffered(int idMapValue) {
  if (NetworkView* view = networkView.Get())
    if (view->Call("SetIDMap", net::CallTarget::AllBuffered, {idMapValue}) == net::NetClient::Status::Ok) return;
  SetIDMap(idMapValue);  // no view: this client is alone
}

void NetworkManager::SetIDMap(int idMapValue) {
  idMap = idMapValue;
  std::vector<Ref<Node>>* list = ModeSpawnList();
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i)
    if (Node* n = (*list)[i].Get()) n->SetActive(static_cast<int>(i) == idMap);
  if (idMap < 0 || idMap >= static_cast<int>(list->size())) return;
  spawnTransform = ChildAt((*list)[idMap].Get(), 0);
  // The bots walk the arena just shown.
  if (NavigationWorld* nav = NavigationWorld::Current()) nav->BuildNavMesh();
}

InformationPlayer* NetworkManager::CreateInformationPlayer(int idPlayer, const std::string& namePlayer, bool forRoom) {
  NetworkService* service = online::Service();
  const glm::vec3 origin(0.0f);
  const glm::quat still(1, 0, 0, 0);
  Node* node = !service ? nullptr
               : forRoom ? service->InstantiateRoomObject(informationPlayer, origin, still)
                         : service->Instantiate(informationPlayer, origin, still);
  InformationPlayer* record = node ? node->GetComponent<InformationPlayer>() : nullptr;
  if (!record) {
    Log::Warning("cannot create the participant record \"" + informationPlayer + "\"");
    return nullptr;
  }
  record->idPlayer = idPlayer;
  record->namePlayer = namePlayer;
  return record;
}

Routine NetworkManager::SpawnPlayerSoloBattleRoyaleIOMode(int idCharacter) {
  net::NetClient* client = online::Client();
  const bool creator = client && client->IsMasterClient();
  if (client && !creator)
    if (GameManager* gm = GameManager::Instance) gm->CallMasterClientToSetHighestIDPlayer_RPC();
  // The room's creator does not ask: it keeps the counter's starting value, read before a
  // joiner's request can move the counter on.
  const int creatorNumber = GameManager::Instance ? GameManager::Instance->highestIDPlayer : -1;
  co_await WaitSeconds(kJoinNumberWait);
  const std::string name = Prefs::GetString(PrefsKeys::NamePlayer);
  const std::string mode = Mode();
  int number = 0;
  if (mode == kIO)
    number = creator ? creatorNumber : (GameManager::Instance ? GameManager::Instance->highestIDPlayer : -1);
  else if (mode == kSolo)
    // The duel's two sides: the room's creator takes side 0 and the one who joins it side 1.
    // Counting the fighters already there would give a joiner side 0 as well whenever it
    // chose before the creator's fighter had reached it, and fighters of one side cannot
    // hurt each other.
    number = creator ? 0 : 1;
  else
    number = NextNumberFromFighters();
  InformationPlayer* record = CreateInformationPlayer(number, name);
  if (mode == kBattleRoyale) {
    // Eight slots and rooms of seven leave one free; a full set (stale records) takes none.
    const int slot = InformationPlayer::FreeBattleRoyaleSlot();
    if (record) record->SetIDSpawnPosition_RPC(slot);
    idPositionSpawnBattleRoyale = slot;
  }
  co_await WaitSeconds(kJoinRecordWait);
  SpawnPlayer(number, idCharacter, name);
}

Routine NetworkManager::SpawnPlayerDeathmatchMode(int idCharacter) {
  co_await WaitSeconds(kJoinTeamWait);
  const std::string name = Prefs::GetString(PrefsKeys::NamePlayer);
  int team0 = 0, team1 = 0;
  for (Player* p : FindAll<Player>()) (p->idPlayer == 0 ? team0 : team1) += 1;
  const int team = team1 < team0 ? 1 : 0;
  CreateInformationPlayer(team, name);
  co_await WaitSeconds(kJoinRecordWait);
  SpawnPlayer(team, idCharacter, name);
}

namespace {
// The spawn point of a participant by mode: its side's point in Solo, a random point of its
// side in Deathmatch, its slot in Battle Royale, any point in IO.
Node* SpawnPointOf(Node* group, const std::string& mode, int idPlayer, int slot) {
  if (mode == kSolo) return ChildAt(group, idPlayer == 0 ? 0 : 1);
  if (mode == kDeathmatch) return RandomChild(ChildAt(group, idPlayer == 0 ? 0 : 1));
  if (mode == kBattleRoyale) return ChildAt(group, slot);
  if (mode == kIO) return RandomChild(group);
  return nullptr;
}
}  // namespace

void NetworkManager::SpawnPlayer(int idPlayer, int idCharacter, const std::string& namePlayer) {
  Node* group = spawnTransform.Get();
  glm::vec3 position(0.0f);
  glm::quat rotation = group ? group->Rotation() : glm::quat(1, 0, 0, 0);
  Node* point = SpawnPointOf(group, Mode(), idPlayer, idPositionSpawnBattleRoyale);
  if (point) {
    position = point->Position();
    rotation = point->Rotation();
  }
  if (mainPlayer) return;
  if (idCharacter < 0 || idCharacter >= static_cast<int>(listPlayerGO.size())) return;
  NetworkService* service = online::Service();
  Node* node = service ? service->Instantiate(listPlayerGO[idCharacter], position, rotation) : nullptr;
  Player* fighter = node ? node->GetComponent<Player>() : nullptr;
  if (!fighter) {
    Log::Warning("cannot create the networked fighter \"" + listPlayerGO[idCharacter] + "\"");
    return;
  }
  mainPlayer = fighter;
  fighter->idPlayer = idPlayer;
  fighter->namePlayer = namePlayer;
  fighter->positionSpawn = position;
  fighter->rotationSpawn = rotation;
  if (GameManager* gm = GameManager::Instance) gm->mainPlayer = fighter;
}

Player* NetworkManager::SpawnAI(int idPlayer, int idCharacter, const std::string& namePlayer, int slot) {
  net::NetClient* client = online::Client();
  if (!client || !client->IsMasterClient()) return nullptr;
  Node* group = spawnTransform.Get();
  const std::string mode = Mode();
  Node* point = SpawnPointOf(group, mode, idPlayer, slot);
  const glm::vec3 position = point ? point->Position() : glm::vec3(0.0f);
  // Bots keep the spawn group's rotation; players take the point's.
  const glm::quat rotation = group ? group->Rotation() : glm::quat(1, 0, 0, 0);
  if (idCharacter < 0 || idCharacter >= static_cast<int>(listAIGO.size())) return nullptr;
  // The room's bots: they stay in the room, under the next master, when this one goes.
  NetworkService* service = online::Service();
  Node* node = service ? service->InstantiateRoomObject(listAIGO[idCharacter], position, rotation) : nullptr;
  Player* bot = node ? node->GetComponent<Player>() : nullptr;
  if (!bot) return nullptr;
  bot->idPlayer = idPlayer;
  bot->namePlayer = namePlayer;
  bot->positionSpawn = position;
  bot->rotationSpawn = rotation;
  if (mode == kSolo)
    if (GameManager* gm = GameManager::Instance) bot->countKilled = gm->countKilledAI;
  return bot;
}

Routine NetworkManager::HandleDelaySpawnAI(int idPlayer, int idCharacter, std::string namePlayer, int slot) {
  co_await WaitSeconds(kDelaySpawnAI);
  SpawnAI(idPlayer, idCharacter, namePlayer, slot);
}

}  // namespace arena
