#pragma once
// Private to platform/physics: the Bullet side of the world. Game code never sees this.
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace arena {

class Node;
struct BodyProxy;

// Broadphase groups: a solid without a body, a dynamic body, a kinematic body, a trigger
// without a body, a trigger that moves with a body.
enum PhysicsGroup : int {
  kGroupStatic = 1 << 6,
  kGroupDynamic = 1 << 7,
  kGroupKinematic = 1 << 8,
  kGroupTrigger = 1 << 9,
  kGroupBodyTrigger = 1 << 10,
  kGroupAll = kGroupStatic | kGroupDynamic | kGroupKinematic | kGroupTrigger | kGroupBodyTrigger,
};
// btCollisionObject::getUserIndex() tells what the user pointer is.
enum ProxyKind : int { kKindCollider = 1, kKindBody = 2 };

// One registered collider. A solid collider with a body is a child of the body's compound
// shape (object is null); every other collider is its own collision object.
struct ColliderProxy {
  Collider* collider = nullptr;
  uint64_t serial = 0;  // registration order; orders contact pairs
  Node* node = nullptr;
  Node* cachedParent = nullptr;
  Collider::ShapeDesc desc;
  glm::vec3 scale{1.0f};
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;
  BodyProxy* body = nullptr;        // the body it moves with (wanted)
  BodyProxy* compoundOf = nullptr;  // the body whose compound holds shape now
  int childIndex = -1;
  uint64_t poseVersion = 0;
  bool needsRebuild = true;
  bool needsAttachment = true;  // the body it moves with is to be looked up
  bool IsBodyChild() const { return body && !desc.trigger; }
};

struct BodyProxy {
  Rigidbody* rb = nullptr;
  uint64_t serial = 0;
  Node* node = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> placeholder;  // child of an otherwise empty compound
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderProxy*> solids;  // solid colliders that belong to it, in order
  std::vector<ColliderProxy*> built;   // the compound's children as built (contact indices)
  uint64_t writtenVersion = 0;         // node pose version after our last write or read
  uint64_t settingsVersion = 0;
  bool needsRebuild = true;
  // A kinematic body without solid colliders meets nothing (its triggers are objects of their
  // own), so it stays out of Bullet's world: no broadphase entry, no bounds to keep up.
  bool inWorld = false;
  bool kinematicMove = false;
  btTransform kinematicTarget = btTransform::getIdentity();
};

struct PhysicsWorldImpl {
  PhysicsWorldImpl();
  ~PhysicsWorldImpl();

  // --- registration ---
  void Add(Collider* c);
  void Remove(Collider* c);
  void Add(Rigidbody* rb);
  void Remove(Rigidbody* rb);
  void DetachAll();

  // --- one step ---
  void Sync();
  void Step(float step);
  void PreTick(float dt);
  void PostTick();
  void WriteBack();
  void Deliver();

  // --- pieces of Sync ---
  void ResolveAttachment(ColliderProxy& c);
  void RebuildCollider(ColliderProxy& c);
  void RebuildBody(BodyProxy& b);
  void SyncBodyPose(BodyProxy& b);
  void SyncStandalonePose(ColliderProxy& c);
  void RemoveStandaloneObject(ColliderProxy& c);
  void RemoveBodyObject(BodyProxy& b);
  void ForgetPairsOf(uint64_t serial);
  ColliderProxy* ResolveContact(const btCollisionObject* object, int childIndex) const;

  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::vector<std::unique_ptr<ColliderProxy>> colliders;  // registration order
  std::vector<std::unique_ptr<BodyProxy>> bodies;
  uint64_t nextSerial = 1;
  bool topologyDirty = true;  // a body came or went: every collider looks up its body again
  bool stepping = false;

  struct Touch {
    std::pair<uint64_t, uint64_t> key;
    ColliderProxy* a;
    ColliderProxy* b;
    float distance;
  };
  struct Event {
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger;
  };
  std::vector<Touch> touches;                              // scratch of one tick
  std::vector<std::pair<uint64_t, uint64_t>> inContact;    // sorted keys touching after the last tick
  std::vector<std::pair<uint64_t, uint64_t>> nextContact;  // scratch
  std::vector<Event> events;                               // new entries waiting for delivery
};

// Conversions between GLM and Bullet.
inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace arena
