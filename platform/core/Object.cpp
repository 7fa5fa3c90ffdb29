/*
 * Gives every object a slot in its world's table and a generation, so that a handle is checked by
 * lookup and not by pointer. The constructor takes a freed slot or appends one, the destructor
 * frees it, and Resolve compares generations.
 */
#include "platform/core/Object.h"

#include "platform/core/Assert.h"
#include "platform/core/World.h"

namespace arena {
namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct ObjectTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is the null id
  std::vector<uint32_t> freeSlots;
  size_t live = 0;
};

ObjectTable& Table() { return World::Current().State<ObjectTable>(); }
}  // namespace

Object::Object() : world_(&World::Current()) {
  ObjectTable& table = world_->State<ObjectTable>();
  uint32_t index;
  if (!table.freeSlots.empty()) {
    index = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(table.slots.size());
    table.slots.push_back(Slot{});
  }
  table.slots[index].object = this;
  id_ = ObjectId{index, table.slots[index].generation};
  ++table.live;
}

Object::~Object() {
  if (!World::Alive(world_)) return;  // its world is gone (and its table with it)
  ObjectTable& table = world_->State<ObjectTable>();
  Slot& slot = table.slots[id_.index];
  ARENA_ASSERT(slot.object == this, "object table out of step");
  slot.object = nullptr;
  // Outdates the old handles: once slot 5 of generation 1 is freed and reused, the new object is
  // {5, 2}, and {5, 1} resolves to nullptr.
  ++slot.generation;
  table.freeSlots.push_back(id_.index);
  --table.live;
}

Object* Object::Resolve(ObjectId id) {
  const ObjectTable& table = Table();
  if (id.index == 0 || id.index >= table.slots.size()) return nullptr;
  const Slot& slot = table.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

size_t Object::LiveCount() { return Table().live; }

}  // namespace arena
