#include "platform/nav/NavigationWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_set>

#include "platform/core/Assert.h"
#include "platform/core/Component.h"
#include "platform/core/DebugDraw.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"

namespace arena {

struct CrowdData {
  dtCrowd* crowd = dtAllocCrowd();
  ~CrowdData() { dtFreeCrowd(crowd); }
};

namespace {

constexpr float kMaxAgentRadius = 2.0f;
// An agent steers by the walls and the other agents within this many of its radii, and keeps
// its distance from them over that range. The crowd takes at most 32 agents from its grid
// around each one and keeps the 6 nearest of those; in a crowd of more agents than that a
// search this wide may keep an arbitrary 6 instead of the nearest (and agents walk into one
// another), so there it searches a narrower range.
constexpr float kNeighbourRangeRadii = 12.0f;
constexpr float kCrowdedNeighbourRangeRadii = 4.0f;
constexpr int kWideSearchAgents = 32;
// The crowd's neighbour grid has cells three times this wide (it also sizes the crowd's
// search for the mesh when it puts back an agent that lost it).
constexpr float kCrowdCellRadius = 0.5f;
// How far from the mesh a node (or a destination) may be and still count as on it.
const float kPlacementExtents[3] = {2.0f, 3.0f, 2.0f};
const float kTargetExtents[3] = {2.0f, 4.0f, 2.0f};
// A destination inside an obstacle's footprint (a machine, a rock the mesh goes around) has
// no polygon that near: the agent then heads for the nearest walkable point this far out.
const float kWideTargetExtents[3] = {8.0f, 4.0f, 8.0f};

float NonNegative(float v) { return v >= 0.0f ? v : 0.0f; }  // NaN becomes 0 too

dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, bool wideSearch) {
  dtCrowdAgentParams p{};
  p.radius = a.radius > 0.0f ? std::min(a.radius, kMaxAgentRadius) : 0.5f;
  p.height = a.height > 0.0f ? a.height : 2.0f;
  p.maxAcceleration = NonNegative(a.acceleration);
  p.maxSpeed = NonNegative(a.speed);
  p.collisionQueryRange = p.radius * (wideSearch ? kNeighbourRangeRadii : kCrowdedNeighbourRangeRadii);
  p.pathOptimizationRange = p.radius * 30.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(a.avoidanceQuality, 0, 3));
  p.separationWeight = 2.0f;
  p.queryFilterType = 0;
  return p;
}

bool SameParams(const dtCrowdAgentParams& x, const dtCrowdAgentParams& y) {
  return x.radius == y.radius && x.height == y.height && x.maxAcceleration == y.maxAcceleration &&
         x.maxSpeed == y.maxSpeed && x.obstacleAvoidanceType == y.obstacleAvoidanceType &&
         x.updateFlags == y.updateFlags && x.collisionQueryRange == y.collisionQueryRange;
}

void SetupAvoidance(dtCrowd& crowd) {
  dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
  params.velBias = 0.5f;
  const unsigned char levels[4][3] = {{5, 1, 1}, {5, 2, 1}, {7, 2, 2}, {7, 3, 3}};  // divisions, rings, depth
  for (int i = 0; i < 4; ++i) {
    params.adaptiveDivs = levels[i][0];
    params.adaptiveRings = levels[i][1];
    params.adaptiveDepth = levels[i][2];
    crowd.setObstacleAvoidanceParams(i, &params);
  }
}

glm::vec3 V(const float* p) { return glm::vec3(p[0], p[1], p[2]); }

float WrapDegrees(float d) {
  d = std::fmod(d + 180.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}

// A destination still over the polygon the agent's path ends on (a chased fighter that moved
// a little) is met on that polygon, straight below or above it, without searching the mesh.
dtPolyRef OverPathEnd(const dtCrowdAgent& ag, const NavMeshData& data, const glm::vec3& target, float* onMesh) {
  if (ag.targetState != DT_CROWDAGENT_TARGET_VALID || !ag.targetRef) return 0;
  float height = 0;
  if (dtStatusFailed(data.query->getPolyHeight(ag.targetRef, &target.x, &height)) ||
      std::abs(height - target.y) > kTargetExtents[1])
    return 0;
  onMesh[0] = target.x;
  onMesh[1] = height;
  onMesh[2] = target.z;
  return ag.targetRef;
}

}  // namespace

