/*
 * Builds navigation meshes from small box scenes and checks them through path and nearest-point
 * queries. The fixture lays out nodes and colliders first, because a build reads the scene as it
 * stands at that moment; the queries then run against the mesh that the build left behind. One
 * test leaves the build to the scene load, and the last one skips engine and scene and hands
 * geometry straight to the builder.
 */
#include "NavScene.h"

namespace arena::test {
namespace {

TEST_F(NavTest, Build_FromMarkedBoxes_PathGoesAroundTheWall) {
  Node* arena = Arena();
  Obstacle(arena, {0, 1, 0}, {1, 2, 8});
  ASSERT_TRUE(nav.BuildNavMesh()) << nav.LastError();
  EXPECT_GT(nav.Mesh().PolygonCount(), 0);

  std::vector<glm::vec3> corners;
  // Starts as true so that the check below passes only if FindPath writes the flag.
  bool partial = true;
  ASSERT_TRUE(nav.Mesh().FindPath({-5, 0, 0}, {5, 0, 0}, corners, &partial));
  EXPECT_FALSE(partial);
  ASSERT_GE(corners.size(), 3u) << "a straight line would cross the wall";
  float length = 0;
  for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
  // The wall reaches z = 4 on both sides, so a detour passes about z = 4.5 halfway. Each half is
  // then sqrt(25 + 20.25), about 6.73, which gives 13.45 in total, or 12.95 after the tolerance.
  // The straight line is 10 long and would fail.
  EXPECT_GT(length, 2.0f * std::sqrt(25.0f + 4.5f * 4.5f) - 0.5f);

  glm::vec3 onMesh;
  EXPECT_TRUE(nav.Mesh().FindNearest({3, 1, 3}, onMesh));
  EXPECT_NEAR(onMesh.y, 0.0f, 0.3f);
  // The wall is 2 wide, so the nearest free floor is at least 1 away from its centre, beyond a
  // search of 0.2.
  EXPECT_FALSE(nav.Mesh().FindNearest({0, 0, 0}, onMesh, {0.2f, 0.2f, 0.2f}))
      << "inside the wall " << onMesh.x << " " << onMesh.y << " " << onMesh.z;
  EXPECT_FALSE(nav.Mesh().FindNearest({50, 0, 50}, onMesh));
}

TEST_F(NavTest, Build_LowPlatformIsWalkableAndReachableTallBoxIsNot) {
  Node* arena = Arena();
  Obstacle(arena, {5, 0.25f, 0}, {6, 0.5f, 5});  // a step below the climb height
  Obstacle(arena, {-5, 1.5f, 0}, {3, 3.0f, 3});  // a block nobody climbs
  ASSERT_TRUE(nav.BuildNavMesh());
  glm::vec3 onMesh;
  ASSERT_TRUE(nav.Mesh().FindNearest({5, 0.6f, 0}, onMesh, {0.3f, 0.3f, 0.3f}));
  EXPECT_NEAR(onMesh.y, 0.5f, 0.3f) << "within a voxel of the top";
  std::vector<glm::vec3> corners;
  bool partial = true;
  ASSERT_TRUE(nav.Mesh().FindPath({0, 0, -8}, {5, 0.5f, 0}, corners, &partial));
  EXPECT_FALSE(partial);
  EXPECT_FALSE(nav.Mesh().FindNearest({-5, 3.0f, 0}, onMesh, {1.0f, 0.5f, 1.0f})) << "no mesh on the block";
  // The target lies inside the block's footprint, which ends at z = 1.5, so the path has to stop
  // short of it, outside that face.
  ASSERT_TRUE(nav.Mesh().FindPath({0, 0, -8}, {-5, 0, 1.2f}, corners, &partial)) << "to the nearest point beside it";
  EXPECT_GT(Flat(corners.back(), {-5, 0, 1.2f}), 0.5f);
  EXPECT_GT(corners.back().z, 1.5f);
}

TEST_F(NavTest, Build_IgnoresTriggersBodiesAndUnmarkedGeometry) {
  Node* arena = Arena();
  Node* zone = Obstacle(arena, {0, 1, 0}, {4, 2, 4});
  zone->GetComponent<BoxCollider>()->isTrigger = true;  // a pick-up volume does not block
  Node* elsewhere = Node::Create("Unmarked");
  elsewhere->SetPosition({0, 1, 5});
  elsewhere->AddComponent<BoxCollider>(glm::vec3(4, 2, 1));  // not under a source
  ASSERT_TRUE(nav.BuildNavMesh());
  std::vector<glm::vec3> corners;
  // Both boxes straddle the line x = 0 between start and goal, so counting either one as an
  // obstacle would add corners to the two end points.
  ASSERT_TRUE(nav.Mesh().FindPath({0, 0, -5}, {0, 0, 8}, corners));
  EXPECT_EQ(corners.size(), 2u) << "straight through";
}

TEST_F(NavTest, SceneWithoutSources_HasNoMeshAndAgentsStandStill) {
  NavMeshAgent* agent = Agent("Walker", {1, 0, 1});
  EXPECT_FALSE(nav.BuildNavMesh());
  EXPECT_TRUE(nav.Mesh().Empty());
  EXPECT_FALSE(agent->IsOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({5, 0, 5}));
  EXPECT_FALSE(agent->Warp({2, 0, 2}));
  Frames(30);
  EXPECT_EQ(agent->GetNode()->Position(), glm::vec3(1, 0, 1));
}

TEST_F(NavTest, SceneLoad_BuildsTheMeshOfTheNewScene) {
  Scene::RegisterScene("NavArena", [this] {
    Node* arena = Arena();
    Obstacle(arena, {3, 1, 3}, {2, 2, 2});
    Agent("Walker", {-3, 0, -3});
  });
  Scene::RegisterScene("NavEmpty", [] { Node::Create("Nothing"); });
  // No explicit build follows: the load itself has to produce the mesh and put the agent on it.
  engine.LoadSceneNow("NavArena");
  EXPECT_FALSE(nav.Mesh().Empty());
  auto* agent = Scene::Find("Walker")->GetComponent<NavMeshAgent>();
  EXPECT_TRUE(agent->IsOnNavMesh());
  EXPECT_EQ(nav.AgentCount(), 1u);
  engine.LoadSceneNow("NavEmpty");
  EXPECT_TRUE(nav.Mesh().Empty());
  EXPECT_EQ(nav.AgentCount(), 0u);
}

TEST(NavMeshBuild, BadInput_FailsWithAReason) {
  NavMesh mesh;
  std::string error;
  EXPECT_FALSE(mesh.Build(NavMeshInput{}, NavMeshBuildSettings{}, &error));
  EXPECT_FALSE(error.empty());
  NavMeshInput input;
  input.AddBox(glm::mat4(1.0f), glm::vec3(0, -0.5f, 0), glm::vec3(10, 1, 10));
  NavMeshBuildSettings bad;
  bad.cellSize = 0.0f;
  EXPECT_FALSE(mesh.Build(input, bad, &error));
  bad = NavMeshBuildSettings{};
  // NaN compares false with everything, so a plain "too small" comparison would let it through.
  bad.agentHeight = NAN;
  EXPECT_FALSE(mesh.Build(input, bad, &error));
  NavMeshInput huge;
  huge.AddBox(glm::mat4(1.0f), glm::vec3(0), glm::vec3(1e6f, 1, 1e6f));
  EXPECT_FALSE(mesh.Build(huge, NavMeshBuildSettings{}, &error));
  EXPECT_EQ(error, "arena too large for one tile");
  NavMeshInput wall;  // only vertical faces: nothing to walk on
  wall.AddTriangle({0, 0, 0}, {0, 3, 0}, {0, 0, 3});
  EXPECT_FALSE(mesh.Build(wall, NavMeshBuildSettings{}, &error));
  EXPECT_TRUE(mesh.Empty());
  // The same box failed above with bad settings, so this shows that the settings caused those
  // failures and that the mesh object can still be built after them.
  EXPECT_TRUE(mesh.Build(input, NavMeshBuildSettings{}, &error)) << error;
}

}  // namespace
}  // namespace arena::test
