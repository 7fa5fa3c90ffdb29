// Quality levels seen in pixels: a small lit scene with the game's own post-processing
// volume, drawn offscreen at level 0 and at level 5.
#include "../platform/render/RenderTestSupport.h"
#include "content/settings/SettingsContent.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "settings/QualityLevels.h"

namespace arena::test {
namespace {

void AddMesh(std::shared_ptr<Mesh> mesh, const glm::vec3& position, const glm::vec4& color,
             const glm::vec3& emissive = glm::vec3(0.0f)) {
  Node* node = Node::Create("Mesh");
  node->SetPosition(position);
  Material m;
  m.color = color;
  m.emissive = emissive;
  node->AddComponent<MeshRenderer>(std::move(mesh), m);
}

TEST_F(OffscreenTest, QualityZeroAndFive_DrawDifferentPictures) {
  Camera* camera = nullptr;
  Build([&] {
    Node* eye = Node::Create("Camera");
    eye->SetPosition({0, 7, -7});
    eye->LookAt({0, 0, 0});
    camera = eye->AddComponent<Camera>();
    camera->backgroundColor = {0.3f, 0.4f, 0.6f, 1};
    Node* sun = Node::Create("Sun");
    sun->SetEulerAngles({90, 0, 0});
    sun->AddComponent<Light>()->shadowStrength = 1.0f;
    RenderSettings::fog = false;
    AddMesh(Mesh::Plane({20, 20}), {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1});
    AddMesh(Mesh::Box({1.5f, 0.5f, 1.5f}), {0, 2.5f, 0}, {0.8f, 0.3f, 0.2f, 1});
    AddMesh(Mesh::Box({0.6f, 0.6f, 0.6f}), {2.5f, 0.3f, 1.5f}, {1, 1, 1, 1}, {1, 1, 1});  // glows at level 5
    SettingsContent::AddSceneSettings();
  });
  Frame();
  ASSERT_TRUE(QualityLevels::Apply(0));
  const std::vector<uint8_t> low = Frame(2);
  ASSERT_TRUE(QualityLevels::Apply(5));
  const std::vector<uint8_t> high = Frame(2);
  EXPECT_GT(Difference(low, high), 0.01f);
  // Shadows: only at level 5 is the floor under the floating box dark.
  const glm::vec3 under = camera->WorldToScreenPoint({0, 0, 0}), open = camera->WorldToScreenPoint({-3, 0, -1});
  const float underLow = Luma(Patch(low, int(under.x), int(under.y)));
  const float openLow = Luma(Patch(low, int(open.x), int(open.y)));
  const float underHigh = Luma(Patch(high, int(under.x), int(under.y)));
  const float openHigh = Luma(Patch(high, int(open.x), int(open.y)));
  EXPECT_NEAR(underLow, openLow, 0.04f);
  EXPECT_LT(underHigh, openHigh - 0.2f);
  // The vignette darkens the corners at level 5.
  EXPECT_LT(Luma(Patch(high, 3, 3)), Luma(Patch(low, 3, 3)) - 0.02f);
  // The render scale draws the 3D view coarser and stretches it to the whole window.
  QualityLevels::Apply(2);
  const std::vector<uint8_t> full = Frame(2);
  RenderSettings::renderScale = 0.25f;
  const std::vector<uint8_t> coarse = Frame(2);
  EXPECT_EQ(coarse.size(), full.size());
  EXPECT_GT(Difference(full, coarse), 0.001f);
  EXPECT_NEAR(Luma(Patch(coarse, int(open.x), int(open.y))), Luma(Patch(full, int(open.x), int(open.y))), 0.05f);
}

}  // namespace
}  // namespace arena::test
