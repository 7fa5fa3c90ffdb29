/*
 * Checks scene changes, objects that survive them, refused names, and node paths and poses. A load
 * asked for during play happens at the end of the frame and removes what is not persistent.
 * Manager shows how a persistent singleton copes with its scene being built again: the newcomer
 * fails to register and destroys its own node.
 */
#include "TestScene.h"

namespace arena::test {
namespace {

class Manager : public Component, public SceneSingleton<Manager> {
 protected:
  void OnCreate() override {
    if (!RegisterFirstInstance()) {
      Destroy(GetNode());
      // Returning here keeps the duplicate from being made persistent as well.
      return;
    }
    GetNode()->SetPersistent(true);
  }
  // Runs for a duplicate too, and must then leave Instance pointing at the first manager, as the
  // test below checks.
  void OnDestroy() override { UnregisterInstance(); }
};

void BuildMenu() {
  Node::Create("Manager")->AddComponent<Manager>();
  Node::Create("MenuOnly")->AddComponent<Recorder>("menu");
}
void BuildGame() { Node::Create("GameOnly")->AddComponent<Recorder>("game"); }

TEST_F(EngineTest, SceneLoad_IsDeferredToTheEndOfTheFrameAndKeepsPersistentObjects) {
  Scene::RegisterScene("Menu", BuildMenu);
  Scene::RegisterScene("Game", BuildGame);
  engine.LoadSceneNow("Menu");
  Frames(2);
  Manager* first = Manager::Instance;
  ASSERT_NE(first, nullptr);

  Scene::LoadScene("Game");
  EXPECT_NE(Scene::Find("MenuOnly"), nullptr);  // still there until the frame ends
  Frames(1);
  EXPECT_EQ(Scene::ActiveSceneName(), "Game");
  EXPECT_EQ(Scene::Find("MenuOnly"), nullptr);
  EXPECT_GE(IndexOf("menu.destroy"), 0);
  EXPECT_EQ(Manager::Instance, first);
  // At most one frame of 1/60 s = 0.0167 s has passed since the load.
  EXPECT_LT(Time::TimeSinceLevelLoad(), 0.02f);

  // Entering the menu again builds a second manager, which removes itself.
  Scene::LoadScene("Menu");
  Frames(2);
  EXPECT_EQ(Manager::Instance, first);
  int managers = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (Node* root : Scene::Roots()) managers += root->Name() == "Manager";
  EXPECT_EQ(managers, 1);
}

TEST_F(EngineTest, UnknownSceneOrTemplate_IsRefusedAndLogged) {
  EXPECT_FALSE(Scene::LoadScene("NoSuchScene"));
  // A refused load must leave nothing pending that a later frame would carry out.
  EXPECT_FALSE(Scene::LoadPending());
  EXPECT_EQ(Scene::Instantiate("NoSuchTemplate"), nullptr);
}

TEST_F(EngineTest, NodePaths_ChildrenAndPoses) {
  Node* root = Node::Create("Canvas");
  Node* panel = Node::Create("Panel", root);
  Node* button = Node::Create("Play", panel);
  EXPECT_EQ(Scene::Find("Canvas/Panel/Play"), button);
  // A search from a node leaves out that node's own name, while Scene::Find starts with the
  // root's.
  EXPECT_EQ(root->Find("Panel/Play"), button);
  EXPECT_EQ(panel->GetChild(0), button);
  EXPECT_EQ(panel->GetChild(1), nullptr);
  EXPECT_EQ(button->Path(), "Canvas/Panel/Play");

  root->SetPosition({10, 0, 0});
  root->SetEulerAngles({0, 90, 0});  // yaw right: forward turns from +Z to +X
  panel->SetLocalPosition({0, 0, 2});
  // The yaw turns the local offset (0, 0, 2) into (2, 0, 0), and the root's 10 makes x 12.
  const glm::vec3 p = panel->Position();
  EXPECT_NEAR(p.x, 12, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  EXPECT_NEAR(root->Forward().x, 1, 1e-5);
  EXPECT_NEAR(root->EulerAngles().y, 90, 1e-3);
  // Re-parenting keeps the world pose by default.
  panel->SetParent(nullptr);
  EXPECT_NEAR(panel->Position().x, 12, 1e-4);
}

}  // namespace
}  // namespace arena::test