NavigationWorld::NavigationWorld() {
  ARENA_ASSERT(World::Current().Find<NavigationWorld>() == nullptr, "only one navigation world per world");
  World::Current().Set<NavigationWorld>(this);
  world_ = &World::Current();
  for (NavMeshAgent* a : FindAll<NavMeshAgent>())
    if (a->IsActiveAndEnabled()) Register(a);
}

NavigationWorld::~NavigationWorld() {
  if (World::Alive(world_) && world_->GetEngine()) world_->GetEngine()->RemoveService(this);
  ClearNavMesh();
  agents_.clear();
  World::ClearEverywhere<NavigationWorld>(this);
}

NavigationWorld* NavigationWorld::Current() { return World::Current().Find<NavigationWorld>(); }

void NavigationWorld::SceneLoaded(const std::string&) { BuildNavMesh(); }
void NavigationWorld::SceneUnloading(const std::string&) { ClearNavMesh(); }
void NavigationWorld::Shutdown() { ClearNavMesh(); }

// --- building ---

bool NavigationWorld::BuildNavMesh() {
  NavMeshInput input;
  std::unordered_set<const BoxCollider*> seen;
  for (NavMeshSource* source : FindAll<NavMeshSource>()) {
    if (!source->IsActiveAndEnabled()) continue;
    Node* node = source->GetNode();
    const auto boxes =
        source->includeChildren ? node->GetComponentsInChildren<BoxCollider>() : node->GetComponents<BoxCollider>();
    for (BoxCollider* box : boxes) {
      if (!box->IsActiveAndEnabled() || box->isTrigger || box->AttachedRigidbody() || !seen.insert(box).second)
        continue;
      input.AddBox(box->GetNode()->LocalToWorld(), box->center, box->size);
    }
    if (source->useOwnBox) input.AddBox(node->LocalToWorld(), source->center, source->size);
  }
  if (input.Empty()) {
    ClearNavMesh();
    lastError_ = "no navigation geometry in the scene";
    return false;
  }
  return BuildNavMesh(input);
}

bool NavigationWorld::BuildNavMesh(const NavMeshInput& input) {
  ClearNavMesh();
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  const bool built = mesh_.Build(input, settings, &error);
  lastBuildSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!built) {
    lastError_ = error;
    Log::Warning("navigation mesh not built: " + error);
    return false;
  }
  lastError_.clear();
  ResetCrowd();
  return true;
}

void NavigationWorld::ResetCrowd() {
  auto crowd = std::make_unique<CrowdData>();
  if (!crowd->crowd || !crowd->crowd->init(kMaxAgents, kCrowdCellRadius, mesh_.Data()->mesh)) {
    lastError_ = "cannot create the crowd";
    Log::Warning("navigation: " + lastError_);
    return;
  }
  SetupAvoidance(*crowd->crowd);
  crowd->crowd->getEditableFilter(0)->setIncludeFlags(NavMesh::kWalkFlag);
  crowd_ = std::move(crowd);
  warnedFull_ = false;
}

void NavigationWorld::ClearNavMesh() {
  for (NavMeshAgent* a : agents_) Unplace(*a);
  crowd_.reset();
  mesh_.Clear();
}

// --- agents ---

