/*
 * Passes movement orders for a node on to its NavMeshAgent and mesh-wide requests on to the
 * current NavigationWorld. The agent is looked up afresh on each call, so nothing is cached here
 * that could outlive the node.
 */
#include "match/offline/OfflineAgent.h"

#include "platform/core/Node.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationWorld.h"

namespace arena {

namespace {
NavMeshAgent* AgentOf(Node* node) { return node ? node->GetComponent<NavMeshAgent>() : nullptr; }
}  // namespace

Ref<NavMeshAgent> OfflineAgent::Find(Node* node) { return AgentOf(node); }

bool OfflineAgent::IsOnNavMesh(Node* node) {
  NavMeshAgent* a = AgentOf(node);
  return a && a->IsOnNavMesh();
}

void OfflineAgent::SetDestination(Node* node, const glm::vec3& destination) {
  if (NavMeshAgent* a = AgentOf(node)) a->SetDestination(destination);
}

void OfflineAgent::SetSpeed(Node* node, float speed) {
  if (NavMeshAgent* a = AgentOf(node)) a->speed = speed;
}

void OfflineAgent::Stop(Node* node) {
  if (NavMeshAgent* a = AgentOf(node)) {
    // The zero stays on the agent, so a caller that wants movement again must call SetSpeed as
    // well as SetDestination.
    a->speed = 0;
    a->SetVelocity(glm::vec3(0.0f));
  }
}

void OfflineAgent::Warp(Node* node, const glm::vec3& position) {
  // Unlike the other setters, this one still acts on a node without an agent: it places the node
  // directly.
  if (NavMeshAgent* a = AgentOf(node))
    a->Warp(position);
  else if (node)
    node->SetPosition(position);
}

void OfflineAgent::Remove(Node* node) {
  if (NavMeshAgent* a = AgentOf(node)) {
    a->baseOffset = 0;
    Destroy(a);
  }
}

float OfflineAgent::Speed(Node* node) {
  NavMeshAgent* a = AgentOf(node);
  // A result of 0 can mean a stopped agent or no agent.
  return a ? a->speed : 0.0f;
}

bool OfflineAgent::RebuildNavMesh() {
  NavigationWorld* world = NavigationWorld::Current();
  return world && world->BuildNavMesh();
}

bool OfflineAgent::FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) {
  NavigationWorld* world = NavigationWorld::Current();
  return world && !world->Mesh().Empty() && world->Mesh().FindPath(from, to, corners);
}

}  // namespace arena
