#pragma once
// The state of one running game: its scene (nodes, components, routines, scene and
// template builders), its object table, its clock, its random generator and whatever the
// higher layers keep per game (preferences store, physics and navigation worlds, network
// session, the scene singletons such as the match controller). Every Engine owns one; the
// static entry points (Scene, Time, Random, Prefs, Object::Resolve, X::Instance) reach the
// world that is current. Several engines (several game clients) live side by side in one
// process; stepping one makes its world current for that frame (Engine::MakeCurrent).
//
// Before any engine exists, and for the first engine made while no other is alive, the
// world is the process's default world: set-up done before the engine (the seed, the
// installed preferences) carries into it, as a single-game program expects.
#include <cstddef>
#include <memory>
#include <vector>

namespace arena {

class Engine;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The current world (never null: the default world when no engine made another current).
  static World& Current() { return current_ ? *current_ : Default(); }
  static World& Default();
  // Makes `world` current and returns the one that was.
  static World* MakeCurrent(World* world);
  // True while `world` has not been destroyed.
  static bool Alive(const World* world);

  // The engine that runs this world (nullptr when none does).
  Engine* GetEngine() const { return engine_; }

  // --- per-world state of a module, created on first use, destroyed with the world ---
  // (destroyed in the reverse order of creation).
  template <class T>
  T& State() {
    const size_t slot = SlotOf<T>();
    if (slot >= states_.size()) states_.resize(slot + 1);
    if (!states_[slot].object) {
      states_[slot].object = new T();
      states_[slot].destroy = [](void* p) { delete static_cast<T*>(p); };
      creationOrder_.push_back(slot);
    }
    return *static_cast<T*>(states_[slot].object);
  }

  // --- registered singletons: one pointer per type, not owned ---
  template <class T>
  T* Find() const {
    const size_t slot = SlotOf<T>();
    return slot < singletons_.size() ? static_cast<T*>(singletons_[slot]) : nullptr;
  }
  template <class T>
  void Set(T* object) {
    const size_t slot = SlotOf<T>();
    if (slot >= singletons_.size()) singletons_.resize(slot + 1, nullptr);
    singletons_[slot] = object;
  }
  // Clears the entry of T in every live world where it is `object` (an object that goes
  // away need not know which world it was registered in).
  template <class T>
  static void ClearEverywhere(const T* object) {
    ClearSlotEverywhere(SlotOf<T>(), object);
  }

 private:
  friend class Engine;
  struct OwnedState {
    void* object = nullptr;
    void (*destroy)(void*) = nullptr;
  };
  static size_t NextSlot();
  template <class T>
  static size_t SlotOf() {
    static const size_t slot = NextSlot();
    return slot;
  }
  static void ClearSlotEverywhere(size_t slot, const void* object);

  static World* current_;
  Engine* engine_ = nullptr;
  std::vector<OwnedState> states_;
  std::vector<size_t> creationOrder_;
  std::vector<void*> singletons_;
};

// The current world's registered object of type T, read like a pointer:
// `GameManager::Instance->statusGame`, `if (SoundManager::Instance)`.
template <class T>
class CurrentInstance {
 public:
  T* Get() const { return World::Current().Find<T>(); }
  operator T*() const { return Get(); }
  T* operator->() const { return Get(); }
};

// A scene singleton: the component registers itself in its world at creation and leaves
// at destruction; the class exposes it as `T::Instance`.
//   class GameManager : public Component, public SceneSingleton<GameManager> { ... };
//   void GameManager::OnCreate() { RegisterInstance(); ... }
//   void GameManager::OnDestroy() { UnregisterInstance(); }
template <class T>
class SceneSingleton {
 public:
  static inline const CurrentInstance<T> Instance{};

 protected:
  // This object becomes the world's instance (a later one replaces an earlier one).
  void RegisterInstance() { World::Current().Set<T>(static_cast<T*>(this)); }
  // For managers that survive scene loads: the first one stays. Returns false when another
  // instance already lives (the caller then destroys its copy).
  bool RegisterFirstInstance() {
    T* existing = World::Current().Find<T>();
    if (existing && existing != static_cast<T*>(this)) return false;
    RegisterInstance();
    return true;
  }
  // Leaves the world if this object is its instance.
  void UnregisterInstance() { World::ClearEverywhere<T>(static_cast<T*>(this)); }
};

}  // namespace arena
