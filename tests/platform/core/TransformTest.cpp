#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "TestScene.h"

namespace arena::test {
namespace {

// Whoever reads a node's pose version sees it change after any move of the node or of an
// ancestor since its last read, however many moves came in between and in whatever order.
TEST_F(EngineTest, PoseVersion_ChangesAfterEveryMoveSinceTheLastRead) {
  Node* root = Node::Create("Root");
  Node* arm = Node::Create("Arm", root);
  Node* hand = Node::Create("Hand", arm);
  hand->SetLocalPosition({0, 0, 1});

  struct Case {
    const char* what;
    std::function<void()> move;
  } cases[] = {
      {"the node itself", [&] { hand->SetLocalPosition(hand->LocalPosition() + glm::vec3(1, 0, 0)); }},
      {"its parent",
       [&] {
         arm->SetLocalEulerAngles({0, 30, 0});
       }},
      {"the root, twice",
       [&] {
         root->Translate({0, 1, 0});
         root->Translate({0, 1, 0});
       }},
      {"parent then node",
       [&] {
         arm->Translate({1, 0, 0});
         hand->SetLocalPose({0, 0, 2}, glm::quat(1, 0, 0, 0));
       }},
      {"node then root",
       [&] {
         hand->Translate({0, 0, 1});
         root->SetLocalScale({2, 2, 2});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint64_t before = hand->PoseVersion();
    const glm::vec3 where = hand->Position();
    c.move();
    EXPECT_NE(hand->PoseVersion(), before);
    EXPECT_NE(hand->Position(), where);
    const uint64_t now = hand->PoseVersion();
    EXPECT_EQ(hand->PoseVersion(), now) << "no move, no change";
  }
  // The cached world pose is always the product of the chain's local poses.
  auto local = [](Node* n) {
    return glm::translate(glm::mat4(1.0f), n->LocalPosition()) * glm::toMat4(n->LocalRotation()) *
           glm::scale(glm::mat4(1.0f), n->LocalScale());
  };
  root->SetLocalPosition({5, 0, 0});
  hand->SetLocalPosition({0, 0, 3});
  arm->SetLocalPosition({0, 2, 0});
  const glm::vec3 expected = glm::vec3(local(root) * local(arm) * local(hand) * glm::vec4(0, 0, 0, 1));
  EXPECT_LT(glm::distance(hand->Position(), expected), 1e-4f);
}

}  // namespace
}  // namespace arena::test
