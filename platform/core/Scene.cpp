/*
 * Keeps the state of the running scene per World and turns changes to nodes and components into
 * lifecycle callbacks. Nodes and components report being made or changed here; during an open
 * build the reports are queued and the outermost BuildScope settles them together, otherwise
 * Lifecycle acts at once. Activation queues a component for RunStarts, and RunStep then calls it
 * through lists of positions into the creation-order list. Destruction and scene loads are first
 * recorded, then carried out by RunDeferredDestruction and ProcessPendingLoad. A slot in the
 * component list is nulled on removal, so positions hold until the epoch changes.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/Assert.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace arena {
namespace {

// Keeps an id instead of a pointer, so an entry whose object has already gone simply fails to
// resolve.
struct Doomed {
  ObjectId id;
  double at;  // game time at which it goes
};

struct SceneState {
  std::map<std::string, SceneBuilder> scenes;
  std::map<std::string, TemplateBuilder> templates;
  std::string activeName;
  std::string pendingLoad;
  bool hasPendingLoad = false;

  std::vector<Node*> roots;            // creation order
  std::vector<Component*> components;  // creation order; nullptr where removed
  size_t removedComponents = 0;
  // Starts at 1 while a new TypeIndex has epoch 0, so the first use of each list sees a mismatch
  // and initialises it.
  uint64_t componentsEpoch = 1;               // changes whenever positions in `components` change
  std::vector<Scene::TypeIndex> typeIndices;  // by type slot (see FindAll)
  Scene::TypeIndex updaters, physicsSteppers;  // components that may have that step (RunStep)
  size_t nodeCount = 0;

  int buildDepth = 0;
  std::vector<Ref<Node>> builtNodes;  // nodes created or changed during the open build
  std::vector<Ref<Component>> builtComponents;
  // May name a component twice if it was switched off and on before its start; RunStarts checks
  // started_ for that.
  std::vector<Ref<Component>> pendingStart;

  std::vector<Doomed> doomed;
  RoutineScheduler routines;
  std::vector<std::function<void(const std::string&)>> loadedListeners;
  std::vector<std::function<void(const std::string&)>> unloadingListeners;
};

SceneState& S() { return World::Current().State<SceneState>(); }

bool WantsLive(const Component* c) {
  return c->IsCreated() && c->Enabled() && !c->IsBeingDestroyed() && c->GetNode()->ActiveInHierarchy();
}

// Parents come before children, which sets the order of the callbacks. The entries are Refs
// because a callback may remove components further down the list.
void CollectSubtree(Node* node, std::vector<Ref<Component>>& out) {
  for (const auto& c : node->Components()) out.emplace_back(c.get());
  for (Node* child : node->Children()) CollectSubtree(child, out);
}

}  // namespace

// The lifecycle walk: creation for every component of a shown node that has not been
// created, then activation/deactivation to match liveness. Components are collected
// first so that steps which change the tree do not disturb the walk.
class Lifecycle {
 public:
  // Two passes, so each OnCreate in the list has run before the first OnActivate, and activation
  // code can count on its neighbours being created.
  static void Refresh(const std::vector<Ref<Component>>& list) {
    for (const Ref<Component>& ref : list) {
      Component* c = ref.Get();
      // Enabled() is not tested here: a disabled component on a shown node is still created, it
      // just does not become live.
      if (!c || c->created_ || c->IsBeingDestroyed() || !c->GetNode()->ActiveInHierarchy()) continue;
      // Set before the callback, so a nested Refresh started from OnCreate does not create the
      // component again. live_ below is set early for the same reason.
      c->created_ = true;
      c->OnCreate();
    }
    for (const Ref<Component>& ref : list) {
      Component* c = ref.Get();
      if (!c || c->destroyed_) continue;
      const bool wants = WantsLive(c);
      if (wants && !c->live_) {
        c->live_ = true;
        c->OnActivate();
        if (!c->started_) S().pendingStart.emplace_back(c);
      } else if (!wants && c->live_) {
        c->live_ = false;
        c->OnDeactivate();
      }
      // Hiding the node ends the routines, while merely disabling the component leaves them
      // running.
      if (c && !c->GetNode()->ActiveInHierarchy()) S().routines.StopAllOf(c);
    }
  }

  static void RefreshSubtree(Node* node) {
    std::vector<Ref<Component>> list;
    CollectSubtree(node, list);
    Refresh(list);
  }

  // Removes a node's subtree now: deactivation, then destruction callbacks, then memory.
  static void DestroyNow(Node* node) {
    // The whole subtree is marked and deactivated before the first OnDestroy, so no OnDestroy runs
    // while another listed component is still live.
    std::vector<Ref<Component>> list;
    CollectSubtree(node, list);
    for (const Ref<Component>& ref : list) {
      Component* c = ref.Get();
      if (!c) continue;
      c->MarkBeingDestroyed();
      S().routines.StopAllOf(c);
      if (c->live_) {
        c->live_ = false;
        c->OnDeactivate();
      }
    }
    for (const Ref<Component>& ref : list) {
      Component* c = ref.Get();
      if (!c || c->destroyed_) continue;
      c->destroyed_ = true;
      if (c->created_) c->OnDestroy();
      // Repeated because OnDeactivate or OnDestroy may have started new routines, which would
      // otherwise outlive their owner.
      S().routines.StopAllOf(c);
    }
    MarkSubtree(node);
    if (node->parent_) {
      node->DetachFromParent();
    } else {
      auto& roots = S().roots;
      roots.erase(std::remove(roots.begin(), roots.end(), node), roots.end());
    }
    DeleteSubtree(node);
  }

  // The same order as DestroyNow for one component, whose node stays. Erasing it from components_
  // ends the node's hold on it, so c must not be used after that.
  static void DestroyComponentNow(Component* c) {
    c->MarkBeingDestroyed();
    S().routines.StopAllOf(c);
    if (c->live_) {
      c->live_ = false;
      c->OnDeactivate();
    }
    if (!c->destroyed_) {
      c->destroyed_ = true;
      if (c->created_) c->OnDestroy();
    }
    S().routines.StopAllOf(c);
    Unlist(c);
    Node* node = c->GetNode();
    auto& comps = node->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it) {
      if (it->get() == c) {
        comps.erase(it);
        break;
      }
    }
  }

 private:
  static void MarkSubtree(Node* node) {
    node->MarkBeingDestroyed();
    for (Node* child : node->children_) MarkSubtree(child);
  }
  static void Unlist(Component* c) {
    auto& all = S().components;
    // The slot check makes a second call harmless: once the slot is nulled, or the list cleared,
    // nothing matches and removedComponents is not counted twice.
    if (c->sceneIndex_ < all.size() && all[c->sceneIndex_] == c) {
      all[c->sceneIndex_] = nullptr;
      ++S().removedComponents;
    }
  }
  static void DeleteSubtree(Node* node) {
    for (Node* child : node->children_) {
      child->parent_ = nullptr;
      DeleteSubtree(child);
    }
    node->children_.clear();
    // The slots must be nulled before the node is deleted, or the creation-order list would keep
    // dangling pointers.
    for (const auto& c : node->components_) Unlist(c.get());
    --S().nodeCount;
    delete node;
  }
};

// --- scenes ---

void Scene::RegisterScene(const std::string& name, SceneBuilder builder) { S().scenes[name] = std::move(builder); }
bool Scene::HasScene(const std::string& name) { return S().scenes.count(name) > 0; }

bool Scene::LoadScene(const std::string& name) {
  // Checked here so that ProcessPendingLoad can call the builder straight from the map.
  if (!HasScene(name)) {
    Log::Error(Str("no scene named '", name, "'"));
    return false;
  }
  S().pendingLoad = name;
  S().hasPendingLoad = true;
  return true;
}

const std::string& Scene::ActiveSceneName() { return S().activeName; }
bool Scene::LoadPending() { return S().hasPendingLoad; }

// Returns a copy, so a caller may create or destroy roots while going through it.
std::vector<Node*> Scene::Roots() {
  std::vector<Node*> out;
  for (Node* n : S().roots)
    if (n->IsPersistent()) out.push_back(n);
  for (Node* n : S().roots)
    if (!n->IsPersistent()) out.push_back(n);
  return out;
}

Node* Scene::Find(const std::string& path) {
  // "Canvas/Panel/Button" splits into the root name "Canvas" and the rest "Panel/Button". Without
  // a slash the whole path is the root name. If a matching root lacks the rest, the search goes on
  // to other roots of that name.
  const size_t slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (Node* root : Roots()) {
    if (root->Name() != head || root->IsBeingDestroyed()) continue;
    if (slash == std::string::npos) return root;
    if (Node* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Scene::ProcessPendingLoad() {
  if (!S().hasPendingLoad) return;
  // The name is copied and the flag cleared first, so a LoadScene call from a listener, a
  // destruction callback or the builder is kept as a new request for the next call.
  const std::string name = S().pendingLoad;
  S().hasPendingLoad = false;
  Engine* engine = Engine::Current();
  if (engine) engine->NotifySceneUnloading(S().activeName);
  for (auto& listener : S().unloadingListeners) listener(S().activeName);
  // Collected first because DestroyNow erases from the roots list.
  std::vector<Node*> doomedRoots;
  for (Node* root : S().roots)
    if (!root->IsPersistent()) doomedRoots.push_back(root);
  for (Node* root : doomedRoots) Lifecycle::DestroyNow(root);
  S().activeName = name;
  Time::ResetLevelTime();
  {
    // The scope closes before the loaded notifications, so listeners find the new components
    // already created and activated.
    BuildScope scope;
    S().scenes[name]();
  }
  if (engine) engine->NotifySceneLoaded(name);
  for (auto& listener : S().loadedListeners) listener(name);
}

// --- templates ---

void Scene::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
  S().templates[name] = std::move(builder);
}
bool Scene::HasTemplate(const std::string& name) { return S().templates.count(name) > 0; }

std::vector<std::string> Scene::TemplateNames() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : S().templates) names.push_back(name);
  return names;
}

// Builds a template inside an open build; nullptr (logged) for an unknown name.
static Node* BuildTemplate(const std::string& name) {
  auto it = S().templates.find(name);
  if (it == S().templates.end()) {
    Log::Error(Str("no template named '", name, "'"));
    return nullptr;
  }
  return it->second();
}

Node* Scene::Instantiate(const std::string& name) {
  // When this is the outermost scope, creation and activation run as it closes, after the root is
  // built but before the caller receives it. Inside another build they wait for that one.
  BuildScope scope;
  return BuildTemplate(name);
}

Node* Scene::Instantiate(const std::string& name, const glm::vec3& position, const glm::quat& rotation, Node* parent) {
  BuildScope scope;
  Node* root = BuildTemplate(name);
  if (!root) return nullptr;
  // Parent and pose are both set while the build is open, so OnCreate and OnActivate already see
  // the final placement.
  if (parent) root->SetParent(parent, false);
  root->SetPositionAndRotation(position, rotation);
  return root;
}

Node* Scene::InstantiateUnder(const std::string& name, Node* parent, bool keepLocalPose) {
  BuildScope scope;
  Node* root = BuildTemplate(name);
  if (!root) return nullptr;
  // SetParent's flag is the reverse of keepLocalPose: the default true passes false.
  root->SetParent(parent, !keepLocalPose);
  return root;
}

// --- building ---

Scene::BuildScope::BuildScope() { ++S().buildDepth; }

Scene::BuildScope::~BuildScope() {
  // The depth is already 0 when Refresh runs below, so changes made by callbacks are handled at
  // once and not queued.
  if (--S().buildDepth > 0) return;
  // Walk the topmost built nodes in tree order, then lone components added to older nodes.
  std::vector<Ref<Node>> nodes = std::move(S().builtNodes);
  std::vector<Ref<Component>> comps = std::move(S().builtComponents);
  S().builtNodes.clear();
  S().builtComponents.clear();
  std::unordered_set<const Node*> built;
  for (const Ref<Node>& ref : nodes)
    if (Node* n = ref.Get()) built.insert(n);
  std::vector<Ref<Component>> list;
  std::unordered_set<const Node*> walked;
  // Take a new node A with a new child B: both are queued, but B is skipped because its ancestor A
  // was built too, and collecting A covers it. A node queued twice is caught by walked.
  for (const Ref<Node>& ref : nodes) {
    Node* n = ref.Get();
    if (!n || walked.count(n)) continue;
    bool hasBuiltAncestor = false;
    for (Node* p = n->Parent(); p; p = p->Parent())
      if (built.count(p)) hasBuiltAncestor = true;
    if (hasBuiltAncestor) continue;
    walked.insert(n);
    CollectSubtree(n, list);
  }
  for (const Ref<Component>& ref : comps) {
    Component* c = ref.Get();
    if (!c) continue;
    bool covered = false;
    // A component under a walked node is already in the list. What remains are components attached
    // to, or toggled on, nodes that this build did not touch.
    for (Node* p = c->GetNode(); p; p = p->Parent())
      if (walked.count(p)) covered = true;
    if (!covered) list.push_back(ref);
  }
  Lifecycle::Refresh(list);
}

bool Scene::Building() { return S().buildDepth > 0; }

// --- internal notifications ---

void Scene::OnNodeCreated(Node* node) {
  ++S().nodeCount;
  // A new node counts as a root until parenting it takes it out through OnRootsChanged.
  S().roots.push_back(node);
  if (Building()) S().builtNodes.emplace_back(node);
}

void Scene::OnRootsChanged(Node* node, bool isRoot) {
  auto& roots = S().roots;
  if (isRoot) {
    roots.push_back(node);
  } else {
    roots.erase(std::remove(roots.begin(), roots.end(), node), roots.end());
  }
}

void Scene::OnComponentAttached(Component* c) {
  // The index must equal the slot filled by the next line; Unlist relies on it to find the
  // component.
  c->sceneIndex_ = S().components.size();
  S().components.push_back(c);
  if (Building()) {
    S().builtComponents.emplace_back(c);
    return;
  }
  Lifecycle::Refresh({Ref<Component>(c)});
}

void Scene::OnHierarchyActiveChanged(Node* node) {
  if (Building()) {
    S().builtNodes.emplace_back(node);
    return;
  }
  Lifecycle::RefreshSubtree(node);
}

void Scene::OnComponentEnabledChanged(Component* c) {
  if (Building()) {
    S().builtComponents.emplace_back(c);
    return;
  }
  Lifecycle::Refresh({Ref<Component>(c)});
}

void Scene::MarkForDestroy(Node* node, float delay) {
  if (node->IsBeingDestroyed()) return;
  // With no delay, the components are marked at once and so get no further steps, yet memory stays
  // valid until RunDeferredDestruction. With a delay nothing is marked and the object runs on as
  // usual.
  if (delay <= 0) {
    std::vector<Ref<Component>> list;
    CollectSubtree(node, list);
    for (const auto& ref : list)
      if (Component* c = ref.Get()) c->MarkBeingDestroyed();
    node->MarkBeingDestroyed();
  }
  // At game time 10 a delay of 2.5 gives 12.5. A negative delay counts as 0.
  S().doomed.push_back({node->Id(), Time::GameTime() + std::max(0.0f, delay)});
}

void Scene::MarkForDestroy(Component* c, float delay) {
  if (c->IsBeingDestroyed()) return;
  if (delay <= 0) c->MarkBeingDestroyed();
  S().doomed.push_back({c->Id(), Time::GameTime() + std::max(0.0f, delay)});
}

// --- frame steps ---

void Scene::RunStarts() {
  // OnStart may activate further components, which join pendingStart and are started in this same
  // call. The batch is moved out first so those additions do not disturb the loop.
  while (!S().pendingStart.empty()) {
    std::vector<Ref<Component>> batch = std::move(S().pendingStart);
    S().pendingStart.clear();
    for (const Ref<Component>& ref : batch) {
      Component* c = ref.Get();
      // A component that is no longer live is dropped here; since started_ is still false, its
      // next activation queues it again.
      if (!c || c->started_ || !c->live_ || c->IsBeingDestroyed()) continue;
      c->started_ = true;
      c->OnStart();
    }
  }
}

// Runs one step on every started live component in creation order. Components added
// during the pass get their first step in the next pass.
void Scene::RunStep(void (Component::*step)(), bool Component::*hasNone, TypeIndex& list) {
  SceneState& s = S();
  if (list.epoch != s.componentsEpoch) {
    list.positions.clear();
    list.scanned = 0;
    list.epoch = s.componentsEpoch;
  }
  // Components created since the last run join; those created during this run wait for the next.
  for (const size_t count = s.components.size(); list.scanned < count; ++list.scanned)
    list.positions.push_back(list.scanned);
  std::vector<size_t>& positions = list.positions;
  const size_t count = positions.size();
  const uint64_t epoch = list.epoch;
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t at = positions[i];
    Component* c = s.components[at];  // the list may grow (and move) during a step
    if (!c || c->*hasNone) continue;  // gone, or has no such step: leaves the list
    // Kept positions are packed towards the front as the loop goes. With positions 0, 1, 2 and
    // slot 1 gone, 0 and 2 are kept and the erase below removes the one leftover entry.
    positions[kept++] = at;
    // A component that is not live or not started keeps its place, so it gets its steps once it
    // is, without a new scan.
    if (c->live_ && c->started_ && !c->IsBeingDestroyed()) (c->*step)();
    if (s.componentsEpoch != epoch) return;  // the scene was cleared: the list starts again next time
  }
  positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(kept),
                  positions.begin() + static_cast<std::ptrdiff_t>(count));
}

void Scene::RunPhysicsSteps() { RunStep(&Component::OnPhysicsStep, &Component::noPhysicsStep_, S().physicsSteppers); }
void Scene::RunUpdates() { RunStep(&Component::OnUpdate, &Component::noUpdate_, S().updaters); }

void Scene::RunDeferredDestruction() {
  // Entries may be added while destroying (OnDestroy calling Destroy): loop until none is due.
  for (;;) {
    std::vector<Doomed> due;
    auto& doomed = S().doomed;
    const double now = Time::GameTime();
    for (auto it = doomed.begin(); it != doomed.end();) {
      // The small tolerance absorbs rounding in the time sum. Entries whose object has gone are
      // taken out as well, so they do not pile up.
      if (it->at <= now + 1e-9 || !Object::Resolve(it->id)) {
        due.push_back(*it);
        it = doomed.erase(it);
      } else {
        ++it;
      }
    }
    if (due.empty()) break;
    for (const Doomed& d : due) {
      // Resolved again because an earlier entry in this batch may have destroyed this object, such
      // as a child removed with its parent.
      Object* object = Object::Resolve(d.id);
      if (!object) continue;
      if (auto* node = dynamic_cast<Node*>(object)) {
        Lifecycle::DestroyNow(node);
      } else if (auto* comp = dynamic_cast<Component*>(object)) {
        Lifecycle::DestroyComponentNow(comp);
      }
    }
  }
  // Compact the creation-order list once a quarter of it is gone.
  auto& all = S().components;
  // With 100 gone out of 300 slots, 400 > 300 and the list is compacted; with 100 out of 500 it is
  // not. The minimum of 64 spares small lists the work.
  if (S().removedComponents > 64 && S().removedComponents * 4 > all.size()) {
    all.erase(std::remove(all.begin(), all.end(), nullptr), all.end());
    // Positions have shifted, so the stored indices are renumbered, and the new epoch makes the
    // position lists start again.
    for (size_t i = 0; i < all.size(); ++i) all[i]->sceneIndex_ = i;
    S().removedComponents = 0;
    ++S().componentsEpoch;
  }
}

void Scene::NotifyApplicationPause(bool paused) {
  auto& all = S().components;
  // The count is fixed up front, so components attached by a callback are not told in this pass.
  // Being live is enough; OnStart need not have run.
  const size_t count = all.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = all[i];
    if (c && c->live_) c->OnApplicationPause(paused);
  }
}

void Scene::DestroyEverything() {
  // A copy, since DestroyNow erases from the original. The queues are cleared afterwards because
  // destruction callbacks can still add to them. Registered scenes, templates and listeners stay.
  std::vector<Node*> roots = S().roots;
  for (Node* root : roots) Lifecycle::DestroyNow(root);
  S().doomed.clear();
  S().routines.Clear();
  S().pendingStart.clear();
  S().components.clear();
  S().removedComponents = 0;
  ++S().componentsEpoch;
  S().activeName.clear();
  S().hasPendingLoad = false;
}

void Scene::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
  S().loadedListeners.push_back(std::move(listener));
}
void Scene::AddSceneUnloadingListener(std::function<void(const std::string&)> listener) {
  S().unloadingListeners.push_back(std::move(listener));
}

const std::vector<Component*>& Scene::AllComponents() { return S().components; }

size_t Scene::NextTypeSlot() {
  // One counter for the whole process, so a type has the same slot in each World, while the lists
  // themselves belong to the World's state.
  static size_t next = 0;
  return next++;
}

Scene::TypeIndex& Scene::TypeIndexFor(size_t slot) {
  SceneState& s = S();
  // Growing the vector may move its entries, so a returned reference holds only until a call with
  // a higher slot.
  if (slot >= s.typeIndices.size()) s.typeIndices.resize(slot + 1);
  TypeIndex& index = s.typeIndices[slot];
  if (index.epoch != s.componentsEpoch) {
    index.positions.clear();
    index.scanned = 0;
    index.epoch = s.componentsEpoch;
  }
  return index;
}
// Ten slots of which three are nulled give 7.
size_t Scene::ComponentCount() { return S().components.size() - S().removedComponents; }
size_t Scene::NodeCount() { return S().nodeCount; }
RoutineScheduler& Scene::Routines() { return S().routines; }

}  // namespace arena
