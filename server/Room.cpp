/*
 * Keeps a room's members, objects and buffered calls in step with the counters and indexes derived
 * from them. Adding, removing or handing over an object or call also adjusts its owner's counts,
 * and a missing owner is skipped, so entries may outlast the member who made them. Unseat and
 * SetMaster change only the master number; moving the room's own state to the new master takes a
 * separate call to PassRoomObjects.
 */
#include "server/Room.h"

#include <algorithm>

namespace arena::server {

bool Room::Matches(const std::string& version, const net::NetProperties& expected, uint8_t expectedMax) const {
  if (!isOpen || !isVisible || IsFull() || !CanSeat() || version != gameVersion) return false;
  // An expectedMax of 0 accepts a room of any size.
  if (expectedMax != 0 && expectedMax != maxPlayers) return false;
  for (const auto& [key, value] : expected) {
    // A property counts only if its key is listed in lobbyKeys; an unlisted key fails the match
    // even when its value is equal.
    if (std::find(lobbyKeys.begin(), lobbyKeys.end(), key) == lobbyKeys.end()) return false;
    const net::NetValue* mine = net::FindProperty(props, key);
    if (!mine || !(*mine == value)) return false;
  }
  return true;
}

Room::Member& Room::Seat(net::PeerId peer, const std::string& nickname) {
  Member m;
  m.actor = nextActor_++;
  m.peer = peer;
  m.nickname = nickname;
  if (members_.empty()) master_ = m.actor;
  members_.push_back(std::move(m));
  // The reference points into a vector, so a later Seat or Unseat can invalidate it.
  return members_.back();
}

net::ActorNr Room::Unseat(net::ActorNr actor) {
  members_.erase(
      std::remove_if(members_.begin(), members_.end(), [actor](const Member& m) { return m.actor == actor; }),
      members_.end());
  if (actor != master_) return 0;
  // Actor numbers start at 1, so 0 excludes nobody here.
  master_ = LowestPresentExcept(0);
  if (master_ == 0 && !members_.empty()) master_ = members_.front().actor;  // everyone left is away
  return master_;
}

net::ActorNr Room::SetMaster(net::ActorNr actor) {
  net::ActorNr old = master_;
  master_ = actor;
  return old;
}

net::ActorNr Room::LowestPresentExcept(net::ActorNr actor) const {
  // members_ is in ascending order, so the first present member has the lowest number.
  for (const auto& m : members_) {
    if (!m.away && m.actor != actor) return m.actor;
  }
  return 0;
}

void Room::Remember(Member& m, const std::shared_ptr<const std::vector<uint8_t>>& bytes) {
  m.roomSent += 1;
  m.recent.push_back(bytes);
  m.recentBytes += bytes->size();
  // The new message is subject to the bounds too: one larger than kMaxMissedRoomBytes empties the
  // deque, itself included, while roomSent still counts it.
  while (!m.recent.empty() &&
         (m.recent.size() > net::kMaxMissedRoomMessages || m.recentBytes > net::kMaxMissedRoomBytes)) {
    m.recentBytes -= m.recent.front()->size();
    m.recent.pop_front();
  }
}

namespace {
void StampSender(std::vector<uint8_t>& relay, net::ActorNr sender) {
  if (relay.size() < 5) return;
  // The sender is stored little-endian in bytes 1 to 4: 258 becomes 2, 1, 0, 0.
  for (int i = 0; i < 4; ++i) relay[1 + i] = uint8_t(uint32_t(sender) >> (8 * i));
}
}  // namespace

void Room::PassRoomObjects(net::ActorNr from, net::ActorNr to) {
  if (from == to || to == 0) return;
  Member* old = FindMember(from);
  Member* next = FindMember(to);
  for (auto& [key, obj] : objects_) {
    if (!obj.roomObject || obj.owner == to) continue;
    if (Member* was = FindMember(obj.owner)) was->viewCount -= obj.viewIds.size();
    if (next) next->viewCount += obj.viewIds.size();
    obj.owner = to;
    StampSender(obj.relay, to);
  }
  for (auto& c : buffered_) {
    // Calls to ordinary players' objects, and calls sent before `from` became master, keep their
    // sender.
    if (c.sender != from || !c.fromMaster || !(net::IsSceneViewId(c.viewId) || IsRoomObjectView(c.viewId))) continue;
    if (old) {
      old->bufferedCalls -= 1;
      old->bufferedBytes -= c.relay.size();
    }
    if (next) {
      next->bufferedCalls += 1;
      next->bufferedBytes += c.relay.size();
    }
    c.sender = to;
    // Stamping overwrites bytes in place, so relay sizes and the room's bufferedBytes_ total stay
    // the same.
    StampSender(c.relay, to);
  }
}

Room::Member* Room::FindMember(net::ActorNr actor) {
  for (auto& m : members_) {
    if (m.actor == actor) return &m;
  }
  return nullptr;
}

std::vector<net::PeerId> Room::PeersExcept(net::ActorNr actor) const {
  std::vector<net::PeerId> out;
  out.reserve(members_.size());
  for (const auto& m : members_) {
    if (m.actor != actor && !m.away) out.push_back(m.peer);
  }
  return out;
}

void Room::AddObject(Object object) {
  uint64_t key = nextObjectSeq_++;
  // Each view id of the object maps to the same key, so any one of them finds or removes the whole
  // object.
  for (auto id : object.viewIds) viewToObject_[id] = key;
  if (Member* m = FindMember(object.owner)) m->viewCount += object.viewIds.size();
  objects_.emplace(key, std::move(object));
}

const Room::Object* Room::FindObject(net::ViewId id) const {
  auto it = viewToObject_.find(id);
  if (it == viewToObject_.end()) return nullptr;
  // at() relies on each index entry having a live object; AddObject and RemoveObject change both
  // maps together.
  return &objects_.at(it->second);
}

void Room::RemoveObject(net::ViewId id) {
  auto it = viewToObject_.find(id);
  if (it == viewToObject_.end()) return;
  auto obj = objects_.find(it->second);
  for (auto v : obj->second.viewIds) viewToObject_.erase(v);
  if (Member* m = FindMember(obj->second.owner)) m->viewCount -= obj->second.viewIds.size();
  PurgeBufferedFor(obj->second.viewIds);
  // The object goes last, because the steps above still read its viewIds.
  objects_.erase(obj);
}

void Room::DestroySceneView(DestroyedSceneView destroyed) {
  if (!net::IsSceneViewId(destroyed.viewId) || !destroyedSceneIds_.insert(destroyed.viewId).second) return;
  PurgeBufferedFor({destroyed.viewId});
  destroyedScene_.push_back(std::move(destroyed));
}

void Room::RemoveObjectsOf(net::ActorNr actor) {
  // Ids are collected first because RemoveObject erases from the map being walked. Room objects
  // still owned by `actor` go as well, so they survive a master's leaving only if PassRoomObjects
  // ran before.
  std::vector<net::ViewId> roots;
  for (const auto& [key, obj] : objects_) {
    if (obj.owner == actor) roots.push_back(obj.viewIds.front());
  }
  for (auto id : roots) RemoveObject(id);
}

void Room::AddBuffered(BufferedCall call) {
  bufferedBytes_ += call.relay.size();
  if (Member* m = FindMember(call.sender)) {
    m->bufferedCalls += 1;
    m->bufferedBytes += call.relay.size();
  }
  buffered_.push_back(std::move(call));
}

template <class Pred>
void Room::PurgeBufferedIf(Pred gone) {
  // Counters are settled in a pass of their own, while the calls are intact; remove_if then moves
  // elements over each other.
  for (const auto& c : buffered_) {
    if (!gone(c)) continue;
    bufferedBytes_ -= c.relay.size();
    if (Member* m = FindMember(c.sender)) {
      m->bufferedCalls -= 1;
      m->bufferedBytes -= c.relay.size();
    }
  }
  buffered_.erase(std::remove_if(buffered_.begin(), buffered_.end(), gone), buffered_.end());
}

void Room::PurgeBufferedFor(const std::vector<net::ViewId>& ids) {
  PurgeBufferedIf([&ids](const BufferedCall& c) { return std::find(ids.begin(), ids.end(), c.viewId) != ids.end(); });
}

void Room::RemoveBufferedOf(net::ActorNr actor) {
  // Calls the master sent to room objects are not exempt, so they stay only if PassRoomObjects has
  // already given them another sender.
  PurgeBufferedIf(
      [actor](const BufferedCall& c) { return c.sender == actor && !(c.fromMaster && net::IsSceneViewId(c.viewId)); });
}

}  // namespace arena::server
