#pragma once
// The networking client the game uses, on its main thread only. Service() once per frame:
// it receives from the server, delivers notifications, serializes observed views at the
// serialization rate and puts queued messages on the wire at the send rate.
//
// State: PeerCreated -> ConnectingToMasterServer -> ConnectedToMasterServer [-> JoinedLobby]
//   -> Joining -> Joined -> Leaving -> ConnectedToMasterServer ...; any -> Disconnected.
//   Joined -> Reconnecting -> Joined when the connection drops in a room and the client gets
//   back into its held place (see Reconnecting below), else -> Disconnected.
// Offline mode runs everything locally with no server: "connected" at once, join/create gives
// a room of one where this client is actor 1 and master.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/net/ClientTransport.h"
#include "platform/net/NetListener.h"
#include "platform/net/NetMessages.h"
#include "platform/net/NetObject.h"
#include "platform/net/NetRoom.h"
#include "platform/net/NetViewBinding.h"

namespace arena::net {

class NetClient {
 public:
  enum class ClientState : uint8_t {
    PeerCreated,
    ConnectingToMasterServer,
    ConnectedToMasterServer,
    JoinedLobby,
    Joining,
    Joined,
    Leaving,
    Reconnecting,
    Disconnecting,
    Disconnected,
  };
  // Result of an operation the game asked for.
  enum class Status : uint8_t {
    Ok,
    NotConnected,
    NotInRoom,
    Busy,
    InvalidArgument,
    TooLarge,
    NotAllowed,
    UnknownView,
    NoFreeViewId
  };

  struct Settings {
    std::string gameVersion = "1";  // rooms only match clients of the same version
    std::string nickname;
    bool autoJoinLobby = true;  // join the lobby after connecting (OnJoinedLobby follows)
  };
  using Clock = std::function<uint64_t()>;  // milliseconds, monotonic

  // `clock` defaults to the steady clock; tests pass a clock they advance by hand.
  explicit NetClient(Clock clock = {});
  ~NetClient();
  NetClient(const NetClient&) = delete;
  NetClient& operator=(const NetClient&) = delete;

  static const char* StateName(ClientState state);
  static const char* CauseName(DisconnectCause cause);
  static const char* StatusName(Status status);

  // ---- connection ----
  void SetSettings(Settings settings) { settings_ = std::move(settings); }
  const Settings& GetSettings() const { return settings_; }
  void SetGameVersion(const std::string& v) { settings_.gameVersion = v; }
  // Starts connecting through `transport` (owned from now on) to host:port.
  Status Connect(std::unique_ptr<ClientTransport> transport, const std::string& host, uint16_t port);
  void Disconnect();
  void SetOfflineMode(bool offline);
  bool OfflineMode() const { return offline_; }
  void Service();

  ClientState State() const { return state_; }
  const char* StateName() const { return StateName(state_); }
  bool IsConnected() const;
  // Also while reconnecting: the room, its objects and this client's place in it stay.
  bool InRoom() const { return state_ == ClientState::Joined || state_ == ClientState::Reconnecting; }
  // The connection dropped in a room and the client is getting back in: it connects again
  // (a fresh transport of the same kind, to the same address, every second) and asks the room
  // for its held place with the session token the room gave it, until kRejoinHoldMs after the
  // drop. Meanwhile nothing is sent (calls still run here) and nothing can be instantiated.
  // The token lives in this object's memory only.
  bool Reconnecting() const { return state_ == ClientState::Reconnecting; }
  // The transport in use (tests cut it to simulate a drop).
  ClientTransport* Transport() { return transport_.get(); }
  DisconnectCause LastCause() const { return cause_; }
  const std::string& Region() const { return region_; }
  uint32_t RoundTripMs() const;

  // ---- matchmaking and rooms ----
  // expectedMaxPlayers 0 = any size. The oldest open matching room with a free place is joined;
  // otherwise OnJoinRandomFailed follows.
  Status JoinRandomRoom(const NetProperties& expected, uint8_t expectedMaxPlayers);
  Status CreateRoom(const std::string& name, uint8_t maxPlayers, const NetProperties& props,
                    const std::vector<std::string>& lobbyKeys);
  Status LeaveRoom();
  const NetRoom* CurrentRoom() const { return room_ ? &*room_ : nullptr; }
  ActorNr LocalActor() const { return room_ ? myActor_ : 0; }
  bool IsMasterClient() const { return room_ && room_->master == myActor_; }
  ActorNr MasterActor() const { return room_ ? room_->master : 0; }
  size_t PlayerCount() const { return room_ ? room_->PlayerCount() : 0; }
  bool RoomIsOpen() const { return room_ && room_->isOpen; }
  Status SetRoomOpen(bool open);

  // ---- notifications ----
  void AddListener(NetListener* listener);
  void RemoveListener(NetListener* listener);
  void SetObjectFactory(NetObjectFactory* factory) { factory_ = factory; }

