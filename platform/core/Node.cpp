/*
 * Keeps a tree of nodes and derives each node's world pose and visibility from its ancestors.
 * Local setters mark the subtree dirty, and LocalToWorld rebuilds and caches the matrix on the
 * next read. World setters convert into the parent's space and then go through the local setters.
 * Visibility is instead pushed down the subtree at once when an active flag or the parent changes,
 * and Scene is told if this node's own state flipped.
 */
#include "platform/core/Node.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Assert.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace arena {

Node* Node::Create(const std::string& name, Node* parent) {
  Node* node = new Node(name);
  Scene::OnNodeCreated(node);
  if (parent) node->SetParent(parent, false);
  return node;
}

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() = default;

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  const bool before = activeInHierarchy_;
  UpdateHierarchyActive(parentActive);
  if (before != activeInHierarchy_) Scene::OnHierarchyActiveChanged(this);
}

void Node::UpdateHierarchyActive(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (Node* child : children_) child->UpdateHierarchyActive(activeInHierarchy_);
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A cycle would make the recursive walks over parents and children endless, so this is checked
  // before any link changes.
  ARENA_ASSERT(parent != this && !(parent && parent->IsChildOf(this)), "a node cannot become its own descendant");
  glm::vec3 worldPos;
  glm::quat worldRot;
  glm::vec3 worldScale;
  // The world pose depends on the old parent, so it is read before detaching.
  if (worldPositionStays) {
    worldPos = Position();
    worldRot = Rotation();
    worldScale = LossyScale();
  }
  const bool wasRoot = parent_ == nullptr;
  DetachFromParent();
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  if (wasRoot != (parent == nullptr)) Scene::OnRootsChanged(this, parent == nullptr);
  if (parent) persistent_ = false;
  if (worldPositionStays) {
    MarkPoseDirty();
    SetPosition(worldPos);
    SetRotation(worldRot);
    const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
    // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5. The lower bound
    // prevents division by a parent scale of zero. The subtree is already dirty here, so a direct
    // write is enough.
    localScale_ = worldScale / glm::max(parentScale, glm::vec3(1e-6f));
  }
  // Needed when the local pose is kept: no setter ran, yet the new parent changes the world pose.
  // After the branch above it stops at once.
  MarkPoseDirty();
  const bool before = activeInHierarchy_;
  UpdateHierarchyActive(parent ? parent->activeInHierarchy_ : true);
  if (before != activeInHierarchy_) Scene::OnHierarchyActiveChanged(this);
}

void Node::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

Node* Node::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Node* Node::FindChild(const std::string& name) const {
  for (Node* child : children_)
    if (child->name_ == name) return child;
  return nullptr;
}

// Descends one name per step and skips empty parts. There is no backtracking: if the first of two
// equally named children lacks the rest of the path, the result is nullptr even when the second
// has it.
Node* Node::Find(const std::string& path) const {
  const Node* current = this;
  size_t start = 0;
  while (current && start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty()) current = current->FindChild(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Node*>(current);
}

int Node::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // The index counts positions after the removal: with children A, B, C, moving A to 1 gives B, A,
  // C, and an index beyond the end puts it last.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

std::string Node::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

// --- pose ---

// A node whose world pose is dirty has a dirty subtree (a node is only made clean after its
// ancestors), so marking stops at the first node that is dirty already: moving many bones of
// one rig in a frame walks the rig once.
void Node::MarkPoseDirty() {
  if (worldDirty_) return;
  worldDirty_ = true;
  // Only the step from clean to dirty counts, so three setters in a row without a read raise the
  // version by one.
  ++poseVersion_;
  for (Node* child : children_) child->MarkPoseDirty();
}

// Reading the version makes the pose clean, so that the next change bumps it again.
uint64_t Node::PoseVersion() const {
  LocalToWorld();
  return poseVersion_;
}

void Node::SetLocalPose(const glm::vec3& position, const glm::quat& rotation) {
  localPosition_ = position;
  localRotation_ = glm::normalize(rotation);
  MarkPoseDirty();
}

void Node::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkPoseDirty();
}

void Node::SetLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  MarkPoseDirty();
}

void Node::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkPoseDirty();
}

glm::vec3 Node::LocalEulerAngles() const { return QuatToEuler(localRotation_); }
void Node::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

