/*
 * Drives matchmaking as a chain of client callbacks. OnStart stores the matchmaking key and
 * registers as a listener, OnUpdate makes the single connection attempt, and the connected or
 * lobby callback asks for a random room; if that fails, a room is created under the same key. The
 * reconnecting callbacks only switch a notice, while OnDisconnected ends the chain and shows the
 * panel when the cause has a message. OnDestroy takes the listener off again.
 */
#include "network/ConnectAndJoinRandom.h"

#include "network/OnlineSession.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/net/NetClient.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Label.h"
#include "save/GameMode.h"
#include "save/PrefsKeys.h"

namespace arena {

// Clients meet only if this text is equal on both sides: size 2 gives "QuorvantisTypeGame" +
// typeGame + "SizeRoom2". Changing its form separates new clients from old ones.
std::string ConnectAndJoinRandom::MatchmakingKey(const std::string& typeGame, int size) {
  return "QuorvantisTypeGame" + typeGame + "SizeRoom" + std::to_string(size);
}

int ConnectAndJoinRandom::SizeRoomFor(const std::string& typeGame) {
  return RulesOf(ParseOnlineMode(typeGame)).roomSize;
}

std::string ConnectAndJoinRandom::DisconnectMessage(net::DisconnectCause cause) {
  using C = net::DisconnectCause;
  // An empty text means that nothing is shown to the player. There is no default case, so a value
  // outside the list falls through to the general message at the end.
  switch (cause) {
    case C::None:
    case C::DisconnectByClientLogic: return "";
    case C::ExceptionOnConnect: return "NO SERVER ANSWERED.\nCHECK THE CONNECTION AND TRY AGAIN.";
    case C::InvalidAddress: return "THE SERVER ADDRESS CANNOT BE FOUND.";
    case C::ServerTimeout: return "CONNECTION LOST.";
    case C::DisconnectByServerLogic: return "THE SERVER CLOSED THE CONNECTION.";
    case C::VersionMismatch: return "THE SERVER RUNS ANOTHER VERSION OF THE GAME.\nPLEASE UPDATE.";
    case C::DisconnectByAbuse: return "THE SERVER CLOSED THE CONNECTION.";
    case C::ServerFull: return "THE SERVER IS FULL.\nPLEASE TRY AGAIN LATER.";
  }
  return "CONNECTION LOST.";
}

void ConnectAndJoinRandom::OnStart() {
  const std::string type = Prefs::GetString(PrefsKeys::TypeGame);
  const int size = Prefs::GetInt(PrefsKeys::SizeRoom);
  // Stored once here, because joining and creating both read the key back from this preference and
  // must use the same one.
  Prefs::SetString(PrefsKeys::ModeGame2, MatchmakingKey(type, size));
  sizeRoom = size;
  if (net::NetClient* client = online::Client()) {
    client->AddListener(this);
    // Remembers that the registration really happened, so OnDestroy removes the listener only if
    // it was added.
    listening_ = true;
  }
  if (Node* panel = lostConnectionPanel.Get()) panel->SetActive(false);
  if (Node* notice = reconnectingNotice.Get()) notice->SetActive(false);
}

void ConnectAndJoinRandom::OnDestroy() {
  if (!listening_) return;
  if (net::NetClient* client = online::Client()) client->RemoveListener(this);
  listening_ = false;
}

void ConnectAndJoinRandom::OnUpdate() {
  if (!ConnectInUpdate || !AutoConnect) return;
  net::NetClient* client = online::Client();
  if (!client || client->IsConnected()) return;
  // A connection of the previous match may still be closing: ask once it has closed.
  const auto state = client->State();
  // ConnectInUpdate is still true at this point, so the check simply runs again in the next frame.
  if (state != net::NetClient::ClientState::PeerCreated && state != net::NetClient::ClientState::Disconnected) return;
  Log::Info("online scene loaded: connecting to the room service");
  // Cleared before the attempt, so a failed one is not repeated every frame.
  ConnectInUpdate = false;
  std::string note;
  const net::NetClient::Status status = online::Connect(note);
  if (!note.empty()) Log::Info(note);
  // With the defaults this gives "1.2". Version is a uint8_t, but to_string promotes it to int and
  // prints a number, not a character.
  client->SetGameVersion(std::to_string(Version) + "." + std::to_string(kSceneBuildIndex));
  // An error status counts as a failure only if the client is not connected all the same.
  if (status != net::NetClient::Status::Ok && !client->IsConnected()) {
    // Nothing to wait for: say so at once (a bad --server address, say).
    if (Label* text = lostConnectionText.Get()) text->SetText("CANNOT CONNECT: " + note);
    if (Node* panel = lostConnectionPanel.Get()) panel->SetActive(true);
  }
}

void ConnectAndJoinRandom::JoinRandom() {
  net::NetClient* client = online::Client();
  if (!client) return;
  Log::Info("connected to the room service (region " + client->Region() + "): joining a random room");
  const std::string key = Prefs::GetString(PrefsKeys::ModeGame2);
  // The key serves as both the name and the value of the one property, so rooms of another mode or
  // size do not match.
  client->JoinRandomRoom({{key, net::NetValue(key)}}, static_cast<uint8_t>(sizeRoom));
}

void ConnectAndJoinRandom::OnConnectedToMaster() { JoinRandom(); }
void ConnectAndJoinRandom::OnJoinedLobby() { JoinRandom(); }

void ConnectAndJoinRandom::OnJoinRandomFailed(int16_t code, const std::string& message) {
  net::NetClient* client = online::Client();
  if (!client) return;
  Log::Info("no random room available in the region (" + std::to_string(code) + " " + message + "): creating one");
  const std::string key = Prefs::GetString(PrefsKeys::ModeGame2);
  // Repeats the property JoinRandom searches for, so the next client with the same mode and size
  // can find this room.
  client->CreateRoom("", static_cast<uint8_t>(sizeRoom), {{key, net::NetValue(key)}}, {key});
}

void ConnectAndJoinRandom::OnJoinedRoom() {
  net::NetClient* client = online::Client();
  Log::Info("joined a room (region " + (client ? client->Region() : std::string()) + ")");
}

void ConnectAndJoinRandom::OnReconnecting() {
  Log::Info("connection lost in the room: reconnecting");
  if (Node* notice = reconnectingNotice.Get()) notice->SetActive(true);
}

void ConnectAndJoinRandom::OnReconnected() {
  Log::Info("reconnected to the room");
  if (Node* notice = reconnectingNotice.Get()) notice->SetActive(false);
}

void ConnectAndJoinRandom::OnDisconnected(net::DisconnectCause cause) {
  Log::Info(std::string("disconnected: ") + net::NetClient::CauseName(cause));
  // Hidden before the message is checked, so a leave without a message also clears the notice.
  if (Node* notice = reconnectingNotice.Get()) notice->SetActive(false);
  const std::string message = DisconnectMessage(cause);
  if (message.empty()) return;
  if (Label* text = lostConnectionText.Get()) text->SetText(message);
  if (Node* panel = lostConnectionPanel.Get()) panel->SetActive(true);
}

void ConnectAndJoinRandom::ButtonBackToMenu() {
  if (net::NetClient* client = online::Client()) client->Disconnect();
  Scene::LoadScene("MainMenu");
}

}  // namespace arena
