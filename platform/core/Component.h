#pragma once
// A behaviour attached to a node. The engine drives it through these steps:
//   OnCreate      once, when its node first becomes live in a loaded scene, or at once
//                 inside Instantiate/AddComponent for a live node (singletons register here)
//   OnActivate    each time it becomes live (node shown in hierarchy and component enabled)
//   OnStart       once, before its first per-frame step (and before its first physics step)
//   OnPhysicsStep every fixed 0.02 s physics step while live
//   OnUpdate      every frame while live
//   OnTriggerEnter / OnCollisionEnter  after the physics step that saw the contact begin
//   OnDeactivate  each time it stops being live (hidden, disabled, or before destruction)
//   OnDestroy     once, when it is removed
// Hiding a node also stops every routine its components own.
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace arena {

class Node;
class Collider;  // provided by the physics layer

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  Node* GetNode() const { return node_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Live: not destroyed, enabled, and its node shown in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool IsCreated() const { return created_; }
  bool IsStarted() const { return started_; }

  // The component's type name as the tree dump shows it ("Player").
  virtual std::string TypeName() const;
  // Extra state the tree dump prints after the type name (a label's text, ...).
  virtual std::string DumpState() const { return {}; }

  // Convenience lookups on the owning node.
  template <class T>
  T* GetComponent() const;

  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

 protected:
  virtual void OnCreate() {}
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void OnStart() {}
  // A component that does not override these steps is dropped from them after its first one.
  virtual void OnUpdate() { noUpdate_ = true; }
  virtual void OnPhysicsStep() { noPhysicsStep_ = true; }
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnCollisionEnter(Collider& /*other*/) {}
  virtual void OnDestroy() {}
  // The application went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool /*paused*/) {}

 private:
  friend class Node;
  friend class Scene;
  friend class ComponentEvents;
  friend class Lifecycle;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;           // OnActivate delivered and OnDeactivate not yet
  bool destroyed_ = false;      // OnDestroy delivered
  bool noUpdate_ = false;       // has no per-frame step of its own
  bool noPhysicsStep_ = false;  // has no physics step of its own
  size_t sceneIndex_ = 0;       // position in the scene's creation-order list
};

// Lets other engine layers (physics, ui) deliver events to a component's protected steps.
class ComponentEvents {
 public:
  static void TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
  static void CollisionEnter(Component& c, Collider& other) { c.OnCollisionEnter(other); }
};

}  // namespace arena

#include "platform/core/Node.h"

namespace arena {
template <class T>
T* Component::GetComponent() const {
  return node_ ? node_->GetComponent<T>() : nullptr;
}

namespace detail {
template <class T>
size_t ComponentTypeSlot() {
  static const size_t slot = Scene::NextTypeSlot();
  return slot;
}
template <class T>
T* CastComponent(Component* c) {
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<T*>(c);
  else
    return dynamic_cast<T*>(c);
}
// The components that are a T, in creation order, shown or not; each component's type is
// tested once per type asked for.
template <class T>
const Scene::TypeIndex& IndexOf() {
  const auto& all = Scene::AllComponents();
  Scene::TypeIndex& index = Scene::TypeIndexFor(ComponentTypeSlot<T>());
  for (; index.scanned < all.size(); ++index.scanned)
    if (Component* c = all[index.scanned]; c && dynamic_cast<T*>(c)) index.positions.push_back(index.scanned);
  return index;
}
}  // namespace detail

// Live components of a type in creation order, through a per-type index (no scan of the scene).
template <class T>
std::vector<T*> FindAll() {
  std::vector<T*> out;
  const auto& all = Scene::AllComponents();
  for (size_t i : detail::IndexOf<T>().positions) {
    Component* c = all[i];
    if (c && c->GetNode()->ActiveInHierarchy() && !c->IsBeingDestroyed()) out.push_back(detail::CastComponent<T>(c));
  }
  return out;
}

template <class T>
T* FindFirst() {
  const auto& all = Scene::AllComponents();
  for (size_t i : detail::IndexOf<T>().positions) {
    Component* c = all[i];
    if (c && c->GetNode()->ActiveInHierarchy() && !c->IsBeingDestroyed()) return detail::CastComponent<T>(c);
  }
  return nullptr;
}

}  // namespace arena
