#pragma once
// Base of every engine object (nodes and components) and the generational handles
// that refer to them. A handle to a destroyed object tests as "no longer exists";
// it never dangles.
#include <cstdint>
#include <string>
#include <vector>

namespace arena {

struct ObjectId {
  uint32_t index = 0;       // slot in the object table; 0 is never used
  uint32_t generation = 0;  // bumped each time the slot is freed
  bool operator==(const ObjectId&) const = default;
};

class World;

// Objects live in the world that was current when they were made (see World.h); handles
// resolve in the current world.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }
  // The world the object lives in (its handles resolve only there).
  World* OwnerWorld() const { return world_; }
  // True once Destroy was called on this object (or an ancestor node); it is removed
  // at the end of the frame (or after its delay), and its handles then test as gone.
  bool IsBeingDestroyed() const { return beingDestroyed_; }

  // Resolves a handle; nullptr once the object is gone.
  static Object* Resolve(ObjectId id);
  // Number of objects alive (for tests and leak checks).
  static size_t LiveCount();

 protected:
  void MarkBeingDestroyed() { beingDestroyed_ = true; }

 private:
  friend class Scene;
  friend class Lifecycle;
  World* world_;
  ObjectId id_;
  bool beingDestroyed_ = false;
};

// A weak reference by generational id. Copyable, trivially cheap, never dangling.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? object->Id() : ObjectId{}) {}

  T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  operator T*() const { return Get(); }
  bool operator==(const Ref& other) const { return id_ == other.id_; }
  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }

 private:
  ObjectId id_;
};

}  // namespace arena
