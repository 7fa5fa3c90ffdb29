/*
 * Mirrors live colliders and rigid bodies into a Bullet world, steps it, and turns contacts into
 * events. Registration just creates a proxy; Sync later builds or moves the Bullet objects from
 * node poses, descriptions and settings, before a step or a query. A step runs Sync, one Bullet
 * tick with PreTick and PostTick around it, then WriteBack, which copies simulated poses to the
 * nodes. PostTick queues events and Deliver hands them out afterwards, when handlers may remove
 * objects. Solid colliders with a body become children of its compound; triggers and scenery get
 * objects of their own.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/Component.h"
#include "platform/core/DebugDraw.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace arena {
namespace {

const glm::vec4 kStaticColor(0.55f, 0.7f, 1.0f, 1.0f);
const glm::vec4 kBodyColor(0.2f, 1.0f, 0.35f, 1.0f);
const glm::vec4 kTriggerColor(1.0f, 0.8f, 0.1f, 1.0f);

// The collision group of the body an object moves with (0 for none).
int GroupOf(const btCollisionObject* o) {
  // The user index tells which proxy type the user pointer holds, so it has to be tested before
  // the cast.
  if (o->getUserIndex() == kKindBody) return static_cast<const BodyProxy*>(o->getUserPointer())->rb->collisionGroup;
  if (o->getUserIndex() == kKindCollider)
    if (const BodyProxy* body = static_cast<const ColliderProxy*>(o->getUserPointer())->body)
      return body->rb->collisionGroup;
  return 0;
}

// Colliders of one body, or of one node, never meet, nor do bodies of one negative group;
// otherwise the group masks decide.
struct SameBodyFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // Both sides must accept the other's group; one refusal is enough to drop the pair.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // Index 3 holds the node and index 2 the body's serial, or -1 without a body. The test for >=
    // 0 keeps two bodiless objects from counting as parts of one body.
    if (a->getUserIndex3() == b->getUserIndex3()) return false;
    if (a->getUserIndex2() >= 0 && a->getUserIndex2() == b->getUserIndex2()) return false;
    const int group = GroupOf(a);
    // Groups -3 and -3 are kept apart; -3 and -4 may meet, and so may 2 and 2.
    return group >= 0 || group != GroupOf(b);
  }
};

void PreTickCallback(btDynamicsWorld* world, btScalar dt) {
  static_cast<PhysicsWorldImpl*>(world->getWorldUserInfo())->PreTick(static_cast<float>(dt));
}
void PostTickCallback(btDynamicsWorld* world, btScalar) {
  static_cast<PhysicsWorldImpl*>(world->getWorldUserInfo())->PostTick();
}

// The collider's world pose: its node's rotation, origin at the (scaled) centre.
btTransform ColliderPose(const Node* node, const glm::vec3& center) {
  return btTransform(ToBt(node->Rotation()), ToBt(node->TransformPoint(center)));
}
btTransform NodePose(const Node* node) { return btTransform(ToBt(node->Rotation()), ToBt(node->Position())); }

std::unique_ptr<btCollisionShape> MakeShape(const Collider::ShapeDesc& d, const glm::vec3& scale) {
  // A mirrored node has a negative scale, which would give negative extents, so sizes are taken
  // from its absolute value.
  const glm::vec3 s = glm::abs(scale);
  switch (d.shape) {
    case Collider::Shape::Box: {
      // The floor keeps a flat box solid: size (1, 2, 0) at scale 1 gives half extents (0.5, 1,
      // 0.001).
      const glm::vec3 half = glm::max(glm::abs(d.size) * s * 0.5f, glm::vec3(1e-3f));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin lies inside the box and must stay smaller than the thinnest half extent. A box
      // 0.06 thick has a half extent of 0.03 and so gets 0.015 instead of 0.04.
      box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
      return box;
    }
    case Collider::Shape::Sphere:
      return std::make_unique<btSphereShape>(std::max(1e-3f, std::abs(d.radius) * std::max({s.x, s.y, s.z})));
    case Collider::Shape::Capsule: {
      const int a = static_cast<int>(d.axis);
      const float along = s[a];
      const float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
      const float r = std::max(1e-3f, std::abs(d.radius) * across);
      // Bullet's capsule height excludes the caps. Height 2 with radius 0.5 leaves a cylinder of
      // 1; height 0.8 would leave -0.2, so it becomes 0 and the capsule is a sphere.
      const float cylinder = std::max(0.0f, std::abs(d.height) * along - 2.0f * r);
      if (d.axis == Collider::Axis::X) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (d.axis == Collider::Axis::Z) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
  }
  return std::make_unique<btSphereShape>(0.5f);
}

// The tolerance keeps rounding noise in the recomputed world scale from rebuilding the shape at
// each Sync.
bool SameScale(const glm::vec3& a, const glm::vec3& b) {
  return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-5f)));
}

bool Live(const Component* c) { return c && c->IsActiveAndEnabled(); }

}  // namespace

// ---------------------------------------------------------------- PhysicsWorldImpl

PhysicsWorldImpl::PhysicsWorldImpl() {
  // The world keeps raw pointers to the four parts built before it, so they must exist first and
  // outlive it.
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  // A moving object's broadphase box reaches ahead along its motion, so that a walker is
  // filed again every few ticks instead of every tick.
  broadphase->m_prediction = 0.5f;
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(btVector3(0, -9.81f, 0));
  // Sorts the overlapping pairs, so that the order in which contacts are handled does not depend
  // on how the pair cache happens to be laid out.
  world->getDispatchInfo().m_deterministicOverlappingPairs = true;
  filter = std::make_unique<SameBodyFilter>();
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  // The last argument selects the moment: true runs the callback before the tick, false after it.
  // Both find this object again through the world's user info.
  world->setInternalTickCallback(PreTickCallback, this, true);
  world->setInternalTickCallback(PostTickCallback, this, false);
}

PhysicsWorldImpl::~PhysicsWorldImpl() { DetachAll(); }

// Takes the Bullet objects out of the world before any proxy, and with it any shape, is freed.
// Clearing the back pointers makes a later Unregister return at once. A second call finds empty
// lists and does nothing, which matters because both Shutdown and the destructors call it.
void PhysicsWorldImpl::DetachAll() {
  for (auto& c : colliders) {
    RemoveStandaloneObject(*c);
    c->collider->proxy_ = nullptr;
  }
  for (auto& b : bodies) {
    RemoveBodyObject(*b);
    b->rb->proxy_ = nullptr;
  }
  colliders.clear();
  bodies.clear();
  inContact.clear();
  events.clear();
}

void PhysicsWorldImpl::Add(Collider* c) {
  // The back pointer doubles as the registered mark, so registering twice keeps the first proxy.
  if (c->proxy_) return;
  auto proxy = std::make_unique<ColliderProxy>();
  proxy->collider = c;
  // Colliders and bodies draw serials from one counter. Serials order the compound children, the
  // contact pairs and the query results.
  proxy->serial = nextSerial++;
  proxy->node = c->GetNode();
  c->proxy_ = proxy.get();
  colliders.push_back(std::move(proxy));
}

void PhysicsWorldImpl::Remove(Collider* c) {
  ColliderProxy* p = c->proxy_;
  if (!p) return;
  ARENA_ASSERT(!stepping, "colliders leave the world between ticks only");
  RemoveStandaloneObject(*p);
  // The compound points at this collider's shape, which dies with the proxy below. The whole body
  // object goes now and is built again from the remaining solids at the next Sync.
  if (p->compoundOf) RemoveBodyObject(*p->compoundOf);  // its compound must drop the shape now
  if (p->body) {
    auto& solids = p->body->solids;
    solids.erase(std::remove(solids.begin(), solids.end(), p), solids.end());
    if (!p->desc.trigger) p->body->needsRebuild = true;
  }
  // Without this, a collider that is registered again would get a new serial while the old pair
  // stayed behind in the list.
  ForgetPairsOf(p->serial);
  c->proxy_ = nullptr;
  colliders.erase(std::find_if(colliders.begin(), colliders.end(), [p](const auto& u) { return u.get() == p; }));
}

void PhysicsWorldImpl::Add(Rigidbody* rb) {
  if (rb->proxy_) return;
  auto proxy = std::make_unique<BodyProxy>();
  proxy->rb = rb;
  proxy->serial = nextSerial++;
  proxy->node = rb->GetNode();
  rb->proxy_ = proxy.get();
  bodies.push_back(std::move(proxy));
  // The new body may lie between existing colliders and the body or scenery role they had, so the
  // next Sync looks up the attachment of all of them.
  topologyDirty = true;
}

void PhysicsWorldImpl::Remove(Rigidbody* rb) {
  BodyProxy* b = rb->proxy_;
  if (!b) return;
  ARENA_ASSERT(!stepping, "bodies leave the world between ticks only");
  RemoveBodyObject(*b);
  // Colliders that moved with this body outlive it. Their body pointer is cleared before the proxy
  // is freed, and the rebuild is forced here: if no other body takes them, ResolveAttachment sees
  // null equal to null and returns without asking for one. A trigger's own object goes too,
  // because its index and filter group name the old body.
  for (auto& c : colliders) {
    if (c->body != b) continue;
    RemoveStandaloneObject(*c);
    c->body = nullptr;
    c->childIndex = -1;
    c->needsRebuild = true;
  }
  rb->proxy_ = nullptr;
  bodies.erase(std::find_if(bodies.begin(), bodies.end(), [b](const auto& u) { return u.get() == b; }));
  topologyDirty = true;
}

void PhysicsWorldImpl::RemoveStandaloneObject(ColliderProxy& c) {
  if (!c.object) return;
  world->removeCollisionObject(c.object.get());
  c.object.reset();
}

// Takes the body out of the world (keeping its velocities on the component) and frees
// its compound; it is built again at the next Sync.
void PhysicsWorldImpl::RemoveBodyObject(BodyProxy& b) {
  if (!b.body) return;
  const bool wasKinematic = b.body->isKinematicObject();
  // Saved so that RebuildBody can start the new object at the same speed. A kinematic body's
  // velocity just reflects its last pose change, so it is stored as zero and does not turn into a
  // launch if the body becomes dynamic.
  b.rb->velocity_ = wasKinematic ? glm::vec3(0.0f) : ToGlm(b.body->getLinearVelocity());
  b.rb->angularVelocity_ = wasKinematic ? glm::vec3(0.0f) : ToGlm(b.body->getAngularVelocity());
  if (b.inWorld) world->removeRigidBody(b.body.get());
  b.inWorld = false;
  b.body.reset();
  b.compound.reset();
  // Uses the list that was built, not solids, which may have changed since; these are the proxies
  // whose child indices referred to the freed compound.
  for (ColliderProxy* c : b.built) {
    c->compoundOf = nullptr;
    c->childIndex = -1;
  }
  b.built.clear();
  b.needsRebuild = true;
}

void PhysicsWorldImpl::ForgetPairsOf(uint64_t serial) {
  std::erase_if(inContact, [serial](const auto& k) { return k.first == serial || k.second == serial; });
}

// --- Sync ---

void PhysicsWorldImpl::ResolveAttachment(ColliderProxy& c) {
  c.cachedParent = c.node->Parent();
  c.needsAttachment = false;
  Rigidbody* rb = c.collider->AttachedRigidbody();
  BodyProxy* body = rb ? rb->proxy_ : nullptr;
  // The parent can change while the body stays the same; then nothing needs building.
  if (body == c.body) return;
  if (c.body) {
    auto& solids = c.body->solids;
    solids.erase(std::remove(solids.begin(), solids.end(), &c), solids.end());
    // A trigger is not part of the compound, so its leaving does not change the old body's shape
    // or inertia.
    if (!c.desc.trigger) c.body->needsRebuild = true;
  }
  c.body = body;
  c.needsRebuild = true;
  if (body) body->needsRebuild = true;
}

void PhysicsWorldImpl::RebuildCollider(ColliderProxy& c) {
  c.needsRebuild = false;
  // The old Bullet objects must go before the shape is replaced, since they hold raw pointers to
  // it.
  RemoveStandaloneObject(c);
  if (c.compoundOf) RemoveBodyObject(*c.compoundOf);  // before its old shape goes
  c.shape = MakeShape(c.desc, c.scale);
  if (c.body) {
    auto& solids = c.body->solids;
    // Removed even if the collider is now a trigger, because it may have been solid at the last
    // build.
    solids.erase(std::remove(solids.begin(), solids.end(), &c), solids.end());
    if (!c.desc.trigger) {
      // Keep the compound's children in registration order.
      auto at = std::find_if(solids.begin(), solids.end(), [&c](ColliderProxy* o) { return o->serial > c.serial; });
      solids.insert(at, &c);
    }
    c.body->needsRebuild = true;
    // A solid collider with a body ends here: RebuildBody adds its shape to the compound, so a
    // second object would collide twice.
    if (!c.desc.trigger) return;
  }
  std::unique_ptr<btCollisionObject> object;
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  int group = kGroupStatic;
  // Scenery accepts dynamic bodies and body triggers. Its mask leaves out other scenery, kinematic
  // bodies and bodiless triggers.
  int mask = kGroupDynamic | kGroupBodyTrigger;
  if (c.desc.trigger) {
    object = std::make_unique<btGhostObject>();
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    group = c.body ? kGroupBodyTrigger : kGroupTrigger;
    // A trigger on a body accepts all groups; one without a body refuses scenery, so a zone
    // resting on the floor makes no pair with it.
    mask = c.body ? kGroupAll : kGroupAll & ~kGroupStatic;
  } else {
    object = std::make_unique<btCollisionObject>();
  }
  object->setCollisionShape(c.shape.get());
  object->setCollisionFlags(flags);
  object->setUserPointer(&c);
  object->setUserIndex(kKindCollider);
  // SameBodyFilter reads these two indices, so they must be set before addCollisionObject, which
  // can already create pairs.
  object->setUserIndex2(c.body ? static_cast<int>(c.body->serial) : -1);
  object->setUserIndex3(static_cast<int>(c.node->Id().index));
  object->setWorldTransform(ColliderPose(c.node, c.desc.center));
  c.poseVersion = c.node->PoseVersion();
  c.object = std::move(object);
  world->addCollisionObject(c.object.get(), group, mask);
}

void PhysicsWorldImpl::RebuildBody(BodyProxy& b) {
  Rigidbody* rb = b.rb;
  // Must come before the velocities are read, because it copies them from the old Bullet body onto
  // the component.
  RemoveBodyObject(b);
  b.needsRebuild = false;
  const btVector3 linear = ToBt(rb->velocity_), angular = ToBt(rb->angularVelocity_);
  b.compound = std::make_unique<btCompoundShape>();
  const btTransform bodyPose = NodePose(b.node);
  // Children are stored relative to the body. With the body at x = 10 and a collider's centre at x
  // = 12, both unrotated, the child sits at x = 2.
  const btTransform toBody = bodyPose.inverse();
  for (size_t i = 0; i < b.solids.size(); ++i) {
    ColliderProxy* c = b.solids[i];
    b.compound->addChildShape(toBody * ColliderPose(c->node, c->desc.center), c->shape.get());
    // Contacts report this index, and ResolveContact looks it up in built, so children and list
    // must have the same order.
    c->childIndex = static_cast<int>(i);
    c->compoundOf = &b;
    c->poseVersion = c->node->PoseVersion();
  }
  b.built = b.solids;
  const bool empty = b.solids.empty();
  if (empty) {
    // A body without solids still needs a shape with volume to get a usable inertia. The small
    // sphere is left out of built, so no contact or query can resolve to a collider through it.
    if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.05f);
    b.compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
  }
  const bool kinematic = rb->kinematic_;
  // Bullet takes mass 0 as immovable by forces, which is what a kinematic body needs.
  const float mass = kinematic ? 0.0f : rb->mass_;
  btVector3 inertia(0, 0, 0);
  if (!kinematic) b.compound->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.compound.get(), inertia);
  info.m_startWorldTransform = bodyPose;
  // Bullet's damping is the share of speed lost in one second: 0.5 leaves half after a second, 1
  // stops the body at the first tick. Larger drag values are clamped to 1.
  info.m_linearDamping = std::clamp(rb->drag_, 0.0f, 1.0f);
  info.m_angularDamping = std::clamp(rb->angularDrag_, 0.0f, 1.0f);
  b.body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *b.body;
  body.setUserPointer(&b);
  body.setUserIndex(kKindBody);
  body.setUserIndex2(static_cast<int>(b.serial));
  body.setUserIndex3(static_cast<int>(b.node->Id().index));
  const uint32_t k = rb->constraints_;
  // A factor of 0 blocks that axis for contacts, and PreTick multiplies its own velocity changes
  // by the same factors.
  body.setLinearFactor(btVector3(k & Rigidbody::FreezePositionX ? 0 : 1, k & Rigidbody::FreezePositionY ? 0 : 1,
                                 k & Rigidbody::FreezePositionZ ? 0 : 1));
  body.setAngularFactor(btVector3(k & Rigidbody::FreezeRotationX ? 0 : 1, k & Rigidbody::FreezeRotationY ? 0 : 1,
                                  k & Rigidbody::FreezeRotationZ ? 0 : 1));
  int group = kGroupDynamic;
  int mask = kGroupAll;
  if (kinematic) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // A sleeping kinematic body would no longer affect what it touches, so it is kept awake.
    body.setActivationState(DISABLE_DEACTIVATION);
    group = kGroupKinematic;
    mask = kGroupDynamic | kGroupTrigger | kGroupBodyTrigger;  // scenery never stops it
  } else {
    body.setLinearVelocity(linear);
    body.setAngularVelocity(angular);
  }
  // Mask 0 lets the placeholder meet nothing, and QueryWants uses the same mark to hide it from
  // queries. A dynamic body without solids still joins the world so that it can fall and take
  // forces; a kinematic one has nothing to simulate and stays out.
  if (empty) mask = 0;
  b.inWorld = !(kinematic && empty);
  if (b.inWorld) world->addRigidBody(&body, group, mask);
  // Done after adding, since addRigidBody gives the world's gravity to a dynamic body that lacks
  // this flag.
  if (!rb->useGravity_) {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  // The new object already has the current pose and settings, so these stamps keep the coming
  // checks from treating them as changes.
  b.writtenVersion = b.node->PoseVersion();
  b.settingsVersion = rb->settingsVersion_;
  b.kinematicMove = false;
}

void PhysicsWorldImpl::SyncBodyPose(BodyProxy& b) {
  btRigidBody& body = *b.body;
  const uint64_t version = b.node->PoseVersion();
  // A version other than the one last written means that something besides WriteBack moved the
  // node.
  if (version != b.writtenVersion) {
    b.writtenVersion = version;
    if (b.rb->kinematic_) {
      // The move is kept for PreTick, which turns it into a velocity; setting the pose here would
      // lose the distance travelled.
      b.kinematicTarget = NodePose(b.node);
      b.kinematicMove = true;
    } else {
      // A dynamic body is teleported and keeps its velocity. It is woken because its old support
      // may be gone, and its broadphase box is refreshed so that queries before the next tick find
      // it at the new place.
      body.setWorldTransform(NodePose(b.node));
      body.setInterpolationWorldTransform(body.getWorldTransform());
      body.activate(true);
      world->updateSingleAabb(&body);
    }
  }
  // Children moved relative to the body (an animated weapon, a re-centred volume).
  bool changed = false;
  const btTransform toBody = body.getWorldTransform().inverse();
  for (ColliderProxy* c : b.built) {
    if (c->node->PoseVersion() == c->poseVersion) continue;
    c->poseVersion = c->node->PoseVersion();
    // A kinematic body with a waiting move still has its old pose in Bullet, while the child nodes
    // already follow the new one. Measuring from the target avoids counting the move twice.
    const btTransform local = b.rb->kinematic_ && b.kinematicMove
                                  ? b.kinematicTarget.inverse() * ColliderPose(c->node, c->desc.center)
                                  : toBody * ColliderPose(c->node, c->desc.center);
    const btTransform& old = b.compound->getChildTransform(c->childIndex);
    // Skips changes below about 0.00001 units, mostly rounding left over when the child merely
    // followed its body. The absolute value is needed because q and -q are the same rotation.
    if ((old.getOrigin() - local.getOrigin()).length2() < 1e-10f &&
        std::abs(old.getRotation().dot(local.getRotation())) > 1.0f - 1e-7f)
      continue;
    // The false postpones the compound's bounds, which are recalculated once after the loop rather
    // than for every moved child.
    b.compound->updateChildTransform(c->childIndex, local, false);
    changed = true;
  }
  if (changed && b.inWorld) {
    b.compound->recalculateLocalAabb();
    world->updateSingleAabb(&body);
  }
}

void PhysicsWorldImpl::SyncStandalonePose(ColliderProxy& c) {
  if (!c.object || c.node->PoseVersion() == c.poseVersion) return;
  c.poseVersion = c.node->PoseVersion();
  c.object->setWorldTransform(ColliderPose(c.node, c.desc.center));
  world->updateSingleAabb(c.object.get());
}

// The order matters. Attachments come first, because they decide which compound a collider joins;
// then colliders, which make the shapes and mark their bodies; then bodies, which use those
// shapes; last the poses of standalone objects. After one pass Bullet agrees with the components,
// apart from kinematic moves that wait for the tick.
void PhysicsWorldImpl::Sync() {
  const bool topology = topologyDirty;
  topologyDirty = false;
  for (auto& c : colliders)
    if (topology || c->needsAttachment || c->node->Parent() != c->cachedParent) ResolveAttachment(*c);
  for (auto& c : colliders) {
    const Collider::ShapeDesc desc = c->collider->Describe();
    const glm::vec3 scale = c->node->LossyScale();
    if (desc != c->desc || !SameScale(scale, c->scale)) {
      c->desc = desc;
      c->scale = scale;
      c->needsRebuild = true;
    }
    if (c->needsRebuild) RebuildCollider(*c);
  }
  for (auto& b : bodies) {
    // A change of mass, constraints or similar settings is applied by building the body again, not
    // by editing it in place.
    if (b->rb->settingsVersion_ != b->settingsVersion) b->needsRebuild = true;
    if (b->needsRebuild || !b->body) RebuildBody(*b);
    SyncBodyPose(*b);
  }
  for (auto& c : colliders) SyncStandalonePose(*c);
}

// --- Tick ---

void PhysicsWorldImpl::Step(float step) {
  Sync();
  // Arms the asserts in both Remove functions: freeing an object while Bullet iterates over it
  // would leave dangling pointers in its lists.
  stepping = true;
  world->stepSimulation(step, 0);  // exactly one tick of the step length
  stepping = false;
  WriteBack();
}

void PhysicsWorldImpl::PreTick(float dt) {
  for (auto& b : bodies) {
    if (!b->body) continue;
    btRigidBody& body = *b->body;
    Rigidbody& rb = *b->rb;
    if (rb.kinematic_) {
      const btTransform& from = body.getWorldTransform();
      // Stays zero without a waiting move, so a platform that has stopped no longer drags what
      // stands on it.
      btVector3 linear(0, 0, 0), angular(0, 0, 0);
      if (b->kinematicMove && dt > 0) {
        // Moving 0.1 units in a tick of 0.02 s gives a speed of 5 units per second, which contacts
        // pass on to the dynamic bodies touched. It must be computed before the pose is
        // overwritten.
        btTransformUtil::calculateVelocity(from, b->kinematicTarget, dt, linear, angular);
        body.setWorldTransform(b->kinematicTarget);
        body.setInterpolationWorldTransform(b->kinematicTarget);
        if (b->inWorld) world->updateSingleAabb(&body);
      }
      body.setLinearVelocity(linear);
      body.setAngularVelocity(angular);
      b->kinematicMove = false;
    } else {
      // With mass 2 and a tick of 0.02 s, a force of 10 adds 0.1 and an acceleration of 5 also
      // adds 0.1; the instant part is added whole, with no further division by mass.
      const glm::vec3 dv = rb.pendingForce_ * (dt / rb.mass_) + rb.pendingAcceleration_ * dt + rb.pendingInstant_;
      if (dv != glm::vec3(0.0f)) {
        body.setLinearVelocity(body.getLinearVelocity() + ToBt(dv) * body.getLinearFactor());
        body.activate(true);
      }
      const glm::vec3 impulse = rb.pendingTorque_ * dt + rb.pendingAngularImpulse_;
      const glm::vec3 dw = rb.pendingAngularAcceleration_ * dt + rb.pendingAngularInstant_;
      if (impulse != glm::vec3(0.0f) || dw != glm::vec3(0.0f)) {
        // Torque goes through the inverse inertia in world space, so the same torque turns a heavy
        // or long body less. The other part is already a change of angular velocity and skips it.
        const btVector3 change = body.getInvInertiaTensorWorld() * ToBt(impulse) + ToBt(dw);
        body.setAngularVelocity(body.getAngularVelocity() + change * body.getAngularFactor());
        body.activate(true);
      }
    }
    // Cleared for kinematic bodies as well, so that forces given to one do not pile up and fire
    // when it turns dynamic.
    rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingInstant_ = glm::vec3(0.0f);
    rb.pendingTorque_ = rb.pendingAngularImpulse_ = rb.pendingAngularAcceleration_ = rb.pendingAngularInstant_ =
        glm::vec3(0.0f);
  }
}

ColliderProxy* PhysicsWorldImpl::ResolveContact(const btCollisionObject* object, int childIndex) const {
  if (object->getUserIndex() == kKindCollider) return static_cast<ColliderProxy*>(object->getUserPointer());
  if (object->getUserIndex() != kKindBody) return nullptr;
  const auto* b = static_cast<const BodyProxy*>(object->getUserPointer());
  // Uses the list the compound was built from, since that is what the index counts.
  if (childIndex >= 0 && childIndex < static_cast<int>(b->built.size())) return b->built[childIndex];
  // Some contacts come without a usable child index; with a single collider the answer is still
  // certain. Otherwise the result is null and callers drop the contact.
  return b->built.size() == 1 ? b->built[0] : nullptr;
}

// After each tick: the pairs touching now are those with a penetrating point, plus those
// that touched after the previous tick and still have contact points (so a resting
// contact that hovers around zero distance does not enter again and again). New pairs
// become events.
void PhysicsWorldImpl::PostTick() {
  touches.clear();
  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderProxy* a = ResolveContact(m->getBody0(), pt.m_index0);
      ColliderProxy* b = ResolveContact(m->getBody1(), pt.m_index1);
      if (!a || !b || a == b || (a->body && a->body == b->body)) continue;
      // Ordering by serial gives a pair one key, whichever way round Bullet lists the two objects.
      if (a->serial > b->serial) std::swap(a, b);
      touches.push_back({{a->serial, b->serial}, a, b, pt.getDistance()});
    }
  }
  // Groups the points of a pair with the deepest first: distances 0.02 and -0.01 become -0.01,
  // 0.02, so the pair counts as penetrating.
  std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
    return x.key < y.key || (x.key == y.key && x.distance < y.distance);
  });
  nextContact.clear();
  for (size_t i = 0; i < touches.size(); ++i) {
    if (i > 0 && touches[i].key == touches[i - 1].key) continue;  // the first holds the deepest point
    const Touch& t = touches[i];
    // The binary search needs a sorted list. Keys are appended in the sorted order of touches, and
    // ForgetPairsOf erases without reordering.
    const bool was = std::binary_search(inContact.begin(), inContact.end(), t.key);
    if (!was && t.distance >= 0.0f) continue;
    nextContact.push_back(t.key);
    if (!was)
      events.push_back(
          {Ref<Collider>(t.a->collider), Ref<Collider>(t.b->collider), t.a->desc.trigger || t.b->desc.trigger});
  }
  // A pair without any contact point this tick is absent from the new list, so touching again
  // counts as a new entry. Swapping also lets both buffers keep their memory.
  inContact.swap(nextContact);
}

void PhysicsWorldImpl::WriteBack() {
  for (auto& b : bodies) {
    // Kinematic bodies follow their node, not the reverse. A sleeping body has not moved, so its
    // node and the version stay untouched.
    if (!b->body || b->rb->kinematic_ || !b->body->isActive()) continue;
    const btTransform& t = b->body->getWorldTransform();
    b->node->SetPositionAndRotation(ToGlm(t.getOrigin()), ToGlm(t.getRotation()));
    // Records the version this write produced; otherwise the next Sync would read it as a teleport
    // and wake the body again.
    b->writtenVersion = b->node->PoseVersion();
  }
}

namespace {
// Every live component on the collider's node and on its body's node hears of `other`.
void Notify(Collider& self, Collider& other, bool trigger) {
  Node* nodes[2] = {self.GetNode(), nullptr};
  if (Rigidbody* rb = self.AttachedRigidbody(); rb && rb->GetNode() != nodes[0]) nodes[1] = rb->GetNode();
  Ref<Collider> otherRef(&other);
  for (Node* node : nodes) {
    if (!node) continue;
    // A handler may add or destroy components, which would upset a loop over the node's own list.
    // The references are collected first, and each one is checked again just before its call.
    std::vector<Ref<Component>> targets;
    for (const auto& c : node->Components()) targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets) {
      Component* c = ref.Get();
      if (!Live(c) || !otherRef) continue;
      if (trigger)
        ComponentEvents::TriggerEnter(*c, other);
      else
        ComponentEvents::CollisionEnter(*c, other);
    }
  }
}
}  // namespace

void PhysicsWorldImpl::Deliver() {
  std::vector<Event> batch;
  // Taking the queue first means that handlers cannot disturb this loop, and anything queued
  // meanwhile waits for the next delivery.
  batch.swap(events);
  for (const Event& e : batch) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!Live(a) || !Live(b)) continue;
    Notify(*a, *b, e.trigger);
    // The first round of handlers may have destroyed or disabled either collider, so both are
    // fetched and tested again before the other side is told.
    a = e.a.Get();
    b = e.b.Get();
    if (!Live(a) || !Live(b)) continue;
    Notify(*b, *a, e.trigger);
  }
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsWorldImpl>()) {
  ARENA_ASSERT(World::Current().Find<PhysicsWorld>() == nullptr, "only one physics world per world");
  World::Current().Set<PhysicsWorld>(this);
  // Remembered because the destructor may run while another world is current, or after this one is
  // gone.
  world_ = &World::Current();
  // Colliders and bodies already live join now, in creation order.
  for (Rigidbody* rb : FindAll<Rigidbody>())
    if (rb->IsActiveAndEnabled()) impl_->Add(rb);
  for (Collider* c : FindAll<Collider>())
    if (c->IsActiveAndEnabled()) impl_->Add(c);
}

PhysicsWorld::~PhysicsWorld() {
  // World::Alive is tested first, since reading the engine from a destroyed world would be
  // invalid.
  if (World::Alive(world_) && world_->GetEngine()) world_->GetEngine()->RemoveService(this);
  impl_->DetachAll();
  World::ClearEverywhere<PhysicsWorld>(this);
}

PhysicsWorld* PhysicsWorld::Current() { return World::Current().Find<PhysicsWorld>(); }

void PhysicsWorld::SimulatePhysics(float step) { impl_->Step(step); }
// Handlers run here, outside the tick, and so may disable or destroy colliders without tripping
// the asserts.
void PhysicsWorld::AfterPhysicsStep() { impl_->Deliver(); }

void PhysicsWorld::AfterUpdate(float) {
  if (!DebugDraw::Enabled()) return;
  for (const auto& c : impl_->colliders) {
    // Trigger wins over body: a trigger that belongs to a body is drawn in the trigger colour.
    const glm::vec4& color = c->collider->isTrigger ? kTriggerColor : c->body ? kBodyColor : kStaticColor;
    c->collider->DrawDebug(color);
  }
}

void PhysicsWorld::Shutdown() { impl_->DetachAll(); }

glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(impl_->world->getGravity()); }
void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  impl_->world->setGravity(ToBt(gravity));
  for (auto& b : impl_->bodies)
    if (b->body) b->body->activate(true);
}

size_t PhysicsWorld::ColliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::BodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::PendingEventCount() const { return impl_->events.size(); }

void PhysicsWorld::Register(Collider* collider) { impl_->Add(collider); }
void PhysicsWorld::Unregister(Collider* collider) { impl_->Remove(collider); }
void PhysicsWorld::Register(Rigidbody* body) { impl_->Add(body); }
void PhysicsWorld::Unregister(Rigidbody* body) { impl_->Remove(body); }

// --- queries ---

namespace {
bool QueryWants(const btCollisionObject* object, PhysicsWorld::QueryTriggers triggers) {
  // Mask 0 marks a body with nothing but its placeholder sphere, which queries must not see.
  if (object->getBroadphaseHandle() && object->getBroadphaseHandle()->m_collisionFilterMask == 0) return false;
  if (triggers == PhysicsWorld::QueryTriggers::Ignore &&
      (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
    return false;
  return object->getUserIndex() == kKindCollider || object->getUserIndex() == kKindBody;
}

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, PhysicsWorld::QueryTriggers t)
      : ClosestRayResultCallback(from, to), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return QueryWants(static_cast<const btCollisionObject*>(proxy->m_clientObject), triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound, this field carries the child index. Bullet reports a hit just when it is no
    // farther than the closest so far, so the last index stored belongs to the final hit.
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  PhysicsWorld::QueryTriggers triggers;
  int childIndex = -1;
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject* q, const PhysicsWorldImpl& w, PhysicsWorld::QueryTriggers t)
      : query(q), impl(w), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return QueryWants(static_cast<const btCollisionObject*>(proxy->m_clientObject), triggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // A positive distance means the surfaces are near but still apart, which is not an overlap.
    if (cp.getDistance() > 0.0f) return 0;
    // Bullet may list the probe first or second, so the other object and its child index are
    // chosen together.
    const bool firstIsQuery = w0->getCollisionObject() == query;
    const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
    if (ColliderProxy* c = impl.ResolveContact(other, firstIsQuery ? index1 : index0)) found.push_back(c);
    return 0;
  }
  const btCollisionObject* query;
  const PhysicsWorldImpl& impl;
  PhysicsWorld::QueryTriggers triggers;
  std::vector<ColliderProxy*> found;
};
}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                           QueryTriggers triggers) {
  const float length = glm::length(direction);
  // Written as negated comparisons so that NaN is refused too. An infinite distance would give an
  // unusable end point.
  if (!(length > 1e-8f) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return false;
  // Brings in nodes moved and colliders changed since the last step, so a query need not wait for
  // the next one.
  impl_->Sync();
  // The direction need not be unit length: (0, 0, 2) with a maximum of 10 ends 10 units away, not
  // 20.
  const glm::vec3 end = origin + direction / length * maxDistance;
  RayCallback cb(ToBt(origin), ToBt(end), triggers);
  impl_->world->rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
  if (!cb.hasHit()) return false;
  ColliderProxy* c = impl_->ResolveContact(cb.m_collisionObject, cb.childIndex);
  // The hit is filled in after the last check, so a false result leaves the caller's values alone.
  if (!c) return false;
  hit.point = ToGlm(cb.m_hitPointWorld);
  hit.normal = ToGlm(cb.m_hitNormalWorld.normalized());
  // The fraction runs along the whole ray: 0.25 of a maximum of 40 is a distance of 10.
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.collider = c->collider;
  hit.rigidbody = c->body ? c->body->rb : nullptr;
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, QueryTriggers triggers) {
  std::vector<Collider*> out;
  if (!(radius > 0.0f) || !std::isfinite(radius)) return out;
  impl_->Sync();
  btSphereShape sphere(radius);
  // The probe and its sphere live on the stack and are not added to the world, so there is nothing
  // to remove afterwards.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCallback cb(&probe, *impl_, triggers);
  impl_->world->contactTest(&probe, cb);
  // A collider can be found once per contact point. Sorting by serial brings the repeats together,
  // as unique needs, and returns the colliders in registration order.
  std::sort(cb.found.begin(), cb.found.end(),
            [](const ColliderProxy* a, const ColliderProxy* b) { return a->serial < b->serial; });
  cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
  for (ColliderProxy* c : cb.found) out.push_back(c->collider);
  return out;
}

}  // namespace arena
