#pragma once
// Navigation for the current scene: the navigation mesh, built when a scene has loaded
// from its NavMeshSource geometry (or on demand: a scene that shows or hides geometry
// after loading, as a level layout does, builds it again with BuildNavMesh()), and the
// crowd that moves every NavMeshAgent after the per-frame steps (a large crowd steers at a
// lower rate: see NavMeshAgent). At most one exists per world (Current(): the current
// world's). A scene without sources has no mesh; its agents then stand still and report not
// on mesh.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineService.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuildSettings.h"

namespace arena {

class World;

class NavMeshAgent;
struct CrowdData;

class NavigationWorld final : public EngineService {
 public:
  // Agents beyond this many stay off the crowd (and report not on mesh).
  static constexpr int kMaxAgents = 256;
  // Frame time above this is cut to it before the crowd moves.
  static constexpr float kMaxStep = 0.1f;
  // In a crowd of more agents than this, agents steer at a lower rate (see StepPeriod).
  static constexpr int kFullRateAgents = 64;
  // A destination moved by at most this many metres keeps its path, whose end slides to it.
  static constexpr float kSlideTargetDistance = 1.5f;

  NavigationWorld();
  ~NavigationWorld() override;
  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;
  static NavigationWorld* Current();

  const char* ServiceName() const override { return "navigation"; }
  void AfterUpdate(float deltaTime) override;
  void SceneLoaded(const std::string& scene) override;
  void SceneUnloading(const std::string& scene) override;
  void Shutdown() override;

  NavMeshBuildSettings settings;

  // Gathers the live NavMeshSource geometry and builds the mesh again (agents are put
  // back on it). False when there is no geometry or the build fails (see LastError()).
  bool BuildNavMesh();
  // Builds from given triangles instead of the scene.
  bool BuildNavMesh(const NavMeshInput& input);
  void ClearNavMesh();
  const NavMesh& Mesh() const { return mesh_; }
  const std::string& LastError() const { return lastError_; }
  // Seconds the last build took (benchmarks, logs).
  double LastBuildSeconds() const { return lastBuildSeconds_; }
  size_t AgentCount() const { return agents_.size(); }
  // Moves the crowd by dt now (AfterUpdate calls this with the frame time).
  void UpdateCrowd(float dt);

  // Internal: used by NavMeshAgent.
  void Register(NavMeshAgent* agent);
  void Unregister(NavMeshAgent* agent);
  bool EnsurePlaced(NavMeshAgent& agent);
  bool RequestDestination(NavMeshAgent& agent, const glm::vec3& target);
  // Placed, and its path to the destination is planned or being planned.
  bool OnItsWay(const NavMeshAgent& agent) const;
  void ResetPath(NavMeshAgent& agent);
  float RemainingDistance(const NavMeshAgent& agent) const;
  glm::vec3 AgentVelocity(const NavMeshAgent& agent) const;
  void SetAgentVelocity(NavMeshAgent& agent, const glm::vec3& velocity);
  bool AgentOnMesh(const NavMeshAgent& agent) const;
  bool Warp(NavMeshAgent& agent, const glm::vec3& position);

 private:
  World* world_ = nullptr;  // the world it serves (it joins the world current when made)
  void ResetCrowd();
  void Unplace(NavMeshAgent& agent);
  bool PlaceAt(NavMeshAgent& agent, const glm::vec3& onMesh);
  bool SlideTarget(NavMeshAgent& agent, const float* onMesh);
  void PrepareAgent(NavMeshAgent& agent);
  void ApplyAgent(NavMeshAgent& agent, float dt);
  void FollowNode(NavMeshAgent& agent);
  int StepPeriod(const NavMeshAgent& agent, float maxSpeed) const;
  void HoldGliders();
  void Glide(float dt);
  void DrawDebug() const;

  NavMesh mesh_;
  std::unique_ptr<CrowdData> crowd_;
  std::vector<NavMeshAgent*> agents_;  // registration order
  std::string lastError_;
  double lastBuildSeconds_ = 0;
  bool warnedFull_ = false;
  uint64_t frame_ = 0;        // crowd updates so far
  bool crowded_ = false;      // this frame: agents steer at a lower rate
  bool wideSearch_ = true;    // this frame: agents look for neighbours far around them
  std::vector<int> gliders_;  // crowd slots that sit out this frame's update
};

}  // namespace arena
