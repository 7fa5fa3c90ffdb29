#pragma once
// A node of the scene tree: name, tag, active flag, ordered children, a local pose and
// components. A node is live ("shown") only if it and all its ancestors are active.
//
// World axes: +X right, +Y up, +Z forward. A positive yaw (rotation about +Y) turns the
// forward axis from +Z towards +X, that is clockwise seen from above. Euler angles are
// in degrees and apply roll (Z), then pitch (X), then yaw (Y).
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#ifndef GLM_FORCE_RADIANS
#define GLM_FORCE_RADIANS
#endif
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.h"

namespace arena {

class Component;

class Node final : public Object {
 public:
  // Creates a node in the current scene (under parent, or as a root). During a scene or
  // template build, its components are created when the build completes.
  static Node* Create(const std::string& name, Node* parent = nullptr);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // --- hierarchy ---
  Node* Parent() const { return parent_; }
  // Re-parents this node (nullptr: a root). With worldPositionStays the world pose is kept.
  void SetParent(Node* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // The child at index, or nullptr when out of range.
  Node* GetChild(int index) const;
  Node* FindChild(const std::string& name) const;
  // Finds a descendant by a path of names joined by '/': "Canvas/Bars/Health".
  Node* Find(const std::string& path) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  // Names from the scene root joined by '/'.
  std::string Path() const;
  const std::vector<Node*>& Children() const { return children_; }
  bool IsChildOf(const Node* ancestor) const;

  // --- pose ---
  glm::vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p);
  glm::quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q);
  glm::vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 LossyScale() const;
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

  glm::vec3 Forward() const;  // world +Z of this node
  glm::vec3 Right() const;    // world +X
  glm::vec3 Up() const;       // world +Y
  const glm::mat4& LocalToWorld() const;
  glm::mat4 WorldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  // Turns so that forward points at target (up stays world up when possible).
  void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));
  void Translate(const glm::vec3& delta) { SetPosition(Position() + delta); }
  // Rotates by euler degrees about the node's own axes.
  void Rotate(const glm::vec3& degrees);
  // Differs from the value read last whenever the world pose of this node may have changed since.
  uint64_t PoseVersion() const;
  // Local position and rotation at once (one change of the pose).
  void SetLocalPose(const glm::vec3& position, const glm::quat& rotation);

  // --- components ---
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) out.push_back(t);
    return out;
  }
  // Depth-first, this node first; includeHidden also searches hidden descendants.
  template <class T>
  T* GetComponentInChildren(bool includeHidden = false) const {
    if (!includeHidden && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Node* child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeHidden)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeHidden = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeHidden);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (T* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Keeps this root node (and its subtree) alive across scene loads.
  void SetPersistent(bool persistent);
  bool IsPersistent() const { return persistent_; }

 private:
  friend class Scene;
  friend class Lifecycle;
  explicit Node(std::string name);
  ~Node() override;

  void Attach(std::unique_ptr<Component> component);
  static bool IsGone(const Component* c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeHidden) const {
    if (!includeHidden && !activeInHierarchy_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Node* child : children_) child->CollectInChildren<T>(out, includeHidden);
  }
  void MarkPoseDirty();
  void UpdateHierarchyActive(bool parentActive);
  void DetachFromParent();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  std::vector<std::unique_ptr<Component>> components_;

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  mutable glm::mat4 world_{1.0f};
  mutable bool worldDirty_ = true;
  mutable uint64_t poseVersion_ = 1;
};

// Destroys a node (with its subtree) or a component at the end of this frame, or after
// delaySeconds of scaled time. Safe during any step or callback; a second call keeps the
// earlier time.
void Destroy(Node* node, float delaySeconds = 0.0f);
void Destroy(Component* component, float delaySeconds = 0.0f);

// Every live component of type T (node shown in the hierarchy, not destroyed), in
// creation order.
template <class T>
std::vector<T*> FindAll();
template <class T>
T* FindFirst();

// Converts euler degrees (roll Z, then pitch X, then yaw Y) to a rotation and back.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace arena

#include "platform/core/Scene.h"
