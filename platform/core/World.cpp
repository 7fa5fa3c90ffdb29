#include "platform/core/World.h"

#include <algorithm>

namespace arena {
namespace {
std::vector<World*>& LiveWorlds() {
  static std::vector<World*>* worlds = new std::vector<World*>();  // never destroyed: outlives every world
  return *worlds;
}
}  // namespace

World* World::current_ = nullptr;  // the default world

World& World::Default() {
  // Never destroyed: objects left in it at exit stay reachable, as process state always was.
  static World* world = new World();
  return *world;
}

World::World() { LiveWorlds().push_back(this); }

World::~World() {
  auto& live = LiveWorlds();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (current_ == this) current_ = nullptr;
  for (auto it = creationOrder_.rbegin(); it != creationOrder_.rend(); ++it) {
    OwnedState& s = states_[*it];
    s.destroy(s.object);
    s.object = nullptr;
  }
}

World* World::MakeCurrent(World* world) {
  World* previous = &Current();
  current_ = world;
  return previous;
}

bool World::Alive(const World* world) {
  const auto& live = LiveWorlds();
  return std::find(live.begin(), live.end(), world) != live.end();
}

size_t World::NextSlot() {
  static size_t next = 0;
  return next++;
}

void World::ClearSlotEverywhere(size_t slot, const void* object) {
  for (World* w : LiveWorlds())
    if (slot < w->singletons_.size() && w->singletons_[slot] == object) w->singletons_[slot] = nullptr;
}

}  // namespace arena
