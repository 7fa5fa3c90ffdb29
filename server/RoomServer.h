#pragma once
// The room server's core: connections, matchmaking, rooms and the relay. It owns no socket
// and reads no clock: the host (EnetServerHost, LoopbackNetwork) feeds it connection events
// and messages with the current time, and it answers through a ServerTransport. One thread
// drives it; it can therefore run on the dedicated server's main thread or on a thread of
// the game.
//
// Per peer: AwaitingHello -> Connected (master server, optionally in the lobby) <-> InRoom.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/NetMessages.h"
#include "server/Room.h"
#include "server/ServerMetrics.h"
#include "server/ServerTransport.h"
#include "server/TokenBucket.h"

namespace arena::server {

class RoomServer {
 public:
  struct Options {
    size_t maxRooms = 1000;
    std::string region = "local";
  };

  RoomServer(ServerTransport& transport, Options options);

  void OnConnect(net::PeerId peer, uint64_t nowMs);
  void OnReceive(net::PeerId peer, std::span<const uint8_t> bytes, uint64_t nowMs);
  // A connection closed or timed out. A member of a room keeps its place there for
  // kRejoinHoldMs (see Rejoin); a client that means to go sends LeaveRoom first.
  void OnDisconnect(net::PeerId peer);
  // Moves the server's time on (the host calls it every service): held places that were not
  // taken back in time are given up as leaves.
  void Tick(uint64_t nowMs);
  // The host dropped a datagram of this peer's before it became a message (counted here, and
  // weighed into its abuse score like a dropped message).
  void OnTransportDrop(net::PeerId peer, DropReason reason, uint64_t nowMs);
  // Sends every peer a Refused(reason) and closes it (used at shutdown).
  void CloseAll(net::RefuseReason reason);

  ServerMetrics& Metrics() { return metrics_; }
  const ServerMetrics& Metrics() const { return metrics_; }
  ServerGauges Gauges() const;
  size_t PeerCount() const { return peers_.size(); }
  size_t RoomCount() const { return rooms_.size(); }
  const Room* FindRoom(const std::string& name) const;

 private:
  enum class Phase { AwaitingHello, Connected, InRoom, Closing };
  struct Peer {
    net::PeerId id = 0;
    Phase phase = Phase::AwaitingHello;
    std::string nickname;
    std::string gameVersion;
    Room* room = nullptr;
    net::ActorNr actor = 0;
    TokenBucket messages{net::kBucketMessagesPerSecond, net::kBucketMessageBurst};
    TokenBucket bytes{net::kBucketBytesPerSecond, net::kBucketByteBurst};
    double abuse = 0;
    uint64_t abuseAtMs = 0;
  };

  void Handle(Peer& p, net::MsgHello& m);
  void Handle(Peer& p, net::MsgJoinLobby& m);
  void Handle(Peer& p, net::MsgJoinRandom& m);
  void Handle(Peer& p, net::MsgCreateRoom& m);
  void Handle(Peer& p, net::MsgLeaveRoom& m);
  void Handle(Peer& p, net::MsgSetRoomOpen& m);
  void Handle(Peer& p, net::MsgInstantiate& m);
  void Handle(Peer& p, net::MsgDestroy& m);
  void Handle(Peer& p, net::MsgCall& m);
  void Handle(Peer& p, net::MsgState& m);
  void Handle(Peer& p, net::MsgInstantiateRoomObject& m);
  void Handle(Peer& p, net::MsgRejoin& m);

  bool Admit(Peer& p, const net::ClientMessage& m);
  void Drop(Peer& p, DropReason reason);
  void Refuse(Peer& p, net::RefuseReason reason, const std::string& message);
  void Join(Peer& p, Room& room);
  void Leave(Peer& p, bool notifyLeaver);
  // The member goes for good: master change (with the room objects), its leave, its objects.
  void Depart(Room& room, net::ActorNr actor);
  // The peer dropped: its member stays, away, for kRejoinHoldMs; the master role passes on.
  void Hold(Peer& p);
  void ChangeMaster(Room& room, net::ActorNr to);
  void Instantiate(Peer& p, const net::InstantiateBody& body, bool roomObject);
  void RefuseRejoin(Peer& p, const std::string& message);
  void DeleteRoom(Room& room);
  bool MayWriteView(const Room& room, net::ActorNr actor, net::ViewId id, DropReason& why) const;

  template <class M>
  void SendTo(std::span<const net::PeerId> to, net::Channel channel, const M& message);
  void SendBytes(std::span<const net::PeerId> to, net::Channel channel, const std::vector<uint8_t>& bytes);
  void RelayToOthers(Peer& p, net::MsgType relayType, net::Channel channel);
  // Room-channel traffic: sent to the present members but `except` (0: everyone) and
  // remembered for every member but `except`, away ones included.
  void SendRoom(Room& room, net::ActorNr except, const std::vector<uint8_t>& bytes);
  template <class M>
  void SendRoomMessage(Room& room, net::ActorNr except, const M& message);
  void SendRoomTo(Room::Member& m, const std::vector<uint8_t>& bytes);

  ServerTransport& transport_;
  Options options_;
  ServerMetrics metrics_;
  std::unordered_map<net::PeerId, Peer> peers_;
  std::map<uint64_t, std::unique_ptr<Room>> rooms_;  // creation order: the serial fill order
  std::unordered_map<std::string, uint64_t> roomByName_;
  uint64_t nextRoomSeq_ = 1;
  uint64_t nowMs_ = 0;
  size_t held_ = 0;  // members away with their place held, in every room
  std::span<const uint8_t> current_;  // the message being handled (valid during OnReceive)
  std::vector<uint8_t> scratch_;
};

}  // namespace arena::server
