// The interface showcase (--scene UIShowcase): driven by automation lines headless, and
// drawn offscreen (SDL_VIDEODRIVER=offscreen) with its pixels checked where the layout
// says each element is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/ScriptRunner.h"
#include "platform/input/Input.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiAutomation.h"
#include "platform/ui/UiService.h"

namespace arena::test {
namespace {

struct ShowcaseScriptTest : ::testing::Test {
  Engine engine;
  UiService ui{false};
  ScriptRunner runner;
  void SetUp() override {
    Screen::SetSize(1280, 720);
    Input::Reset();
    RegisterUiAutomation();
    engine.AddService(&ui);
    runner.SetQuitWhenDone(false);
    engine.AddService(&runner);
    ASSERT_TRUE(Scene::HasScene("UIShowcase"));
    engine.LoadSceneNow("UIShowcase");
  }
  void TearDown() override {
    engine.RemoveService(&runner);
    engine.RemoveService(&ui);
    Scene::DestroyEverything();
    RenderSettings::Reset();
    Screen::SetSize(1920, 1080);
  }
  std::string Run(const std::string& script) {
    std::string error;
    if (!runner.LoadText(script, "showcase.script", &error)) return "load: " + error;
    for (int i = 0; i < 900 && !runner.Finished(); ++i) engine.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(runner.Finished());
    return runner.Failed() ? runner.FailureMessage() : "";
  }
};

TEST_F(ShowcaseScriptTest, AutomationLinesDriveEveryWidget) {
  const std::string script = R"(# every widget of the showcase, the way a player would use them
expect-text ShowcaseCanvas/Buttons/Status "Tap PLAY"
click ShowcaseCanvas/Buttons/Play
click ShowcaseCanvas/Buttons/Play
expect-text ShowcaseCanvas/Buttons/Status PLAY pressed 2x
click ShowcaseCanvas/Buttons/ModeDUEL
expect-active ShowcaseCanvas/Buttons/ModeDUEL/Selected true
expect-active ShowcaseCanvas/Buttons/ModeSOLO/Selected false
expect-text ShowcaseCanvas/Buttons/Status Mode: DUEL
click ShowcaseCanvas/Buttons/Close
expect-text ShowcaseCanvas/Buttons/Status Close tapped
type ShowcaseCanvas/Input/Name Żaneta
expect-text ShowcaseCanvas/Input/Greeting Hello, Żaneta!
expect-text ShowcaseCanvas/Input/Name Żaneta
press ShowcaseCanvas/Input/Hold
expect-text ShowcaseCanvas/Input/Hold RUN!
release ShowcaseCanvas/Input/Hold
expect-text ShowcaseCanvas/Input/Hold HOLD
drag ShowcaseCanvas/Input/Volume -100 0
drag ShowcaseCanvas/Input/DragPad/Knob 120 -20
)";
  EXPECT_EQ(Run(script), "");
  // Dragging the slider left from its middle lowered the value and its label followed.
  const auto* slider = Scene::Find("ShowcaseCanvas/Input/Volume")->GetComponent<Slider>();
  EXPECT_NEAR(slider->Value(), 0.5f - 100.0f / (516 - 48), 0.01f);
  EXPECT_EQ(Run("expect-text ShowcaseCanvas/Input/VolumeValue 29%"), "");
  const auto* knob = Scene::Find("ShowcaseCanvas/Input/DragPad/Knob")->GetComponent<RectTransform>();
  EXPECT_NEAR(knob->AnchoredPosition().x, 75 + 120, 0.5f);
  EXPECT_NEAR(knob->AnchoredPosition().y, -20, 0.5f);
}

TEST_F(ShowcaseScriptTest, DisabledButtonsCannotBeClicked) {
  const std::string message = Run("click ShowcaseCanvas/Buttons/Buy\n");
  EXPECT_NE(message.find("showcase.script:1: click ShowcaseCanvas/Buttons/Buy: 'ShowcaseCanvas/Buttons/Buy' is not "
                         "interactable"),
            std::string::npos)
      << message;
  EXPECT_NE(Run("click ShowcaseCanvas/Bars/JUMP/Upgrade\n").find("is not interactable"), std::string::npos);
  EXPECT_EQ(Run("click ShowcaseCanvas/Bars/WEAPON/Upgrade\n"), "");
}

// One offscreen window for the program, never closed (the GL driver's allocations stay
// reachable for the leak checker).
RenderService* Offscreen() {
  static RenderService* service = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Window::Options o;
    o.width = 1280;
    o.height = 720;
    std::string error;
    auto s = RenderService::CreateWindowed(o, &error);
    if (!s) ADD_FAILURE() << error;
    return s.release();
  }();
  return service;
}