const glm::mat4& Node::LocalToWorld() const {
  if (worldDirty_) {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::toMat4(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    // The recursion cleans every ancestor before this node is marked clean, which is the rule
    // MarkPoseDirty relies on to stop early.
    world_ = parent_ ? parent_->LocalToWorld() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

glm::mat4 Node::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Node::Position() const { return glm::vec3(LocalToWorld()[3]); }

void Node::SetPosition(const glm::vec3& p) {
  SetLocalPosition(parent_ ? glm::vec3(parent_->WorldToLocal() * glm::vec4(p, 1.0f)) : p);
}

// Composed from the local rotations and not taken from the matrix, whose axes also carry scale.
glm::quat Node::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void Node::SetRotation(const glm::quat& q) { SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q); }

glm::vec3 Node::EulerAngles() const { return QuatToEuler(Rotation()); }
void Node::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Node::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

void Node::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  SetRotation(q);
  SetPosition(p);
}

glm::vec3 Node::Forward() const { return glm::normalize(Rotation() * glm::vec3(0, 0, 1)); }
glm::vec3 Node::Right() const { return glm::normalize(Rotation() * glm::vec3(1, 0, 0)); }
glm::vec3 Node::Up() const { return glm::normalize(Rotation() * glm::vec3(0, 1, 0)); }

glm::vec3 Node::TransformPoint(const glm::vec3& local) const { return glm::vec3(LocalToWorld() * glm::vec4(local, 1)); }
glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1));
}
glm::vec3 Node::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

void Node::LookAt(const glm::vec3& target, const glm::vec3& up) {
  glm::vec3 dir = target - Position();
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  // With up within about 0.8 degrees of the line along dir, the cross product below nearly
  // vanishes and gives no usable direction. +Z then replaces it, as when looking straight up with
  // the default up.
  glm::vec3 upAxis = std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f ? glm::vec3(0, 0, 1) : up;
  // Columns: right, up, forward (+Z).
  const glm::vec3 right = glm::normalize(glm::cross(upAxis, dir));
  const glm::vec3 realUp = glm::cross(dir, right);
  SetRotation(glm::quat_cast(glm::mat3(right, realUp, dir)));
}

// Multiplying on the right turns about the node's own axes; on the left it would turn about the
// parent's.
void Node::Rotate(const glm::vec3& degrees) { SetLocalRotation(localRotation_ * EulerToQuat(degrees)); }

glm::quat EulerToQuat(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  const glm::quat yaw = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat pitch = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat roll = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return yaw * pitch * roll;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
  // Inverse of yaw * pitch * roll (Y, then X, then Z in intrinsic order).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m = Ry * Rx * Rz; m[2][1] = -sin(pitch) (column 2, row 1).
  const float sp = std::clamp(-m[2][1], -1.0f, 1.0f);
  float pitch = std::asin(sp);
  float yaw, roll;
  // Away from the poles, cos(pitch) is a common factor of both arguments and cancels in atan2. At
  // a pitch of 90 degrees it vanishes and yaw and roll share one axis, so roll becomes 0 and yaw
  // takes the whole turn: pitch 90, yaw 30, roll 10 comes back as 90, 20, 0.
  if (std::abs(sp) < 0.9999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(pitch, yaw, roll));
  for (int i = 0; i < 3; ++i)
    if (deg[i] < 0) deg[i] += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360 in float; this pass brings it back to
  // 0 and keeps the range [0, 360).
  for (int i = 0; i < 3; ++i)
    if (deg[i] >= 360.0f) deg[i] -= 360.0f;
  return deg;
}

// --- components ---

void Node::Attach(std::unique_ptr<Component> component) {
  component->node_ = this;
  // The move below empties component, so the pointer is taken first.
  Component* raw = component.get();
  components_.push_back(std::move(component));
  Scene::OnComponentAttached(raw);
}

bool Node::IsGone(const Component* c) { return c->destroyed_; }

void Node::SetPersistent(bool persistent) {
  Node* root = this;
  while (root->parent_) root = root->parent_;
  root->persistent_ = persistent;
}

void Destroy(Node* node, float delaySeconds) {
  if (node) Scene::MarkForDestroy(node, delaySeconds);
}

void Destroy(Component* component, float delaySeconds) {
  if (component) Scene::MarkForDestroy(component, delaySeconds);
}

}  // namespace arena
