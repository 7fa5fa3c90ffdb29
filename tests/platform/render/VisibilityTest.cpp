// Cameras, visibility and textures without any GL: they must hold in headless runs.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/ScriptRunner.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderService.h"
#include "platform/render/Renderer.h"
#include "platform/render/Textures.h"

namespace arena::test {
namespace {

// Checks camera frustums, screen mapping, main camera choice, the headless render service and
// texture ids without a window or graphics context. The fixture puts one unrotated camera at z -10
// and sets a 1920x1080 screen; camera tests add boxes or cameras, change their state and ask again
// at once, mostly without running a frame. Nodes, screen size and textures are reached through
// static calls and so outlive a fixture, which is why SetUp sets the size anew, TearDown empties
// the scene, and tests destroy the textures they make.
class HeadlessRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1920, 1080);
    Node* cam = Node::Create("Camera");
    cam->SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
  }
  void TearDown() override { Scene::DestroyEverything(); }
  // Only the x, y, z of the box vary between tests; rotation, scale and layer keep their defaults
  // until a test changes them.
  MeshRenderer* BoxAt(const glm::vec3& p) {
    Node* n = Node::Create("Box");
    n->SetPosition(p);
    return n->AddComponent<MeshRenderer>(Mesh::Box());
  }
  // Being a member, it is built before SetUp makes the first node and destroyed after TearDown has
  // emptied the scene.
  Engine engine;
  Camera* camera = nullptr;
};