glm::vec3 Pixel(const std::vector<uint8_t>& px, glm::ivec2 size, glm::vec2 at) {
  const int x = std::clamp(static_cast<int>(at.x), 0, size.x - 1),
            y = std::clamp(static_cast<int>(at.y), 0, size.y - 1);
  const size_t i = (static_cast<size_t>(y) * size.x + x) * 4;
  return glm::vec3(px[i], px[i + 1], px[i + 2]) / 255.0f;
}

// A window point inside a node's rect: (0,0) its top-left, (1,1) its bottom-right.
glm::vec2 At(const std::string& path, glm::vec2 normalized) {
  const Node* n = Scene::Find(path);
  EXPECT_NE(n, nullptr) << path;
  if (!n) return {0, 0};
  return n->GetComponent<RectTransform>()->ScreenRect().PointAt(normalized);
}

TEST(ShowcasePixelTest, DrawsTheWidgetsWhereTheLayoutPutsThem) {
  RenderService* render = Offscreen();
  ASSERT_NE(render, nullptr);
  Engine engine;
  UiService ui(true);
  render->SetKeepFramePixels(true);
  engine.AddService(render);
  engine.AddService(&ui);
  engine.LoadSceneNow("UIShowcase");
  for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60.0f);
  const std::vector<uint8_t> px = render->KeptPixels();
  const glm::ivec2 size = render->FrameSize();
  ASSERT_EQ(size, glm::ivec2(1280, 720));
  ASSERT_EQ(px.size(), 1280u * 720u * 4u);

  const auto near = [](glm::vec3 got, glm::vec3 want, float tolerance) {
    return glm::all(glm::lessThan(glm::abs(got - want), glm::vec3(tolerance)));
  };
  // Solid fills, away from any text: the PLAY button's orange, the health bar's red, the
  // TRY button's blue, the slider's white handle.
  const struct {
    const char* path;
    glm::vec2 at;
    glm::vec3 color;
  } solids[] = {
      {"ShowcaseCanvas/Buttons/Play", {0.88f, 0.5f}, {1.0f, 0.624f, 0.11f}},
      {"ShowcaseCanvas/Bars/Health/Fill", {0.08f, 0.5f}, {0.937f, 0.231f, 0.212f}},
      {"ShowcaseCanvas/Buttons/Try", {0.9f, 0.5f}, {0.227f, 0.525f, 1.0f}},
      {"ShowcaseCanvas/Input/Volume/FillArea/Handle", {0.5f, 0.5f}, {1.0f, 1.0f, 1.0f}},
  };
  for (const auto& s : solids) {
    const glm::vec3 got = Pixel(px, size, At(s.path, s.at));
    EXPECT_TRUE(near(got, s.color, 0.06f)) << s.path << ": " << got.r << " " << got.g << " " << got.b;
  }
  // The disabled BUY button is a much darker green than the enabled colour.
  const glm::vec3 buy = Pixel(px, size, At("ShowcaseCanvas/Buttons/Buy", {0.92f, 0.5f}));
  EXPECT_GT(buy.g, buy.r);
  EXPECT_LT(buy.g, 0.55f) << "the enabled green is 0.81";
  // Panels are dark and mostly opaque over the arena.
  const glm::vec3 panel = Pixel(px, size, At("ShowcaseCanvas/Bars", {0.5f, 0.985f}));
  EXPECT_LT(panel.r + panel.g + panel.b, 0.75f) << panel.r << " " << panel.g << " " << panel.b;
  EXPECT_GT(panel.b, panel.r) << "the navy of the panels";
  // Text: the heading's rect holds white glyph pixels and dark panel between them.
  const glm::vec2 lo = At("ShowcaseCanvas/TopBar/Heading", {0.2f, 0.3f});
  const glm::vec2 hi = At("ShowcaseCanvas/TopBar/Heading", {0.8f, 0.7f});
  int white = 0, dark = 0;
  for (int y = int(lo.y); y < int(hi.y); ++y)
    for (int x = int(lo.x); x < int(hi.x); ++x) {
      const glm::vec3 c = Pixel(px, size, {x, y});
      white += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
      dark += c.r < 0.2f && c.g < 0.2f;
    }
  const int total = int(hi.x - lo.x) * int(hi.y - lo.y);
  EXPECT_GT(white, total / 10) << "glyphs are drawn";
  EXPECT_GT(dark, total / 4) << "and the panel shows between them";
  // The overhead bar on the world canvas shows its red fill over the arena.
  int red = 0;
  for (int y = 480; y < 640; ++y)
    for (int x = 900; x < 1280; ++x) {
      const glm::vec3 c = Pixel(px, size, {x, y});
      red += c.r > 0.8f && c.g < 0.35f && c.b < 0.35f;
    }
  EXPECT_GT(red, 1000) << "the world canvas's health bar";

  engine.RemoveService(&ui);
  engine.RemoveService(render);
  Scene::DestroyEverything();
  RenderSettings::Reset();
}