  // ---- views and objects ----
  // Instantiates a template on every client of the room (here at once), with `viewCount` view
  // ids from this actor's range. Returns the object's first view id, or 0 (see LastStatus()).
  ViewId Instantiate(const std::string& templateName, Vec3 position, Quat rotation, uint8_t group = 0,
                     NetArgs data = {}, size_t viewCount = 1);
  // The same for a room object (the master only): owned by the master, and when the master
  // leaves or drops it passes to the next master instead of going with it.
  ViewId InstantiateRoomObject(const std::string& templateName, Vec3 position, Quat rotation, uint8_t group = 0,
                               NetArgs data = {}, size_t viewCount = 1);
  // Allowed for the owner and the master client; here at once, elsewhere when it arrives.
  // A scene view id (1..999) destroys that scene view on every client, the master only; the
  // room remembers it, so clients that join later drop their copy too.
  Status Destroy(ViewId anyViewOfObject);
  Status LastStatus() const { return lastStatus_; }
  const NetObject* FindObject(ViewId anyView) const;
  // Scene views have fixed ids 1..999 and belong to the master client. A scene view already
  // destroyed in this room is not bound: the factory hears OnNetDestroySceneView(id) at once
  // and the result is UnknownView.
  Status RegisterSceneView(ViewId id, NetViewBinding* binding);
  // True when the master destroyed scene view `id` in the current room.
  bool SceneViewDestroyed(ViewId id) const { return destroyedScene_.count(id) != 0; }
  // Attaches the receiving end of an instantiated view (the factory does this).
  Status BindView(ViewId id, NetViewBinding* binding);
  void UnbindView(ViewId id);
  bool IsMine(ViewId id) const;
  ActorNr OwnerOf(ViewId id) const;  // the master for scene views; 0 if unknown

  // ---- calls and streams ----
  Status Call(ViewId view, const std::string& method, CallTarget target, NetArgs args = {});
  // Messages per second put on the wire, and state writes per second (both at least 1).
  void SetSendRate(int perSecond);
  void SetSerializationRate(int perSecond);
  int SendRate() const { return sendRate_; }
  int SerializationRate() const { return serializationRate_; }

  struct Counters {
    uint64_t messagesSent = 0;
    uint64_t messagesReceived = 0;
    uint64_t malformedReceived = 0;
    uint64_t callsWithoutHandler = 0;
    uint64_t statesWithoutHandler = 0;
    uint64_t oversizedStates = 0;
    // Relayed messages that failed the sender checks (ids outside the sender's range, a
    // destroy or state write by someone who may not, a sender who is not in the room).
    uint64_t rejectedReceived = 0;
  };
  const Counters& Stats() const { return counters_; }

 private:
  struct ViewEntry {
    ViewId objectId = 0;  // 0 for scene views
    NetViewBinding* binding = nullptr;
  };

  uint64_t Now() const { return clock_(); }
  template <class M>
  Status Queue(const M& message, Channel channel);
  void FlushOutgoing();
  void HandleEvent(ClientTransport::Event& e);
  void HandleMessage(ServerMessage& m);
  void On(MsgWelcome& m);
  void On(MsgRefused& m);
  void On(MsgLobbyJoined& m);
  void On(MsgJoinRandomFailed& m);
  void On(MsgCreateRoomFailed& m);
  void On(MsgRoomJoined& m);
  void On(MsgPlayerJoined& m);
  void On(MsgPlayerLeft& m);
  void On(MsgMasterChanged& m);
  void On(MsgRoomOpenChanged& m);
  void On(MsgLeftRoom& m);
  void On(MsgInstantiated& m);
  void On(MsgDestroyed& m);
  void On(MsgCalled& m);
  void On(MsgStateRelayed& m);
  void On(MsgRoomObjectInstantiated& m);
  void On(MsgRejoined& m);
  void On(MsgRejoinFailed& m);
  ViewId InstantiateObject(const std::string& templateName, Vec3 position, Quat rotation, uint8_t group, NetArgs data,
                           size_t viewCount, bool roomObject);
  void StartReconnect();
  void TryReconnect();
  void AbandonReconnect(DisconnectCause cause, bool notifyLater);
  void ForgetToken();

  void EnterOfflineRoom(bool created);
  void AddObject(NetObject object);
  void RemoveObject(ViewId anyView);
  void EraseObject(std::map<ViewId, NetObject>::iterator it);
  void RemoveAllObjects();
  bool Reject();
  bool IsMember(ActorNr actor) const;
  void RemoveSceneView(ViewId id);
  void ResetRoom();
  void DispatchCall(ActorNr sender, const CallBody& call);
  void SerializeViews();
  void BackToMaster();
  void FinishDisconnect(DisconnectCause cause);
  bool AllocateViewIds(size_t count, std::vector<ViewId>& out);
  template <class F>
  void Notify(F&& f);
  Status Fail(Status s) { return lastStatus_ = s; }

  Clock clock_;
  Settings settings_;
  std::unique_ptr<ClientTransport> transport_;
  ClientState state_ = ClientState::PeerCreated;
  DisconnectCause cause_ = DisconnectCause::None;
  RefuseReason refused_ = RefuseReason::None;
  bool offline_ = false;
  bool inLobby_ = false;
  bool creating_ = false;
  bool everConnected_ = false;
  std::string region_;
  std::optional<NetRoom> room_;
  ActorNr myActor_ = 0;
  std::vector<NetListener*> listeners_;
  NetObjectFactory* factory_ = nullptr;
  std::map<ViewId, NetObject> objects_;  // by first view id
  std::map<ViewId, ViewEntry> views_;    // every known view id: object views and scene views
  std::set<ViewId> destroyedScene_;      // scene views the master destroyed in this room
  uint32_t nextViewSlot_ = 1;
  int sendRate_ = 30;
  int serializationRate_ = 10;
  uint64_t nextSendMs_ = 0;
  uint64_t nextSerializeMs_ = 0;
  std::vector<std::pair<Channel, std::vector<uint8_t>>> outgoing_;
  std::string host_;  // where Connect went (reconnects go there too)
  uint16_t port_ = 0;
  std::vector<uint8_t> token_;  // the room's session token (memory only; never logged)
  uint32_t roomReceived_ = 0;   // room-channel messages received since RoomJoined / Rejoined
  uint64_t reconnectUntilMs_ = 0;
  uint64_t retryAtMs_ = 0;  // 0: an attempt is under way
  std::vector<std::function<void()>> pending_;  // offline-mode notifications for the next Service
  Status lastStatus_ = Status::Ok;
  Counters counters_;
};

}  // namespace arena::net
