#pragma once
// The navigation agent of an offline actor (enemy or captive), reached through its node.
// Every call does nothing (or answers false) when the node carries no agent, so actors
// built without navigation (tests of pure logic, a level without a mesh) still run.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Object.h"

namespace arena {

class Node;
class NavMeshAgent;

class OfflineAgent {
 public:
  static Ref<NavMeshAgent> Find(Node* node);
  static bool IsOnNavMesh(Node* node);
  static void SetDestination(Node* node, const glm::vec3& destination);
  static void SetSpeed(Node* node, float speed);
  // Speed 0 and velocity zero.
  static void Stop(Node* node);
  static void Warp(Node* node, const glm::vec3& position);
  // Base offset 0, then the agent is removed.
  static void Remove(Node* node);
  static float Speed(Node* node);
  // Builds the scene's navigation mesh again from the geometry shown now. The mesh built at
  // scene load holds every authored object; a level layout that hides some (the generators,
  // cages and portals of other objectives) calls this so that no hidden object leaves a
  // hole in the walkable area. False without a mesh (or without navigation).
  static bool RebuildNavMesh();
  // The corners of the shortest walkable path from `from` to `to` (both ends included; an
  // unreachable end gives the path to the nearest reachable point). False without a mesh
  // or when `from` is off it.
  static bool FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners);
};

}  // namespace arena