// A scroll view drawn for real: its content shows only inside the view, and scrolling
// brings the lower part of the content into it.
TEST(ShowcasePixelTest, ScrollViewClipsItsContentToTheView) {
  RenderService* render = Offscreen();
  ASSERT_NE(render, nullptr);
  Engine engine;
  UiService ui(true);
  render->SetKeepFramePixels(true);
  engine.AddService(render);
  engine.AddService(&ui);
  Node* canvas = Node::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto rect = [](Node* parent, const char* name, glm::vec2 at, glm::vec2 size, glm::vec4 color) {
    Node* n = Node::Create(name, parent);
    auto* r = n->AddComponent<RectTransform>();
    r->SetAnchors({0, 0}, {0, 0});
    r->SetPivot({0, 0});
    r->SetAnchoredPosition(at);
    r->SetSizeDelta(size);
    n->AddComponent<Image>()->SetColor(color);
    return n;
  };
  // 1920x1080 units on a 1280x720 window: the view covers pixels 200..600 x 100..400.
  Node* view = rect(canvas, "View", {300, 150}, {600, 450}, {0.2f, 0.2f, 0.2f, 1});
  view->AddComponent<RectMask>();
  auto* scroll = view->AddComponent<ScrollRect>();
  Node* content = rect(view, "Content", {0, 0}, {1200, 1800}, {0, 1, 0, 1});  // green, wider and taller
  rect(content, "Lower", {0, 900}, {1200, 900}, {0, 0, 1, 1});                // its lower half blue
  scroll->SetContent(content->GetComponent<RectTransform>());
  const auto frame = [&] {
    for (int i = 0; i < 2; ++i) engine.RunFrame(1.0f / 60.0f);
    return render->KeptPixels();
  };
  const glm::ivec2 size{1280, 720};
  std::vector<uint8_t> px = frame();
  ASSERT_EQ(px.size(), 1280u * 720u * 4u);
  const auto isGreen = [](glm::vec3 c) { return c.g > 0.9f && c.r < 0.1f && c.b < 0.1f; };
  const auto isBlue = [](glm::vec3 c) { return c.b > 0.9f && c.r < 0.1f && c.g < 0.1f; };
  EXPECT_TRUE(isGreen(Pixel(px, size, {400, 250})));
  EXPECT_TRUE(isGreen(Pixel(px, size, {598, 398})));   // the view's last pixel
  EXPECT_FALSE(isGreen(Pixel(px, size, {602, 250})));  // just right of the view
  EXPECT_FALSE(isGreen(Pixel(px, size, {400, 402})));  // just below it
  EXPECT_FALSE(isGreen(Pixel(px, size, {800, 600})));  // where the content would reach unclipped
  scroll->SetScrollOffset({0, 900});
  px = frame();
  EXPECT_TRUE(isBlue(Pixel(px, size, {400, 250})));
  EXPECT_FALSE(isBlue(Pixel(px, size, {400, 410})));
  engine.RemoveService(&ui);
  engine.RemoveService(render);
  Scene::DestroyEverything();
}

}  // namespace
}  // namespace arena::test
