#pragma once
// The scene: the forest of live nodes, the creation-order list of components, deferred
// destruction, routines, scene builders and templates. There is one scene at a time
// (plus the persistent objects that survive loads); game code reaches it through the
// static functions here and through Node/Component.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Routine.h"

namespace arena {

class Node;
class Component;
class RoutineScheduler;

using SceneBuilder = std::function<void()>;
// Builds a template's node tree and returns its root (created with Node::Create, no parent).
using TemplateBuilder = std::function<Node*()>;

class Scene {
 public:
  // --- scenes ---
  static void RegisterScene(const std::string& name, SceneBuilder builder);
  static bool HasScene(const std::string& name);
  // Loads a scene by name at the end of this frame (the last request in a frame wins).
  // An unknown name is logged and ignored; returns false then.
  static bool LoadScene(const std::string& name);
  static const std::string& ActiveSceneName();
  static bool LoadPending();
  // Every root node, persistent ones first, in creation order.
  static std::vector<Node*> Roots();
  // A root (or descendant) by path: "Canvas/Panel/Button".
  static Node* Find(const std::string& path);

  // --- templates ---
  static void RegisterTemplate(const std::string& name, TemplateBuilder builder);
  static bool HasTemplate(const std::string& name);
  // Builds a copy of the template; creation runs at once for its live components.
  // Unknown names are logged and give nullptr.
  static Node* Instantiate(const std::string& name);
  static Node* Instantiate(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                           Node* parent = nullptr);
  static Node* InstantiateUnder(const std::string& name, Node* parent, bool keepLocalPose = true);
  static std::vector<std::string> TemplateNames();

  // --- building ---
  // While a build is open, nodes and components are only assembled; creation and
  // activation run for the whole tree when the outermost build closes.
  class BuildScope {
   public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
  };
  static bool Building();

  // --- queries ---
  static const std::vector<Component*>& AllComponents();  // creation order; may hold gone slots (nullptr)
  // The positions in AllComponents() of the components of one type, for FindAll: each type's
  // list grows by looking only at components created since its last query, and starts again
  // when positions change (the list is compacted, or the scene is cleared).
  struct TypeIndex {
    std::vector<size_t> positions;
    size_t scanned = 0;  // AllComponents() up to here has been looked at
    uint64_t epoch = 0;
  };
  static size_t NextTypeSlot();
  static TypeIndex& TypeIndexFor(size_t slot);
  static size_t ComponentCount();
  static size_t NodeCount();
  static RoutineScheduler& Routines();

  // --- engine side (called by Engine; tests may drive them directly) ---
  static void RunStarts();
  // Runs one kind of step on every live, started component that has it, in creation order.
  // Each kind keeps the positions of the components that may have it (TypeIndex), so a
  // frame visits only those: one without a step of its own leaves the list after its
  // first call.
  static void RunStep(void (Component::*step)(), bool Component::*hasNone, TypeIndex& list);
  static void RunPhysicsSteps();
  static void RunUpdates();
  static void RunDeferredDestruction();
  static void ProcessPendingLoad();  // returns after building the new scene
  static void NotifyApplicationPause(bool paused);
  static void DestroyEverything();  // every node, persistent ones too (shutdown and tests)
  // Called after a scene has been built (services hook in: physics, navigation).
  static void AddSceneLoadedListener(std::function<void(const std::string&)> listener);
  static void AddSceneUnloadingListener(std::function<void(const std::string&)> listener);

  // Internal: used by Node and Component.
  static void OnNodeCreated(Node* node);
  static void OnComponentAttached(Component* c);
  static void OnHierarchyActiveChanged(Node* node);
  static void OnComponentEnabledChanged(Component* c);
  static void MarkForDestroy(Node* node, float delay);
  static void MarkForDestroy(Component* c, float delay);
  static void OnRootsChanged(Node* node, bool isRoot);
};

}  // namespace arena
