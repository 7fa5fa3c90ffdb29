#pragma once
// One room of the server: its members by actor number, the objects instantiated in it (the
// instantiation cache, in creation order), the scene views the master destroyed (in
// destruction order) and its buffered calls (in send order).
// The room server owns rooms and is the only writer.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/net/NetMessages.h"

namespace arena::server {

class Room {
 public:
  struct Member {
    net::ActorNr actor = 0;
    net::PeerId peer = 0;
    std::string nickname;
    size_t viewCount = 0;      // views this actor has instantiated and not destroyed
    size_t bufferedCalls = 0;  // buffered calls this actor sent that the room still keeps
    size_t bufferedBytes = 0;
    // Rejoin after a drop: the member's session token, and while it is away (dropped, its
    // place held) peer is 0 and the place is held until awayUntilMs.
    std::vector<uint8_t> token;
    bool away = false;
    uint64_t awayUntilMs = 0;
    // Room-channel messages sent to it since it joined (RoomJoined not counted), and the last
    // of them (at most kMaxMissedRoomMessages and kMaxMissedRoomBytes), for a rejoin.
    uint64_t roomSent = 0;
    std::deque<std::shared_ptr<const std::vector<uint8_t>>> recent;
    size_t recentBytes = 0;
  };
  struct Object {
    net::ActorNr owner = 0;
    std::vector<net::ViewId> viewIds;
    std::vector<uint8_t> relay;  // the Instantiated message replayed to late joiners
    bool roomObject = false;     // owned by whoever is master; passes on with the master role
  };
  struct BufferedCall {
    net::ViewId viewId = 0;
    net::ActorNr sender = 0;
    bool fromMaster = false;     // the sender was the master when it sent the call
    std::vector<uint8_t> relay;  // the Called message replayed to late joiners
  };

  Room(uint64_t seq, std::string name) : seq_(seq), name_(std::move(name)) {}

  uint64_t Seq() const { return seq_; }
  const std::string& Name() const { return name_; }

  // Settings (written once at creation, the open flag at any time).
  std::string gameVersion;
  uint8_t maxPlayers = 0;
  bool isOpen = true;
  bool isVisible = true;
  net::NetProperties props;
  std::vector<std::string> lobbyKeys;

  bool IsFull() const { return members_.size() >= maxPlayers; }
  // True when join-random with these expectations may choose this room.
  bool Matches(const std::string& version, const net::NetProperties& expected, uint8_t expectedMax) const;

  // Seats a new member with the next actor number (never reused). The first member is master.
  Member& Seat(net::PeerId peer, const std::string& nickname);
  // Removes a member; returns the new master when the master left (0 otherwise): the lowest
  // number among the members present, else among those away.
  net::ActorNr Unseat(net::ActorNr actor);
  Member* FindMember(net::ActorNr actor);
  const std::vector<Member>& Members() const { return members_; }
  std::vector<Member>& MutableMembers() { return members_; }
  net::ActorNr Master() const { return master_; }
  // Makes `actor` (a member) the master; returns the old master.
  net::ActorNr SetMaster(net::ActorNr actor);
  // The present member with the lowest number other than `actor`, or 0.
  net::ActorNr LowestPresentExcept(net::ActorNr actor) const;
  // Appends a room-channel message sent to `m` to its recent messages (oldest dropped past
  // the bounds).
  static void Remember(Member& m, const std::shared_ptr<const std::vector<uint8_t>>& bytes);
  // Room objects pass from master `from` to master `to`, and so do the buffered calls `from`
  // sent as the master to scene views and room objects (the room's own state): they are
  // stamped with `to` as their sender, so late joiners take them from the current master.
  void PassRoomObjects(net::ActorNr from, net::ActorNr to);
  // False once actor numbers are exhausted: the room takes nobody else.
  bool CanSeat() const { return nextActor_ <= net::ActorNr(net::kMaxActorNumber); }
  std::vector<net::PeerId> PeersExcept(net::ActorNr actor) const;

  // Objects and views.
  bool ViewInUse(net::ViewId id) const { return viewToObject_.count(id) != 0; }
  void AddObject(Object object);
  // The object that holds view `id`, or nullptr.
  const Object* FindObject(net::ViewId id) const;
  // Removes the object holding view `id` and every buffered call to its views (nothing when
  // no object holds it).
  void RemoveObject(net::ViewId id);
  // Removes every object owned by `actor` (and their buffered calls).
  void RemoveObjectsOf(net::ActorNr actor);
  bool IsRoomObjectView(net::ViewId id) const {
    const Object* o = FindObject(id);
    return o && o->roomObject;
  }
  const std::map<uint64_t, Object>& Objects() const { return objects_; }

  // Scene views (ids 1..999) destroyed by the master: each is destroyed once and for the rest
  // of the room's life (at most 999 entries). `relay` is the Destroyed message replayed to late
  // joiners. Purges every buffered call to that view.
  struct DestroyedSceneView {
    net::ViewId viewId = 0;
    std::vector<uint8_t> relay;
  };
  bool SceneViewDestroyed(net::ViewId id) const { return destroyedSceneIds_.count(id) != 0; }
  void DestroySceneView(DestroyedSceneView destroyed);
  const std::vector<DestroyedSceneView>& DestroyedSceneViews() const { return destroyedScene_; }

  // Buffered calls (bounded by the caller: the room's bound and each actor's share).
  void AddBuffered(BufferedCall call);
  // A leaver's buffered calls go, except the ones it sent to scene views as the master: those
  // hold the room's own state (the arena choice, the match settings) that late joiners still
  // need. Its calls to its own objects went with them; its calls to other actors' objects and
  // its calls to scene views as a plain member meant something only while it was here.
  void RemoveBufferedOf(net::ActorNr actor);
  const std::vector<BufferedCall>& Buffered() const { return buffered_; }
  size_t BufferedBytes() const { return bufferedBytes_; }

 private:
  void PurgeBufferedFor(const std::vector<net::ViewId>& ids);
  template <class Pred>
  void PurgeBufferedIf(Pred gone);

  uint64_t seq_;
  std::string name_;
  net::ActorNr nextActor_ = 1;
  net::ActorNr master_ = 0;
  std::vector<Member> members_;  // ascending actor numbers
  uint64_t nextObjectSeq_ = 1;
  std::map<uint64_t, Object> objects_;  // creation order
  std::unordered_map<net::ViewId, uint64_t> viewToObject_;
  std::vector<DestroyedSceneView> destroyedScene_;  // destruction order
  std::unordered_set<net::ViewId> destroyedSceneIds_;
  std::vector<BufferedCall> buffered_;
  size_t bufferedBytes_ = 0;
};

}  // namespace arena::server