void NavigationWorld::Register(NavMeshAgent* agent) {
  if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void NavigationWorld::Unregister(NavMeshAgent* agent) {
  Unplace(*agent);
  agents_.erase(std::remove(agents_.begin(), agents_.end(), agent), agents_.end());
}

void NavigationWorld::Unplace(NavMeshAgent& a) {
  if (a.crowdIndex_ < 0) return;
  if (crowd_) {
    a.velocity_ = V(crowd_->crowd->getAgent(a.crowdIndex_)->vel);
    crowd_->crowd->removeAgent(a.crowdIndex_);
  }
  a.crowdIndex_ = -1;
}

bool NavigationWorld::PlaceAt(NavMeshAgent& a, const glm::vec3& onMesh) {
  const dtCrowdAgentParams params = ParamsOf(a, wideSearch_);
  const int index = crowd_->crowd->addAgent(&onMesh.x, &params);
  if (index < 0) {
    if (!warnedFull_) Log::Warning(Str("navigation: more than ", kMaxAgents, " agents; the rest stand still"));
    warnedFull_ = true;
    return false;
  }
  a.crowdIndex_ = index;
  a.velocity_ = glm::vec3(0.0f);
  Node* node = a.GetNode();
  if (a.updatePosition) node->SetPosition(onMesh + glm::vec3(0, a.baseOffset, 0));
  a.writtenVersion_ = node->PoseVersion();
  if (a.hasDestination_) RequestDestination(a, a.destination_);
  return true;
}

bool NavigationWorld::EnsurePlaced(NavMeshAgent& a) {
  if (a.crowdIndex_ >= 0) return true;
  if (!crowd_ || !a.IsActiveAndEnabled()) return false;
  const glm::vec3 feet = a.GetNode()->Position() - glm::vec3(0, a.baseOffset, 0);
  const NavMeshData& data = *mesh_.Data();
  float nearest[3];
  if (!data.Nearest(&feet.x, kPlacementExtents, nearest)) return false;
  return PlaceAt(a, V(nearest));
}

bool NavigationWorld::RequestDestination(NavMeshAgent& a, const glm::vec3& target) {
  a.destinationPending_ = false;
  if (!EnsurePlaced(a)) return false;
  float nearest[3];
  dtPolyRef ref = OverPathEnd(*crowd_->crowd->getAgent(a.crowdIndex_), *mesh_.Data(), target, nearest);
  if (!ref) ref = mesh_.Data()->Nearest(&target.x, kTargetExtents, nearest);
  if (!ref) ref = mesh_.Data()->Nearest(&target.x, kWideTargetExtents, nearest);
  if (!ref) return false;
  a.braking_ = false;
  if (SlideTarget(a, nearest)) return true;
  return crowd_->crowd->requestMoveTarget(a.crowdIndex_, ref, nearest);
}

bool NavigationWorld::OnItsWay(const NavMeshAgent& a) const {
  if (a.crowdIndex_ < 0 || !crowd_) return false;
  const unsigned char state = crowd_->crowd->getAgent(a.crowdIndex_)->targetState;
  return state != DT_CROWDAGENT_TARGET_NONE && state != DT_CROWDAGENT_TARGET_FAILED &&
         state != DT_CROWDAGENT_TARGET_VELOCITY;
}

// A destination that moved a little since the path was planned (a chased fighter, asked for
// every frame) moves the end of the path along the mesh instead of planning a new path. Only
// when the end reaches the new point exactly; otherwise (a wall between them, a path still
// being planned) the caller plans anew.
bool NavigationWorld::SlideTarget(NavMeshAgent& a, const float* onMesh) {
  dtCrowdAgent* ag = crowd_->crowd->getEditableAgent(a.crowdIndex_);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->targetReplan || ag->corridor.getPathCount() == 0) return false;
  const float* end = ag->corridor.getTarget();
  // Only a path that reached its target (not a partial one) is extended.
  if (dtVdist2DSqr(end, ag->targetPos) > 1e-4f) return false;
  if (dtVdist2DSqr(end, onMesh) > kSlideTargetDistance * kSlideTargetDistance) return false;
  const NavMeshData& data = *mesh_.Data();
  if (!ag->corridor.moveTargetPosition(onMesh, data.query, &data.filter)) return false;
  const float* moved = ag->corridor.getTarget();
  if (dtVdist2DSqr(moved, onMesh) > 1e-4f || std::abs(moved[1] - onMesh[1]) > 0.5f) {
    // The end stopped short: plan the whole path (the corridor is replaced by the request).
    return false;
  }
  dtVcopy(ag->targetPos, moved);
  ag->targetRef = ag->corridor.getLastPoly();
  return true;
}

void NavigationWorld::ResetPath(NavMeshAgent& a) {
  a.destinationPending_ = false;
  if (a.crowdIndex_ < 0 || !crowd_) return;
  const float zero[3] = {0, 0, 0};
  crowd_->crowd->requestMoveVelocity(a.crowdIndex_, zero);
}

