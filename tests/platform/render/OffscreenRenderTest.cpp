// The renderer drawing real scenes offscreen, checked by pixels with a tolerance.
#include <SDL2/SDL.h>

#include "RenderTestSupport.h"
#include "platform/core/ScriptRunner.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screenshot.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <cstdio>
#include <filesystem>
#include <set>

namespace arena::test {
namespace {

// Draws small scenes through the engine into an offscreen window and judges them by single pixels
// or averaged patches. The helpers here create a node with one component and are called from the
// builder handed to Build, so that their nodes belong to the scene being loaded. A test then runs
// a frame and projects world points through its own camera to find where to look. Render settings
// are global: tests change them freely, and the fixture resets them before and after each test.
// Cameras that draw into textures are read back separately once the frame has run.
Camera* AddCamera(const glm::vec3& position, const glm::vec3& target, const glm::vec4& background = {0, 0, 0, 1}) {
  Node* node = Node::Create("Camera");
  node->SetPosition(position);
  node->LookAt(target);
  Camera* camera = node->AddComponent<Camera>();
  camera->backgroundColor = background;
  return camera;
}

Light* AddLight(const glm::vec3& euler) {
  Node* node = Node::Create("Sun");
  node->SetEulerAngles(euler);
  return node->AddComponent<Light>();
}

// Returns the renderer so that a caller can adjust it in the same statement, as the shadow test
// does with castShadows.
MeshRenderer* AddMesh(std::shared_ptr<Mesh> mesh, const glm::vec3& position, const glm::vec4& color = glm::vec4(1),
                      const glm::vec3& euler = {}) {
  Node* node = Node::Create("Mesh");
  node->SetPosition(position);
  node->SetEulerAngles(euler);
  Material m;
  m.color = color;
  return node->AddComponent<MeshRenderer>(std::move(mesh), m);
}

// The result counts y from the top, like the rows of the kept frame, so it can index them
// directly. It is not clamped: Patch clamps its samples but Pixel does not, so a point meant for
// Pixel has to project inside the picture.
glm::ivec2 ScreenOf(const Camera* camera, const glm::vec3& world) {
  const glm::vec3 p = camera->WorldToScreenPoint(world);
  return {int(p.x), int(p.y)};
}

TEST_F(OffscreenTest, Context_IsOpenGlEs3UnderTheOffscreenDriver) {
  ASSERT_NE(Service()->GetWindow(), nullptr);
  // Searching backwards from position 0 can match only at the start, so this is a test for the
  // prefix.
  EXPECT_EQ(Service()->GetWindow()->GlVersion().rfind("OpenGL ES 3", 0), 0u) << Service()->GetWindow()->GlVersion();
  int profile = 0, major = 0;
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
  EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_ES);
  EXPECT_EQ(major, 3);
  EXPECT_EQ(Service()->FrameSize(), glm::ivec2(kWidth, kHeight));
}

TEST_F(OffscreenTest, Lighting_TheSideFacingTheSunIsBrighter) {
  Camera* camera = nullptr;
  Build([&] {
    camera = AddCamera({0, 0, -5}, {0, 0, 0});
    AddLight({0, -100, 0});  // travels towards -X (and a little +Z): lights faces turned to +X
    RenderSettings::fog = false;
    // Turned by 45 degrees, the box shows the camera an upright edge with one face on either side,
    // so a single picture holds a lit and an unlit face.
    AddMesh(Mesh::Box({2, 2, 2}), {0, 0, 0}, glm::vec4(0.8f, 0.8f, 0.8f, 1), {0, 45, 0});
  });
  const auto& px = Frame();
  // The turned faces meet the ground plan where |x| + |z| is 1.41. These points, at 1.5, lie just
  // in front of the faces and project well inside them, away from the edges.
  const glm::ivec2 left = ScreenOf(camera, {-0.6f, 0, -0.9f}), right = ScreenOf(camera, {0.6f, 0, -0.9f});
  const float lit = Luma(Patch(px, right.x, right.y)), unlit = Luma(Patch(px, left.x, left.y));
  EXPECT_GT(lit, unlit + 0.25f) << "lit " << lit << " unlit " << unlit;
  EXPECT_GT(unlit, 0.1f) << "the ambient light keeps the far side visible";
}

// A floor, a box floating above it and the sun straight overhead.
struct ShadowCase {
  const char* name;
  RenderSettings::Shadows setting;
  bool lightCasts;
  bool boxCasts;
  // True only where the setting, the light and the box all allow a shadow; each of the last three
  // cases below turns off one of them.
  bool expectShadow;
};

class ShadowTest : public OffscreenTest, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(ShadowTest, FloorUnderTheBoxIsDarkOnlyWhenShadowsAreOn) {
  const ShadowCase c = GetParam();
  Camera* camera = nullptr;
  Build([&] {
    camera = AddCamera({0, 7, -7}, {0, 0, 0});
    Light* sun = AddLight({90, 0, 0});
    sun->shadows = c.lightCasts;
    sun->shadowStrength = 1.0f;
    RenderSettings::shadows = c.setting;
    RenderSettings::fog = false;
    AddMesh(Mesh::Plane({20, 20}), {0, 0, 0}, glm::vec4(0.9f, 0.9f, 0.9f, 1));
    AddMesh(Mesh::Box({1.5f, 0.5f, 1.5f}), {0, 2.5f, 0})->castShadows = c.boxCasts;
  });
  const auto& px = Frame();
  // Light from straight above puts the shadow right under the box, within 0.75 of the origin, and
  // (3, 0, -1) is clear of it. The camera looks down at 45 degrees and passes the box's height at
  // about z -2.5, so the box does not hide the spot being measured.
  const glm::ivec2 under = ScreenOf(camera, {0, 0, 0}), open = ScreenOf(camera, {3, 0, -1});
  const float shade = Luma(Patch(px, under.x, under.y)), sunlit = Luma(Patch(px, open.x, open.y));
  if (c.expectShadow)
    EXPECT_LT(shade, sunlit - 0.3f) << "under " << shade << " open " << sunlit;
  else
    EXPECT_NEAR(shade, sunlit, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ShadowTest,
    ::testing::Values(ShadowCase{"Soft", RenderSettings::Shadows::All, true, true, true},
                      ShadowCase{"HardOnly", RenderSettings::Shadows::HardOnly, true, true, true},
                      ShadowCase{"Off", RenderSettings::Shadows::Off, true, true, false},
                      ShadowCase{"LightCastsNone", RenderSettings::Shadows::All, false, true, false},
                      ShadowCase{"BoxCastsNone", RenderSettings::Shadows::All, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OffscreenTest, Shadows_BeyondTheShadowDistanceAreNotDrawn) {
  Camera* camera = nullptr;
  Build([&] {
    camera = AddCamera({0, 7, -7}, {0, 0, 0});
    AddLight({90, 0, 0})->shadowStrength = 1.0f;
    RenderSettings::fog = false;
    RenderSettings::shadowDistance = 3.0f;  // the floor under the box is about 10 away
    AddMesh(Mesh::Plane({20, 20}), {0, 0, 0}, glm::vec4(0.9f, 0.9f, 0.9f, 1));
    AddMesh(Mesh::Box({1.5f, 0.5f, 1.5f}), {0, 2.5f, 0});
  });
  const auto& px = Frame();
  // The same two spots as in the shadow cases, one below the box and one in the open, so equal
  // brightness means that no shadow was drawn.
  const glm::ivec2 under = ScreenOf(camera, {0, 0, 0}), open = ScreenOf(camera, {3, 0, -1});
  EXPECT_NEAR(Luma(Patch(px, under.x, under.y)), Luma(Patch(px, open.x, open.y)), 0.03f);
}

// Red on the left of the world (-X), green on the right, blue above.
void BuildMarkers() {
  RenderSettings::fog = false;
  Material unlit;
  // Without lighting or fog the markers reach the picture in their own colours, which lets a test
  // compare them with pure red, green and blue.
  unlit.unlit = true;
  auto put = [&](glm::vec3 p, glm::vec4 color) {
    Node* n = Node::Create("Marker");
    n->SetPosition(p);
    unlit.color = color;
    n->AddComponent<MeshRenderer>(Mesh::Box({1.5f, 1.5f, 1.5f}), unlit);
  };
  put({-3, 0, 0}, {1, 0, 0, 1});
  put({3, 0, 0}, {0, 1, 0, 1});
  put({0, 3, 0}, {0, 0, 1, 1});
}

TEST_F(OffscreenTest, Orthographic_ANegativeSizeTurnsThePictureUpsideDown) {
  Camera* camera = nullptr;
  Build([&] {
    camera = AddCamera({0, 0, -10}, {0, 0, 0});
    camera->orthographic = true;
    BuildMarkers();
  });
  const glm::ivec2 left = ScreenOf(camera, {-3, 0, 0}), right = ScreenOf(camera, {3, 0, 0}),
                   up = ScreenOf(camera, {0, 3, 0});
  const glm::vec3 red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1);
  camera->orthographicSize = 5.0f;
  // A copy rather than a reference, because the second frame is assigned to it below.
  auto px = Frame();
  EXPECT_LT(glm::distance(Pixel(px, left.x, left.y), red), 0.05f);
  EXPECT_LT(glm::distance(Pixel(px, right.x, right.y), green), 0.05f);
  EXPECT_LT(glm::distance(Pixel(px, up.x, up.y), blue), 0.05f);
  camera->orthographicSize = -5.0f;
  px = Frame();
  // A negative size flips both axes, which amounts to half a turn: red and green change sides as
  // well, and a row y moves to kHeight - 1 - y.
  EXPECT_LT(glm::distance(Pixel(px, left.x, left.y), green), 0.05f);
  EXPECT_LT(glm::distance(Pixel(px, right.x, right.y), red), 0.05f);
  EXPECT_LT(glm::distance(Pixel(px, up.x, kHeight - 1 - up.y), blue), 0.05f) << "blue moves to the bottom";
  // Points still map to where the flipped picture shows them.
  const glm::ivec2 flippedLeft = ScreenOf(camera, {-3, 0, 0});
  EXPECT_LT(glm::distance(Pixel(px, flippedLeft.x, flippedLeft.y), red), 0.05f);
}

TEST_F(OffscreenTest, Viewport_ASecondCameraFillsItsCornerAfterTheFirst) {
  Build([&] {
    AddCamera({0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1});
    Camera* mini = AddCamera({0, 0, -10}, {0, 0, 0}, {1, 0, 0, 1});
    // Fractions of the window as x, y, width and height, with y counted from the top. In a 192 by
    // 128 window this is x 144 to 192 and y 0 to 32.
    mini->rect = {0.75f, 0.0f, 0.25f, 0.25f};  // top-right corner
    // The higher depth is drawn later, so the small view lands on top of the full one. Its
    // background clear has to stay inside its rectangle or the blue around it would be lost.
    mini->depth = 1;
  });
  const auto& px = Frame();
  const glm::vec3 red(1, 0, 0), blue(0, 0, 1);
  EXPECT_LT(glm::distance(Pixel(px, kWidth - 2, 1), red), 0.02f);
  // The samples sit two pixels either side of the borders: (146, 30) is inside the corner view,
  // while (142, 1) and (190, 34) are just outside it.
  EXPECT_LT(glm::distance(Pixel(px, kWidth * 3 / 4 + 2, kHeight / 4 - 2), red), 0.02f);
  EXPECT_LT(glm::distance(Pixel(px, kWidth * 3 / 4 - 2, 1), blue), 0.02f);
  EXPECT_LT(glm::distance(Pixel(px, kWidth - 2, kHeight / 4 + 2), blue), 0.02f);
  EXPECT_LT(glm::distance(Pixel(px, 1, kHeight - 2), blue), 0.02f);
}

TEST_F(OffscreenTest, RenderTexture_ACameraDrawsIntoItsTargetNotTheWindow) {
  // Made before the scene because the builder needs the id for the camera's target.
  const TextureId portrait = Textures::CreateRenderTarget(64, 32);
  Build([&] {
    AddCamera({0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1});
    Camera* c = AddCamera({0, 0, -10}, {0, 0, 0}, {0, 1, 0, 0});  // transparent background
    c->targetTexture = portrait;
    c->orthographic = true;
    c->orthographicSize = 1.0f;
    c->depth = -1;
    Material m;
    m.unlit = true;
    m.color = {1, 0, 0, 1};
    Node* top = Node::Create("Top");
    top->SetPosition({0, 0.6f, 0});
    top->AddComponent<MeshRenderer>(Mesh::Box({10.0f, 0.6f, 0.5f}), m)->GetNode()->SetLayer(3);
    // Bit 3 stands for layer 3, the layer the band was just given, so this camera draws nothing
    // from other layers.
    c->cullingMask = 1 << 3;  // the window camera draws it too: only the portrait shows the red band high up
  });
  const auto& window = Frame();
  // Read after the frame, since it is the frame that fills the texture.
  const std::vector<uint8_t> tex = Service()->GetRenderer()->ReadTexture(portrait);
  ASSERT_EQ(tex.size(), 64u * 32 * 4);
  auto at = [&](int x, int y) {
    // Four bytes per texel in rows of 64: (32, 5) starts at byte (5 * 64 + 32) * 4 = 1408.
    return glm::ivec4(tex[(y * 64 + x) * 4], tex[(y * 64 + x) * 4 + 1], tex[(y * 64 + x) * 4 + 2],
                      tex[(y * 64 + x) * 4 + 3]);
  };
  EXPECT_EQ(at(32, 5), glm::ivec4(255, 0, 0, 255)) << "the band is near the top: texture rows run top to bottom";
  EXPECT_EQ(at(32, 28).a, 0) << "the background stays transparent";
  EXPECT_LT(glm::distance(Pixel(window, 2, kHeight - 3), glm::vec3(0, 0, 1)), 0.02f)
      << "the window shows its own camera";
  Textures::Destroy(portrait);
}

// A camera that draws a whole picture draws it directly (upside down in GL terms); it must
// give the picture the window's camera gives the window: same way up, same fronts, same
// colours, with and without multisampling.
// A camera drawing into a picture shows what the window's camera shows, with and without
// multisampling (the parameter: samples per pixel).
class RenderTexturePicture : public OffscreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(RenderTexturePicture, ShowsWhatTheWindowCameraShows) {
  const int samples = GetParam();
  RenderSettings::antiAliasing = samples;
  const TextureId picture = Textures::CreateRenderTarget(kWidth, kHeight);
  Build([&] {
    AddLight({50, 30, 0});
    const glm::vec3 eye{1.5f, 2.5f, -6.0f}, target{0, 0.5f, 0};
    AddCamera(eye, target, {0.1f, 0.2f, 0.4f, 1});
    // Same eye, target and background as the window's camera, so what is left to differ is the way
    // the picture is drawn into its target.
    Camera* c = AddCamera(eye, target, {0.1f, 0.2f, 0.4f, 1});
    c->targetTexture = picture;
    c->depth = -1;
    c->allowPostProcessing = false;
    AddMesh(Mesh::Box({1.0f, 2.0f, 1.0f}), {-1.0f, 1.0f, 0}, {0.9f, 0.3f, 0.2f, 1}, {0, 35, 0});
    // Seen from one side only, the plane would vanish from the texture if drawing it the other way
    // up also swapped front and back faces.
    AddMesh(Mesh::Plane({3.0f, 3.0f}), {1.0f, 0.0f, 0.5f}, {0.3f, 0.9f, 0.3f, 1}, {-20, 0, 10});  // one-sided
    AddMesh(Mesh::Sphere(0.6f), {1.2f, 1.6f, 0.8f}, {0.9f, 0.9f, 0.2f, 1});
  });
  const std::vector<uint8_t> window = Frame();
  const std::vector<uint8_t> tex = Service()->GetRenderer()->ReadTexture(picture);
  // Both pictures are 192 by 128 in RGBA, so equal sizes allow comparing them byte by byte at the
  // same index.
  ASSERT_EQ(tex.size(), window.size());
  int differing = 0;
  for (size_t i = 0; i < window.size(); i += 4)
    for (size_t k = 0; k < 3; ++k)
      if (std::abs(int(window[i + k]) - int(tex[i + k])) > 6) {
        // Leaving the channel loop counts a pixel once however many channels are off. Alpha is not
        // compared, and the limit is 24576 / 100 = 245 pixels.
        ++differing;
        break;
      }
  EXPECT_LT(differing, kWidth * kHeight / 100) << samples << " samples: only edge pixels may differ";
  Textures::Destroy(picture);
}

INSTANTIATE_TEST_SUITE_P(Samples, RenderTexturePicture, ::testing::Values(0, 4),
                         [](const auto& info) { return "Samples" + std::to_string(info.param); });

TEST_F(OffscreenTest, AntiAliasing_SoftensATiltedEdge) {
  auto build = [&] {
    Camera* c = AddCamera({0, 0, -10}, {0, 0, 0});
    c->orthographic = true;
    c->orthographicSize = 3.0f;
    Material m;
    m.unlit = true;
    Node* n = Node::Create("Edge");
    // The tilt makes the edge cross pixels at many different offsets; an upright edge would cut a
    // whole column at the same place and show one shade at most.
    n->SetEulerAngles({0, 0, 17});
    n->AddComponent<MeshRenderer>(Mesh::Box({3, 3, 1}), m);
  };
  // Coverage levels seen along the edge: n samples give up to n - 1 shades between in and out.
  auto edgeShades = [&](int samples) {
    // Set before the scene is built and drawn, so the whole run uses this sample count.
    RenderSettings::antiAliasing = samples;
    Build(build);
    const auto& px = Frame();
    std::set<int> shades;
    // Nearly black and nearly white pixels count as out and in. Dividing by 16 puts shades that
    // differ by rounding in one bucket: a quarter, half and three quarters of 255 (63, 127, 191)
    // land in 3, 7 and 11.
    for (size_t i = 0; i < px.size(); i += 4)
      if (px[i] > 20 && px[i] < 235) shades.insert(px[i] / 16);
    return shades.size();
  };
  EXPECT_EQ(edgeShades(0), 0u) << "without multisampling an edge pixel is either in or out";
  const size_t two = edgeShades(2), four = edgeShades(4);
  EXPECT_GE(two, 1u);
  EXPECT_GE(four, 3u);  // (llvmpipe rounds 2 samples up to 4, so two may equal four)
  EXPECT_GE(four, two);
}

TEST_F(OffscreenTest, ScreenshotCommand_WritesAPngOfTheFrame) {
  Build([&] { AddCamera({0, 0, -10}, {0, 0, 0}, {1, 0.5f, 0, 1}); });
  const std::string path = (std::filesystem::temp_directory_path() / "arena-render-test-shot.png").string();
  // Removes a leftover from an earlier run, which could otherwise pass for this run's output.
  std::remove(path.c_str());
  ScriptRunner runner;
  std::string error;
  ASSERT_TRUE(runner.LoadText("screenshot " + path + "\n", "test", &error)) << error;
  runner.SetQuitWhenDone(false);
  engine.AddService(&runner);
  // The script advances with the frames, and the limit of five ends the test with a failure
  // instead of a hang if it does not finish.
  for (int i = 0; i < 5 && !runner.Finished(); ++i) Frame();
  // The runner is a local while the engine belongs to the fixture. It has to be taken out before
  // the assertions, since a failing one returns at once and would leave the engine with a dead
  // pointer.
  engine.RemoveService(&runner);
  ASSERT_TRUE(runner.Finished());
  ASSERT_FALSE(runner.Failed()) << runner.FailureMessage();
  int w = 0, h = 0, n = 0;
  // Asks for four channels whatever the file holds; n receives the file's own count.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  EXPECT_NEAR(data[0], 255, 2);
  // The background's green of 0.5 is 127.5 in bytes, so either rounding passes.
  EXPECT_NEAR(data[1], 128, 2);
  EXPECT_NEAR(data[2], 0, 2);
  stbi_image_free(data);
  std::remove(path.c_str());
}

TEST(ScreenshotFile, RefusesAnUnwritablePathAndABadPicture) {
  std::string error;
  const std::vector<uint8_t> px(4 * 4 * 4, 255);
  EXPECT_FALSE(Screenshot::WritePng("/nonexistent-dir/x.png", 4, 4, px, &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
  // The buffer holds 4 * 4 * 4 = 64 bytes and a 5 by 4 picture needs 80, so the call has to refuse
  // it by size.
  EXPECT_FALSE(Screenshot::WritePng("/tmp/x.png", 5, 4, px, &error));
}

}  // namespace
}  // namespace arena::test
