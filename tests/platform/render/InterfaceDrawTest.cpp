// The hooks other layers draw through: interface batches, billboards and debug lines.
#include "RenderTestSupport.h"
#include "platform/core/DebugDraw.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace arena::test {
namespace {

// Checks by pixel that drawing requests made outside the scene's own meshes reach the frame: a
// submitter callback fills a list of interface batches, while billboards and debug lines are
// queued directly. Each test loads a black scene with one camera, queues its input, runs a frame
// and reads the picture back. World positions are turned into pixels through that same camera, so
// BuildBlack has to come first. The submitter and the debug switch outlive a test, which is why
// the fixture resets both.
UiBatch Quad(float x0, float y0, float x1, float y1, const glm::vec4& color) {
  UiBatch b;
  b.vertices = {
      {{x0, y0}, {0, 0}, color}, {{x1, y0}, {1, 0}, color}, {{x1, y1}, {1, 1}, color}, {{x0, y1}, {0, 1}, color}};
  b.indices = {0, 1, 2, 0, 2, 3};
  return b;
}

class InterfaceDrawTest : public OffscreenTest {
 protected:
  // A submitter may hold references to locals of the test body, and those are gone by now, so it
  // has to be removed before another frame can call it.
  void TearDown() override {
    Renderer::SetUiSubmitter({});
    DebugDraw::SetEnabled(false);
    OffscreenTest::TearDown();
  }
  Camera* camera = nullptr;
  void BuildBlack() {
    Build([&] {
      Node* n = Node::Create("Camera");
      n->SetPosition({0, 0, -10});
      n->SetTag("MainCamera");
      camera = n->AddComponent<Camera>();
      camera->backgroundColor = {0, 0, 0, 1};
    });
  }
};

TEST_F(InterfaceDrawTest, ScreenBatches_UseTopLeftPixelsTexturesAndScissors) {
  BuildBlack();
  // Four RGBA texels in rows: red and green, then blue and white. With nearest filtering each one
  // fills a flat quarter of the quad, 20 pixels wide, so x 105 is still in the left half and x 135
  // in the right.
  const uint8_t checker[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  const TextureId tex = Textures::Create(2, 2, checker, Textures::Filter::Nearest);
  Renderer::SetUiSubmitter([&](UiDrawList& list) {
    UiBatch& white = list.batches.emplace_back(Quad(0, 0, 40, 20, {1, 1, 1, 1}));
    white.transform = UiDrawList::ScreenToClip(kWidth, kHeight);
    // The reference to the previous batch is not used again from here on, because growing the list
    // may move the batches already in it.
    UiBatch& textured = list.batches.emplace_back(Quad(100, 60, 140, 100, {1, 1, 1, 1}));
    textured.transform = UiDrawList::ScreenToClip(kWidth, kHeight);
    textured.texture = tex;
    UiBatch& clipped = list.batches.emplace_back(Quad(0, 100, 80, 128, {1, 1, 0, 1}));
    clipped.transform = UiDrawList::ScreenToClip(kWidth, kHeight);
    // Origin and size in pixels from the top left: x 0 to 40 and y 100 to 128. The quad itself
    // reaches x 80, so (20, 110) is yellow and (60, 110) stays black.
    clipped.scissor = glm::ivec4(0, 100, 40, 28);
    UiBatch& translucent = list.batches.emplace_back(Quad(150, 0, 192, 40, {1, 1, 1, 0.5f}));
    translucent.transform = UiDrawList::ScreenToClip(kWidth, kHeight);
    UiBatch& broken = list.batches.emplace_back(Quad(60, 0, 90, 40, {1, 0, 1, 1}));
    broken.transform = UiDrawList::ScreenToClip(kWidth, kHeight);
    broken.indices.push_back(99);  // out of range: the batch is skipped
  });
  const auto& px = Frame();
  EXPECT_EQ(Pixel(px, 5, 5), glm::vec3(1, 1, 1)) << "the first quad sits at the top-left";
  EXPECT_EQ(Pixel(px, 5, 25), glm::vec3(0, 0, 0));
  EXPECT_EQ(Pixel(px, 105, 65), glm::vec3(1, 0, 0)) << "uv (0,0) is the texture's top-left pixel";
  EXPECT_EQ(Pixel(px, 135, 65), glm::vec3(0, 1, 0));
  EXPECT_EQ(Pixel(px, 105, 95), glm::vec3(0, 0, 1));
  EXPECT_EQ(Pixel(px, 20, 110), glm::vec3(1, 1, 0));
  EXPECT_EQ(Pixel(px, 60, 110), glm::vec3(0, 0, 0)) << "outside the scissor";
  // White at alpha 0.5 over black gives 0.5 * 1 + 0.5 * 0 = 0.5; the tolerance leaves room for
  // 8-bit rounding.
  EXPECT_NEAR(Pixel(px, 170, 20).r, 0.5f, 0.02f) << "alpha blends";
  EXPECT_EQ(Pixel(px, 75, 20), glm::vec3(0, 0, 0)) << "a malformed batch draws nothing";
  Textures::Destroy(tex);
}

TEST_F(InterfaceDrawTest, WorldBatches_AreDrawnInTheSceneAndHiddenBehindGeometry) {
  BuildBlack();
  Material m;
  m.unlit = true;
  m.color = {0, 0, 1, 1};
  Node* wall = Node::Create("Wall");
  wall->SetPosition({2, 0, -2});
  wall->AddComponent<MeshRenderer>(Mesh::Box({2, 4, 0.2f}), m);
  Renderer::SetUiSubmitter([&](UiDrawList& list) {
    // A 4x2 world-unit bar at the origin, facing the camera; its right half is behind the wall.
    UiBatch& bar = list.batches.emplace_back(Quad(-2, 1, 2, -1, {0, 1, 0, 1}));
    // The corners are now world units seen through the camera. World y points up, so the quad is
    // given with y 1 first and -1 second to keep uv row 0 at its top.
    bar.worldSpace = true;
  });
  const auto& px = Frame();
  // The wall spans x 1 to 3 at z -2. The line from the camera at z -10 to (1.5, 0, 0) passes z -2
  // at x 1.2 and hits it; the one to x -1.5 passes at -1.2 and misses.
  const glm::vec3 left = camera->WorldToScreenPoint({-1.5f, 0, 0}), right = camera->WorldToScreenPoint({1.5f, 0, 0});
  EXPECT_EQ(Pixel(px, int(left.x), int(left.y)), glm::vec3(0, 1, 0));
  EXPECT_EQ(Pixel(px, int(right.x), int(right.y)), glm::vec3(0, 0, 1)) << "depth tested against the wall";
}

TEST_F(InterfaceDrawTest, Billboards_AreDrawnForOneFrameBlendedOrAdded) {
  BuildBlack();
  Renderer::SubmitBillboards(
      {{{-2, 0, 0}, 1.5f, 0, {1, 0, 0, 1}, 0, false}, {{2, 0, 0}, 1.5f, 0, {0, 1, 0, 1}, 0, true}});
  Renderer::SubmitBillboards({{{2, 0, 0.1f}, 1.5f, 0.5f, {0, 1, 0, 1}, 0, true}});
  EXPECT_EQ(Renderer::PendingBillboards().size(), 3u);
  const auto& px = Frame();
  const glm::vec3 a = camera->WorldToScreenPoint({-2, 0, 0}), b = camera->WorldToScreenPoint({2, 0, 0});
  const glm::vec3 red = Pixel(px, int(a.x), int(a.y)), green = Pixel(px, int(b.x), int(b.y));
  EXPECT_GT(red.r, 0.9f) << "the soft dot is solid in its middle";
  EXPECT_GT(green.g, 0.95f) << "two additive dots add up";
  // The two centres are 4 world units apart, so dividing their pixel distance by 4 gives pixels
  // per unit. The sample lies 0.7 units to the right of the red dot's centre.
  const glm::vec3 rim = Pixel(px, int(a.x) + int(0.7f * (b.x - a.x) / 4), int(a.y));
  EXPECT_LT(rim.r, red.r) << "and fades towards its rim";
  EXPECT_TRUE(Renderer::PendingBillboards().empty());
  // The colours above were copied out first, since this frame may overwrite the buffer that px
  // refers to.
  const auto& next = Frame();
  EXPECT_EQ(Pixel(next, int(a.x), int(a.y)), glm::vec3(0, 0, 0)) << "billboards last one frame";
}

TEST_F(InterfaceDrawTest, DebugLines_AreDrawnWhenEnabledAndClearedEveryFrame) {
  BuildBlack();
  DebugDraw::SetEnabled(true);
  for (float y = -0.1f; y <= 0.1f; y += 0.02f) DebugDraw::AddLine({-3, y, 0}, {3, y, 0}, {1, 1, 0, 1});
  const auto& px = Frame();
  EXPECT_TRUE(DebugDraw::Lines().empty());
  EXPECT_EQ(Pixel(px, kWidth / 2, kHeight / 2), glm::vec3(1, 1, 0));
  DebugDraw::SetEnabled(false);
  DebugDraw::AddLine({-3, 0, 0}, {3, 0, 0}, {1, 1, 0, 1});
  const auto& off = Frame();
  EXPECT_EQ(Pixel(off, kWidth / 2, kHeight / 2), glm::vec3(0, 0, 0));
}

}  // namespace
}  // namespace arena::test