// One row of the table below; the name becomes the suffix of the generated test, so it must be
// unique and made of letters, digits or underscores.
struct VisibilityCase {
  const char* name;
  glm::vec3 position;
  bool visible;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the fixture's own.
class VisibilityTest : public HeadlessRenderTest, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(VisibilityTest, FollowsTheCameraFrustum) {
  const VisibilityCase c = GetParam();
  EXPECT_EQ(BoxAt(c.position)->IsVisible(), c.visible);
}

// The camera at z -10 looks along +z, so a box at z 0 is ten units ahead and one at z -15 is five
// units behind. The sideways cases sit near z 0, where -40 is well outside the view and -10.6 puts
// the centre just outside while part of the box still reaches in.
INSTANTIATE_TEST_SUITE_P(Positions, VisibilityTest,
                         ::testing::Values(VisibilityCase{"InFront", {0, 0, 0}, true},
                                           VisibilityCase{"Behind", {0, 0, -15}, false},
                                           VisibilityCase{"FarLeft", {-40, 0, 0}, false},
                                           VisibilityCase{"PokingInFromTheLeftEdge", {-10.6f, 0, 0}, true},
                                           VisibilityCase{"Above", {0, 30, 0}, false},
                                           VisibilityCase{"BeyondTheFarPlane", {0, 0, 1200}, false},
                                           VisibilityCase{"CloserThanTheNearPlane", {0, 0, -9.9f + 0.6f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each condition is switched off and back on before the next, so every failed visibility check has
// one cause.
TEST_F(HeadlessRenderTest, Visibility_CountsOnlyLiveCamerasThatDrawTheLayer) {
  MeshRenderer* box = BoxAt({0, 0, 0});
  ASSERT_TRUE(box->IsVisible());
  camera->GetNode()->SetActive(false);
  EXPECT_FALSE(box->IsVisible()) << "a hidden camera does not count";
  camera->GetNode()->SetActive(true);
  camera->SetEnabled(false);
  EXPECT_FALSE(box->IsVisible()) << "nor a disabled one";
  camera->SetEnabled(true);
  // Bit n of the mask stands for layer n. ~(1 << 5) clears bit 5 alone, so the box drops out only
  // once it moves to layer 5.
  camera->cullingMask = ~(1 << 5);
  box->GetNode()->SetLayer(5);
  EXPECT_FALSE(box->IsVisible()) << "nor one whose culling mask leaves the layer out";
  // A second camera that looks the other way sees a box behind the first one.
  camera->cullingMask = ~0;
  MeshRenderer* behind = BoxAt({0, 0, -20});
  EXPECT_FALSE(behind->IsVisible());
  // Same place as the first camera but turned half round, so z -20 is now ten units ahead. One
  // camera that sees the box is enough.
  Node* back = Node::Create("BackCamera");
  back->SetPosition({0, 0, -10});
  back->SetEulerAngles({0, 180, 0});
  back->AddComponent<Camera>();
  EXPECT_TRUE(behind->IsVisible());
  // The first camera could still see this box, since its mask is full again, so only the box's own
  // node can make the answer false.
  box->GetNode()->SetActive(false);
  EXPECT_FALSE(box->IsVisible()) << "a hidden renderer is never visible";
}

TEST_F(HeadlessRenderTest, Visibility_UsesTheRenderTargetsAspectAndTheScaledBounds) {
  MeshRenderer* box = BoxAt({9, 0, 0});
  EXPECT_TRUE(box->IsVisible()) << "16:9 is wide enough";
  // The target's aspect of 1 replaces the screen's 1.78, which narrows the view sideways until x 9
  // falls outside.
  camera->targetTexture = Textures::CreateRenderTarget(100, 100);
  EXPECT_FALSE(box->IsVisible()) << "a square portrait is not";
  // Scaling works about the node's centre, so the box grows twelvefold towards the view axis as
  // well as away from it.
  box->GetNode()->SetLocalScale({12, 1, 1});
  EXPECT_TRUE(box->IsVisible()) << "scaled bounds reach back in";
  Textures::Destroy(camera->targetTexture);
}

TEST_F(HeadlessRenderTest, WorldToScreenPoint_HasItsOriginTopLeftAndTheDistanceInZ) {
  // A point on the view axis lands in the middle, 1920 / 2 and 1080 / 2, and its z is the distance
  // ahead of the camera: 5 - (-10) = 15.
  const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 5});
  EXPECT_NEAR(centre.x, 960, 0.01f);
  EXPECT_NEAR(centre.y, 540, 0.01f);
  EXPECT_NEAR(centre.z, 15, 1e-4f);
  const glm::vec3 upRight = camera->WorldToScreenPoint({1, 1, 0});
  EXPECT_GT(upRight.x, 960);
  EXPECT_LT(upRight.y, 540) << "up in the world is up on the screen: smaller y";
  EXPECT_LT(camera->WorldToScreenPoint({0, 0, -20}).z, 0) << "behind the camera";
  // The viewport is now the lower right quarter, 960x540 pixels starting at (960, 540). Its middle
  // is 960 + 480 = 1440 and 540 + 270 = 810, so the rect's y counts down from the top.
  camera->rect = {0.5f, 0.5f, 0.5f, 0.5f};
  const glm::vec3 inCorner = camera->WorldToScreenPoint({0, 0, 5});
  EXPECT_NEAR(inCorner.x, 1440, 0.01f);
  EXPECT_NEAR(inCorner.y, 810, 0.01f);
}

// Asked many times a frame, the mapping follows every change of the camera since the last ask.
TEST_F(HeadlessRenderTest, WorldToScreenPoint_FollowsEachChangeOfTheCamera) {
  const glm::vec3 point(1, 2, 5);
  auto fresh = [&] {  // the same mapping worked out from the matrices
    const glm::vec4 view = camera->ViewMatrix() * glm::vec4(point, 1.0f);
    const glm::vec4 clip = camera->ProjectionMatrix() * view;
    const glm::ivec4 r = camera->PixelRect();
    // Dividing by w gives -1 to 1, which is moved to 0 to 1 and scaled to the viewport. The y term
    // is subtracted because clip space points up and the screen down. The depth is view.z without
    // a change of sign, as this view space has +z ahead.
    return glm::vec3(r.x + (clip.x / clip.w * 0.5f + 0.5f) * r.z, r.y + (0.5f - clip.y / clip.w * 0.5f) * r.w, view.z);
  };
  // The changes pile up: each runs on top of those before it. The orthographic size comes last
  // because it matters only once the camera is orthographic.
  const std::vector<std::function<void()>> changes = {
      [&] { camera->GetNode()->SetPosition({0.5f, 0, -10}); },
      [&] { camera->GetNode()->SetEulerAngles({5, 10, 0}); },
      [&] { camera->fieldOfView = 40; },
      [&] { camera->nearClipPlane = 0.5f; },
      [&] { camera->rect = {0.25f, 0, 0.5f, 1}; },
      [&] { Screen::SetSize(800, 600); },
      [&] { camera->orthographic = true; },
      [&] { camera->orthographicSize = 3; },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    // Asking before the change lets any remembered mapping hold the old state. In the first round
    // no earlier call has done so, and a stale answer could otherwise go unnoticed.
    camera->WorldToScreenPoint(point);
    changes[i]();
    const glm::vec3 got = camera->WorldToScreenPoint(point), want = fresh();
    EXPECT_NEAR(got.x, want.x, 1e-3f) << "change " << i;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << "change " << i;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << "change " << i;
  }
}

TEST_F(HeadlessRenderTest, ScreenPointToRay_PassesBackThroughTheProjectedPoint) {
  camera->GetNode()->SetEulerAngles({20, 30, 0});
  for (bool ortho : {false, true}) {
    camera->orthographic = ortho;
    const glm::vec3 world(2, -1, 6);
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    const Camera::Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
    // The screen point carries no depth, so the test can only ask that the ray's line passes
    // through the point. The dot product is the distance along the ray to the nearest spot, which
    // holds only for a direction of length 1, checked below.
    const glm::vec3 closest = ray.At(glm::dot(world - ray.origin, ray.direction));
    EXPECT_LT(glm::distance(closest, world), 1e-3f) << (ortho ? "orthographic" : "perspective");
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
  }
}

TEST_F(HeadlessRenderTest, MainCamera_PrefersTheTaggedOneAndSkipsRenderTargets) {
  Node* other = Node::Create("Other");
  Camera* tagged = other->AddComponent<Camera>();
  // A nonzero id is enough to make this camera draw to a texture; 0 means the window.
  camera->targetTexture = 7;
  EXPECT_EQ(Camera::Main(), tagged) << "the first camera that draws to the window";
  camera->targetTexture = 0;
  EXPECT_EQ(Camera::Main(), camera);
  other->SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), tagged);
  // Lower depths draw first, so the camera made second moves to the front of the order.
  tagged->depth = -1;
  EXPECT_EQ(Camera::AllInDrawOrder().front(), tagged);
}

TEST_F(HeadlessRenderTest, HeadlessService_DropsTheFramesQueuesAndRefusesScreenshots) {
  auto service = RenderService::CreateHeadless();
  engine.AddService(service.get());
  // Queued before the frame runs, so an empty queue afterwards shows that the headless service
  // cleared it.
  Renderer::SubmitBillboards({Billboard{}});
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(Renderer::PendingBillboards().empty());
  ScriptRunner runner;
  std::string error;
  ASSERT_TRUE(runner.LoadText("screenshot /tmp/never.png\n", "test", &error)) << error;
  runner.SetQuitWhenDone(false);
  engine.AddService(&runner);
  engine.RunFrame(1.0f / 60.0f);
  // The engine was given plain pointers and, as a fixture member, outlives these locals, so both
  // services must be removed before the function returns.
  engine.RemoveService(&runner);
  engine.RemoveService(service.get());
  EXPECT_TRUE(runner.Failed());
  // Looking for the word rules out a failure for another reason, such as the path.
  EXPECT_NE(runner.FailureMessage().find("headless"), std::string::npos) << runner.FailureMessage();
}

TEST(TexturesTest, IdsWorkHeadlessAndAreNeverReused) {
  // Sixteen bytes are four RGBA pixels, enough for both 2x2 and 1x4; Update may change the shape.
  const uint8_t px[16] = {};
  const TextureId a = Textures::Create(2, 2, px);
  ASSERT_NE(a, 0u);
  EXPECT_EQ(Textures::Size(a), glm::ivec2(2, 2));
  EXPECT_TRUE(Textures::Update(a, 1, 4, px));
  EXPECT_EQ(Textures::Size(a), glm::ivec2(1, 4));
  const uint8_t red[4] = {255, 0, 0, 255};
  // In a texture one pixel wide, row 3 starts at byte 3 * 1 * 4 = 12, where the red value is then
  // found. Row 4 would be one past the end.
  EXPECT_TRUE(Textures::UpdateRegion(a, 0, 3, 1, 1, red));
  EXPECT_EQ(Textures::Find(a)->pixels[12], 255);
  EXPECT_FALSE(Textures::UpdateRegion(a, 0, 4, 1, 1, red)) << "outside";
  Textures::Destroy(a);
  EXPECT_FALSE(Textures::Exists(a));
  EXPECT_FALSE(Textures::Update(a, 2, 2, px));
  // Made after the first was destroyed, so a reused id would show here. A stale id must not come
  // to mean another texture.
  const TextureId b = Textures::Create(2, 2, px);
  EXPECT_NE(a, b);
  Textures::Destroy(b);
}

TEST(TexturesTest, DrawnTextures_DrawOnceOnFirstUseAndKeepTheirSizeMeanwhile) {
  int draws = 0;
  // 2x1 pixels of four bytes each, so the drawing has to return exactly eight.
  const TextureId t = Textures::CreateDrawn(2, 1, [&draws] {
    ++draws;
    return std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8};
  });
  ASSERT_NE(t, 0u);
  EXPECT_TRUE(Textures::Exists(t));
  EXPECT_EQ(Textures::Size(t), glm::ivec2(2, 1));
  EXPECT_FALSE(Textures::IsRenderTarget(t));
  EXPECT_TRUE(Textures::Pending(t));
  EXPECT_EQ(draws, 0) << "nothing is drawn until the pixels are needed";
  // Find is what needs the pixels and runs the drawing; the second Find below must use the stored
  // result.
  EXPECT_EQ(Textures::Find(t)->pixels, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  Textures::Find(t);
  EXPECT_EQ(draws, 1);
  EXPECT_FALSE(Textures::Pending(t));
  // An update of a texture not drawn yet starts from its drawing.
  const TextureId u = Textures::CreateDrawn(2, 1, [] { return std::vector<uint8_t>(8, 9); });
  const uint8_t red[4] = {255, 0, 0, 255};
  // Pixel 1 covers bytes 4 to 7; bytes 0 to 3 keep the drawn 9s, which shows that the drawing ran
  // before the update.
  EXPECT_TRUE(Textures::UpdateRegion(u, 1, 0, 1, 1, red));
  EXPECT_EQ(Textures::Find(u)->pixels, (std::vector<uint8_t>{9, 9, 9, 9, 255, 0, 0, 255}));
  // A drawing of the wrong size leaves the texture transparent instead of reading past it.
  const TextureId bad = Textures::CreateDrawn(2, 2, [] { return std::vector<uint8_t>(3, 255); });
  EXPECT_EQ(Textures::Find(bad)->pixels, std::vector<uint8_t>(16, 0));
  EXPECT_EQ(Textures::CreateDrawn(2, 2, nullptr), 0u);
  for (TextureId id : {t, u, bad}) Textures::Destroy(id);
}

TEST(TexturesTest, RefusesBadSizesAndKeepsGlyphCoverageInAlpha) {
  const uint8_t px[16] = {};
  EXPECT_EQ(Textures::Create(0, 2, px), 0u);
  // The buffer holds only 16 bytes, so the size must be refused before any pixel is read.
  EXPECT_EQ(Textures::Create(2, Textures::kMaxSize + 1, px), 0u);
  EXPECT_EQ(Textures::Create(2, 2, nullptr), 0u);
  EXPECT_EQ(Textures::CreateRenderTarget(-1, 4), 0u);
  const uint8_t coverage[2] = {0, 200};
  const TextureId glyphs = Textures::CreateFromAlpha(2, 1, coverage);
  const auto& p = Textures::Find(glyphs)->pixels;
  // Each coverage byte becomes a white pixel with that alpha: 200 turns into 255, 255, 255, 200.
  EXPECT_EQ(std::vector<uint8_t>(p.begin(), p.end()), (std::vector<uint8_t>{255, 255, 255, 0, 255, 255, 255, 200}));
  const TextureId target = Textures::CreateRenderTarget(8, 8);
  EXPECT_TRUE(Textures::IsRenderTarget(target));
  EXPECT_FALSE(Textures::Update(target, 2, 2, px)) << "a camera fills a render target, not pixels";
  Textures::Destroy(glyphs);
  Textures::Destroy(target);
}

}  // namespace
}  // namespace arena::test