float NavigationWorld::RemainingDistance(const NavMeshAgent& a) const {
  if (!a.hasDestination_) return 0.0f;
  if (a.crowdIndex_ < 0 || !crowd_)
    return glm::distance(a.GetNode()->Position() - glm::vec3(0, a.baseOffset, 0), a.destination_);
  const dtCrowdAgent& ag = *crowd_->crowd->getAgent(a.crowdIndex_);
  const glm::vec3 pos = V(ag.npos);
  if (ag.targetState != DT_CROWDAGENT_TARGET_VALID || ag.ncorners == 0) return glm::distance(pos, a.destination_);
  float d = glm::distance(pos, V(&ag.cornerVerts[0]));
  for (int i = 1; i < ag.ncorners; ++i) d += glm::distance(V(&ag.cornerVerts[(i - 1) * 3]), V(&ag.cornerVerts[i * 3]));
  const glm::vec3 last = V(&ag.cornerVerts[(ag.ncorners - 1) * 3]);
  if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) d += glm::distance(last, V(ag.targetPos));
  return d;
}

glm::vec3 NavigationWorld::AgentVelocity(const NavMeshAgent& a) const {
  if (a.crowdIndex_ < 0 || !crowd_) return a.velocity_;
  return V(crowd_->crowd->getAgent(a.crowdIndex_)->vel);
}

void NavigationWorld::SetAgentVelocity(NavMeshAgent& a, const glm::vec3& v) {
  a.velocity_ = v;
  if (!EnsurePlaced(a)) return;
  dtCrowd& crowd = *crowd_->crowd;
  dtCrowdAgent* ag = crowd.getEditableAgent(a.crowdIndex_);
  dtVcopy(ag->vel, &v.x);
  dtVcopy(ag->nvel, &v.x);
  // Without a path to follow the agent keeps this velocity until told otherwise.
  if (!a.hasDestination_ || a.braking_) crowd.requestMoveVelocity(a.crowdIndex_, &v.x);
}

