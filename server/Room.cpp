#include "server/Room.h"

#include <algorithm>

namespace arena::server {

bool Room::Matches(const std::string& version, const net::NetProperties& expected, uint8_t expectedMax) const {
  if (!isOpen || !isVisible || IsFull() || !CanSeat() || version != gameVersion) return false;
  if (expectedMax != 0 && expectedMax != maxPlayers) return false;
  for (const auto& [key, value] : expected) {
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
  return members_.back();
}

net::ActorNr Room::Unseat(net::ActorNr actor) {
  members_.erase(
      std::remove_if(members_.begin(), members_.end(), [actor](const Member& m) { return m.actor == actor; }),
      members_.end());
  if (actor != master_) return 0;
  master_ = members_.empty() ? 0 : members_.front().actor;  // lowest remaining number
  return master_;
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
    if (m.actor != actor) out.push_back(m.peer);
  }
  return out;
}

void Room::AddObject(Object object) {
  uint64_t key = nextObjectSeq_++;
  for (auto id : object.viewIds) viewToObject_[id] = key;
  if (Member* m = FindMember(object.owner)) m->viewCount += object.viewIds.size();
  objects_.emplace(key, std::move(object));
}

const Room::Object* Room::FindObject(net::ViewId id) const {
  auto it = viewToObject_.find(id);
  if (it == viewToObject_.end()) return nullptr;
  return &objects_.at(it->second);
}

void Room::RemoveObject(net::ViewId id) {
  auto it = viewToObject_.find(id);
  if (it == viewToObject_.end()) return;
  auto obj = objects_.find(it->second);
  for (auto v : obj->second.viewIds) viewToObject_.erase(v);
  if (Member* m = FindMember(obj->second.owner)) m->viewCount -= obj->second.viewIds.size();
  PurgeBufferedFor(obj->second.viewIds);
  objects_.erase(obj);
}

void Room::DestroySceneView(DestroyedSceneView destroyed) {
  if (!net::IsSceneViewId(destroyed.viewId) || !destroyedSceneIds_.insert(destroyed.viewId).second) return;
  PurgeBufferedFor({destroyed.viewId});
  destroyedScene_.push_back(std::move(destroyed));
}

void Room::RemoveObjectsOf(net::ActorNr actor) {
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
  PurgeBufferedIf(
      [actor](const BufferedCall& c) { return c.sender == actor && !(c.fromMaster && net::IsSceneViewId(c.viewId)); });
}

}  // namespace arena::server
