// Each post effect, switched on alone, visibly changes the picture in its own way.
#include "RenderTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessVolume.h"

namespace arena::test {
namespace {

// Draws one fixed scene with and without a given effect and compares the two pictures. Render
// builds the scene afresh, lets the caller configure the volume, draws a frame, moves the camera
// and returns the second frame. The plain run makes the same camera move, so any difference comes
// from the volume. Each case needs a minimum mean difference, and most effects then have a check
// of their own on brightness or colour channels.
enum class Effect { Vignette, AmbientOcclusion, DepthOfField, Bloom, MotionBlur, ChromaticAberration };

struct EffectCase {
  const char* name;
  Effect effect;
  // A floor for the difference, not an expected value: effects that touch few pixels get a lower
  // one.
  float minDifference;  // mean absolute difference from the picture without it, 0..1
};

class PostEffectTest : public OffscreenTest, public ::testing::WithParamInterface<EffectCase> {
 protected:
  // A floor with boxes near and far, a glowing ball, the sun; the camera moves a little
  // between the two frames (for motion blur).
  std::vector<uint8_t> Render(const std::function<void(PostProcessVolume&)>& configure, bool volumeEnabled = true) {
    // Both pointers are filled in by the builder, which runs inside Build, so they can be used as
    // soon as it returns.
    Camera* camera = nullptr;
    PostProcessVolume* volume = nullptr;
    Build([&] {
      Node* cam = Node::Create("Camera");
      cam->SetPosition({0, 2.5f, -7});
      cam->LookAt({0, 0.5f, 0});
      camera = cam->AddComponent<Camera>();
      camera->backgroundColor = {0.5f, 0.65f, 0.85f, 1};
      Node* sun = Node::Create("Sun");
      sun->SetEulerAngles({50, -30, 0});
      sun->AddComponent<Light>();
      auto add = [](std::shared_ptr<Mesh> mesh, glm::vec3 p, glm::vec4 color, glm::vec3 emissive = {}) {
        Node* n = Node::Create("Thing");
        n->SetPosition(p);
        Material m;
        m.color = color;
        m.emissive = emissive;
        n->AddComponent<MeshRenderer>(std::move(mesh), m);
      };
      add(Mesh::Plane({40, 40}), {0, 0, 0}, {0.55f, 0.7f, 0.45f, 1});
      add(Mesh::Box({1.2f, 1.2f, 1.2f}), {-1.5f, 0.6f, 0}, {0.8f, 0.5f, 0.3f, 1});
      add(Mesh::Box({1, 2, 1}), {1.8f, 1, 1.5f}, {0.3f, 0.5f, 0.8f, 1});
      add(Mesh::Box({2, 3, 2}), {-3, 1.5f, 14}, {0.7f, 0.7f, 0.7f, 1});
      // The ball gives off light of its own, which provides a bright source for bloom to spread.
      add(Mesh::Sphere(0.5f), {0.3f, 0.5f, -1.5f}, {1, 0.9f, 0.5f, 1}, {1, 0.9f, 0.5f});
      volume = Node::Create("Post")->AddComponent<PostProcessVolume>();
      // The camera is about 7.4 from the origin, near the focus, while the grey box at z 14 is
      // about 21 away and falls well out of it.
      volume->depthOfField.focusDistance = 7.0f;
      volume->depthOfField.focusRange = 2.0f;
      // Runs after the focus values are set, so a caller can still override them. The volume's own
      // switch comes last and is separate from the flags of the single effects.
      configure(*volume);
      volume->SetEnabled(volumeEnabled);
    });
    // The first picture is dropped. It is drawn so that the second has an earlier camera position
    // to blur from.
    Frame();
    camera->GetNode()->Translate({0.4f, 0, 0});
    camera->GetNode()->Rotate({0, 4, 0});
    // Returned by value, so the result survives the next run, which draws into the same kept
    // buffer.
    return Frame();
  }
  static void Enable(PostProcessVolume& v, Effect e) {
    // Sets just the flag; strengths and other values stay as the volume has them.
    switch (e) {
      case Effect::Vignette: v.vignette.enabled = true; break;
      case Effect::AmbientOcclusion: v.ambientOcclusion.enabled = true; break;
      case Effect::DepthOfField: v.depthOfField.enabled = true; break;
      case Effect::Bloom: v.bloom.enabled = true; break;
      case Effect::MotionBlur: v.motionBlur.enabled = true; break;
      case Effect::ChromaticAberration: v.chromaticAberration.enabled = true; break;
    }
  }
  // x1 and y1 are excluded, so (0, 0, 12, 12) averages 144 pixels. The rectangle must not be
  // empty, since its area is the divisor.
  static float MeanLuma(const std::vector<uint8_t>& px, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) sum += Luma(Pixel(px, x, y));
    return float(sum / ((x1 - x0) * (y1 - y0)));
  }
};

TEST_P(PostEffectTest, ChangesThePicture) {
  const EffectCase c = GetParam();
  const auto plain = Render([](PostProcessVolume&) {});
  const auto with = Render([&](PostProcessVolume& v) { Enable(v, c.effect); });
  EXPECT_GT(Difference(plain, with), c.minDifference);
  const int w = kWidth, h = kHeight;
  switch (c.effect) {
    case Effect::Vignette:
      EXPECT_LT(MeanLuma(with, 0, 0, 12, 12), MeanLuma(plain, 0, 0, 12, 12) - 0.1f) << "corners darken";
      // The 12 by 12 block around the centre covers x 90 to 102 and y 58 to 70.
      EXPECT_NEAR(MeanLuma(with, w / 2 - 6, h / 2 - 6, w / 2 + 6, h / 2 + 6),
                  MeanLuma(plain, w / 2 - 6, h / 2 - 6, w / 2 + 6, h / 2 + 6), 0.02f)
          << "the centre stays";
      break;
    case Effect::AmbientOcclusion:
      EXPECT_LT(MeanLuma(with, 0, 0, w, h), MeanLuma(plain, 0, 0, w, h)) << "creases darken";
      break;
    case Effect::Bloom:
      EXPECT_GT(MeanLuma(with, 0, 0, w, h), MeanLuma(plain, 0, 0, w, h)) << "bright parts glow";
      break;
    case Effect::ChromaticAberration: {
      // Red and blue move apart; green stays where it was.
      long red = 0, green = 0, blue = 0;
      for (size_t i = 0; i < plain.size(); i += 4) {
        red += std::abs(int(plain[i]) - int(with[i]));
        green += std::abs(int(plain[i + 1]) - int(with[i + 1]));
        blue += std::abs(int(plain[i + 2]) - int(with[i + 2]));
      }
      // Exact on purpose: green has to be read at the pixel's own position, and even a slight
      // shift or blend would change some byte.
      EXPECT_EQ(green, 0);
      EXPECT_GT(red, 0);
      EXPECT_GT(blue, 0);
      break;
    }
    // Depth of field and motion blur smear detail without making a fixed region brighter or
    // darker, so the overall difference is their whole check.
    default: break;
  }
}

INSTANTIATE_TEST_SUITE_P(Effects, PostEffectTest,
                         ::testing::Values(EffectCase{"Vignette", Effect::Vignette, 0.01f},
                                           EffectCase{"AmbientOcclusion", Effect::AmbientOcclusion, 0.003f},
                                           EffectCase{"DepthOfField", Effect::DepthOfField, 0.004f},
                                           EffectCase{"Bloom", Effect::Bloom, 0.004f},
                                           EffectCase{"MotionBlur", Effect::MotionBlur, 0.004f},
                                           EffectCase{"ChromaticAberration", Effect::ChromaticAberration, 0.0005f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PostEffectTest, ADisabledVolumeOrOneWithEveryEffectOffLeavesThePictureAlone) {
  // This volume is enabled but has no effect switched on by the test, while the next one has three
  // switched on and is itself disabled. Comparing them covers both ways of being off.
  const auto plain = Render([](PostProcessVolume&) {});
  const auto disabled = Render(
      [](PostProcessVolume& v) { v.vignette.enabled = v.bloom.enabled = v.ambientOcclusion.enabled = true; }, false);
  // Zero leaves no tolerance: both runs have to produce the same colour bytes, and pictures of
  // different sizes would count as 1.
  EXPECT_EQ(Difference(plain, disabled), 0.0f);
}

}  // namespace
}  // namespace arena::test