bool NavigationWorld::AgentOnMesh(const NavMeshAgent& a) const {
  if (a.crowdIndex_ < 0 || !crowd_) return false;
  return crowd_->crowd->getAgent(a.crowdIndex_)->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavigationWorld::Warp(NavMeshAgent& a, const glm::vec3& position) {
  if (!crowd_ || !a.IsActiveAndEnabled()) return false;
  const NavMeshData& data = *mesh_.Data();
  const glm::vec3 feet = position - glm::vec3(0, a.baseOffset, 0);
  float nearest[3];
  if (!data.Nearest(&feet.x, kPlacementExtents, nearest)) return false;
  Unplace(a);
  a.hasDestination_ = false;
  a.braking_ = false;
  a.destinationPending_ = false;
  const bool placed = PlaceAt(a, V(nearest));
  if (placed && !a.updatePosition) {
    a.GetNode()->SetPosition(V(nearest) + glm::vec3(0, a.baseOffset, 0));
    a.writtenVersion_ = a.GetNode()->PoseVersion();
  }
  return placed;
}

// --- the frame ---

void NavigationWorld::AfterUpdate(float deltaTime) {
  UpdateCrowd(deltaTime);
  if (DebugDraw::Enabled()) DrawDebug();
}

void NavigationWorld::UpdateCrowd(float dt) {
  if (!crowd_) return;
  dt = std::clamp(dt, 0.0f, kMaxStep);
  ++frame_;
  // Agents may be destroyed by nothing here; the list is stable during the update.
  crowded_ = static_cast<int>(agents_.size()) > kFullRateAgents;
  wideSearch_ = static_cast<int>(agents_.size()) <= kWideSearchAgents;
  for (NavMeshAgent* a : agents_) PrepareAgent(*a);
  if (dt > 0.0f) {
    HoldGliders();
    crowd_->crowd->update(dt, nullptr);
    Glide(dt);
  }
  for (NavMeshAgent* a : agents_) ApplyAgent(*a, dt);
}

// How many frames apart the agent steers: every frame in a small crowd; in a large one a
// walker steers every second frame and one standing still every fourth.
int NavigationWorld::StepPeriod(const NavMeshAgent& a, float maxSpeed) const {
  if (!crowded_) return 1;
  const dtCrowdAgent& ag = *crowd_->crowd->getAgent(a.crowdIndex_);
  const bool still = maxSpeed <= 0.0f || ((!a.hasDestination_ || a.braking_) && dtVlenSqr(ag.vel) < 1e-4f);
  return still ? 4 : 2;
}

// Agents that do not steer this frame sit out the crowd's update (the others still see them
// and steer around them); they glide on along the mesh at their velocity afterwards. The
// others take up a destination that was moved while they glided.
void NavigationWorld::HoldGliders() {
  gliders_.clear();
  dtCrowd& crowd = *crowd_->crowd;
  for (NavMeshAgent* a : agents_) {
    if (a->crowdIndex_ < 0) continue;
    if (crowded_ && a->stepPeriod_ > 1 &&
        (frame_ + static_cast<uint64_t>(a->crowdIndex_)) % static_cast<uint64_t>(a->stepPeriod_) != 0) {
      dtCrowdAgent* ag = crowd.getEditableAgent(a->crowdIndex_);
      const unsigned char target = ag->targetState;
      // A path being asked for or planned is steered at once.
      if (ag->state == DT_CROWDAGENT_STATE_WALKING && !ag->targetReplan &&
          (target == DT_CROWDAGENT_TARGET_VALID || target == DT_CROWDAGENT_TARGET_NONE ||
           target == DT_CROWDAGENT_TARGET_VELOCITY)) {
        ag->state = DT_CROWDAGENT_STATE_INVALID;
        gliders_.push_back(a->crowdIndex_);
        continue;
      }
    }
    if (a->destinationPending_) RequestDestination(*a, a->destination_);
  }
}

void NavigationWorld::Glide(float dt) {
  dtCrowd& crowd = *crowd_->crowd;
  dtNavMeshQuery* query = const_cast<dtNavMeshQuery*>(crowd.getNavMeshQuery());
  const dtQueryFilter* filter = crowd.getFilter(0);
  for (int index : gliders_) {
    dtCrowdAgent* ag = crowd.getEditableAgent(index);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    if (dtVlenSqr(ag->vel) < 1e-8f) continue;
    float to[3];
    dtVmad(to, ag->npos, ag->vel, dt);
    ag->corridor.movePosition(to, query, filter);
    dtVcopy(ag->npos, ag->corridor.getPos());
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
  }
}

void NavigationWorld::PrepareAgent(NavMeshAgent& a) {
  if (!EnsurePlaced(a)) return;
  dtCrowd& crowd = *crowd_->crowd;
  dtCrowdAgentParams params = ParamsOf(a, wideSearch_);
  // Only an agent on its way steers around the others (the costly part of the crowd's
  // update); one that stands still is still an obstacle to them and is still pushed apart.
  if (!a.hasDestination_ || a.braking_ || params.maxSpeed <= 0.0f) params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
  // Steering every n-th frame, it may change its velocity n times as much at once.
  a.stepPeriod_ = StepPeriod(a, params.maxSpeed);
  params.maxAcceleration *= static_cast<float>(a.stepPeriod_);
  if (!SameParams(params, crowd.getAgent(a.crowdIndex_)->params)) crowd.updateAgentParameters(a.crowdIndex_, &params);
  if (!a.updatePosition || a.GetNode()->PoseVersion() != a.writtenVersion_) FollowNode(a);
  if (a.crowdIndex_ < 0) return;
  if (a.hasDestination_ && !a.braking_ && a.stoppingDistance > 0.0f &&
      crowd.getAgent(a.crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_VALID &&
      RemainingDistance(a) <= a.stoppingDistance) {
    a.braking_ = true;
    ResetPath(a);
  }
}

// The node was moved by someone else (or the agent does not move it): bring the agent to
// it, sliding along the mesh for short moves, teleporting for long ones.
void NavigationWorld::FollowNode(NavMeshAgent& a) {
  Node* node = a.GetNode();
  dtCrowd& crowd = *crowd_->crowd;
  dtCrowdAgent* ag = crowd.getEditableAgent(a.crowdIndex_);
  const glm::vec3 feet = node->Position() - glm::vec3(0, a.baseOffset, 0);
  const float moved = glm::distance(feet, V(ag->npos));
  a.writtenVersion_ = node->PoseVersion();
  if (moved < 1e-4f) return;
  if (moved <= std::max(1.0f, ag->params.radius * 4.0f)) {
    ag->corridor.movePosition(&feet.x, mesh_.Data()->query, &mesh_.Data()->filter);
    dtVcopy(ag->npos, ag->corridor.getPos());
    // The crowd gathers the walls around an agent again once it strays a quarter of its query
    // range from where it gathered them last; a nudge by physics needs no fresh gathering.
    const float range = ag->params.collisionQueryRange;
    if (dtVdist2DSqr(ag->npos, ag->boundary.getCenter()) > range * range * 0.0625f) ag->boundary.reset();
    return;
  }
  const bool hadDestination = a.hasDestination_;
  const glm::vec3 destination = a.destination_;
  const bool updatePosition = a.updatePosition;
  Unplace(a);
  a.updatePosition = false;  // placing must not move the node it follows
  a.hasDestination_ = false;
  EnsurePlaced(a);
  a.updatePosition = updatePosition;
  a.hasDestination_ = hadDestination;
  a.destination_ = destination;
  if (a.crowdIndex_ >= 0 && hadDestination) RequestDestination(a, destination);
}

void NavigationWorld::ApplyAgent(NavMeshAgent& a, float dt) {
  if (a.crowdIndex_ < 0) return;
  const dtCrowdAgent& ag = *crowd_->crowd->getAgent(a.crowdIndex_);
  Node* node = a.GetNode();
  if (a.updatePosition) {
    const glm::vec3 p = V(ag.npos) + glm::vec3(0, a.baseOffset, 0);
    if (p != node->Position()) node->SetPosition(p);
  }
  const glm::vec2 flat(ag.vel[0], ag.vel[2]);
  if (a.updateRotation && a.angularSpeed > 0.0f && dt > 0.0f && glm::length(flat) > 0.05f) {
    const glm::vec3 f = node->Forward();
    const float heading = glm::degrees(std::atan2(f.x, f.z));
    const float wanted = glm::degrees(std::atan2(flat.x, flat.y));
    const float turn = std::clamp(WrapDegrees(wanted - heading), -a.angularSpeed * dt, a.angularSpeed * dt);
    if (std::abs(turn) > 1e-4f) node->SetRotation(glm::angleAxis(glm::radians(heading + turn), glm::vec3(0, 1, 0)));
  }
  a.writtenVersion_ = node->PoseVersion();
}

void NavigationWorld::DrawDebug() const {
  mesh_.DrawDebug();
  if (!crowd_) return;
  const glm::vec4 color(1.0f, 0.9f, 0.2f, 1.0f);
  for (const NavMeshAgent* a : agents_) {
    if (a->crowdIndex_ < 0) continue;
    const dtCrowdAgent& ag = *crowd_->crowd->getAgent(a->crowdIndex_);
    const glm::vec3 c = V(ag.npos) + glm::vec3(0, 0.1f, 0);
    const float r = ag.params.radius;
    for (int i = 0; i < 16; ++i) {
      const float a0 = 6.2831853f * i / 16.0f, a1 = 6.2831853f * (i + 1) / 16.0f;
      DebugDraw::AddLine(c + r * glm::vec3(std::cos(a0), 0, std::sin(a0)),
                         c + r * glm::vec3(std::cos(a1), 0, std::sin(a1)), color);
    }
    // The path ahead, as far as the agent looks (its next corners).
    glm::vec3 from = c;
    for (int i = 0; i < ag.ncorners; ++i) {
      const glm::vec3 to = V(&ag.cornerVerts[i * 3]) + glm::vec3(0, 0.1f, 0);
      DebugDraw::AddLine(from, to, glm::vec4(1, 0.5f, 0.1f, 1));
      from = to;
    }
  }
}

}  // namespace arena
