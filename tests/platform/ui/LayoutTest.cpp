// Canvas scaling and rect layout: anchors, pivot, size, widths set on their own.
#include "UiTestScene.h"

namespace arena::test {
namespace {

// Checks how canvases scale to the window and how rects get their place from anchors, pivot,
// position and size. Most tests build a canvas, change the window or a rect's settings and read
// the result straight away, with no frame in between, so layout has to follow each change on
// demand. Sizes are in canvas units, which are window pixels divided by the scale factor, with
// 1920x1080 as the reference. Screen is shared state, so its size and insets must be set before
// they matter.
struct ScaleCase {
  int width, height;
  float match;
  float scale;
  glm::vec2 size;
};

TEST_F(UiTest, ScreenCanvas_ScalesTheReferenceSizeToAnyWindow) {
  const ScaleCase cases[] = {
      {1920, 1080, 0.5f, 1.0f, {1920, 1080}},
      {1280, 720, 0.5f, 2.0f / 3.0f, {1920, 1080}},
      {3840, 2160, 0.0f, 2.0f, {1920, 1080}},
      {2400, 1080, 1.0f, 1.0f, {2400, 1080}},        // a wide phone, fitted to the height
      {2400, 1080, 0.0f, 1.25f, {1920, 864}},        // the same, fitted to the width
      {1080, 1920, 0.0f, 0.5625f, {1920, 3413.3f}},  // portrait, fitted to the width
  };
  Canvas* canvas = MakeCanvas()->GetComponent<Canvas>();
  for (const ScaleCase& c : cases) {
    Screen::SetSize(c.width, c.height);
    // Setting a match also ends the default expanding mode: 2400x1080 at match 0 gives 2400 / 1920
    // = 1.25, where expanding would give 1. The canvas is then 1080 / 1.25 = 864 units high.
    canvas->SetMatchWidthOrHeight(c.match);
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas->Size().x, c.size.x, 0.2f);
    EXPECT_NEAR(canvas->Size().y, c.size.y, 0.2f);
    // A point of the window maps to the canvas and back.
    const glm::vec2 p = canvas->ScreenToCanvas({100, 50});
    EXPECT_NEAR(canvas->CanvasToScreen(p).x, 100, 1e-3f);
  }
  // Between the two, the scale blends on a log scale: 2400x1080 at 0.5.
  Screen::SetSize(2400, 1080);
  canvas->SetMatchWidthOrHeight(0.5f);
  // Halfway between the logs of 1.25 and 1 is the square root of 1.25, about 1.118. A plain
  // average would be 1.125, which the tolerance tells apart.
  EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(1.25f), 1e-4f);
}

TEST_F(UiTest, ScreenCanvas_ExpandsByDefaultSoTheReferenceAlwaysFits) {
  // The smaller of the two ratios wins. For 1440x1080 they are 0.75 and 1, so the scale is 0.75
  // and the height becomes 1080 / 0.75 = 1440 units. The match column is not used here.
  const ScaleCase cases[] = {
      {1280, 720, 0, 2.0f / 3.0f, {1920, 1080}},
      {2400, 1080, 0, 1.0f, {2400, 1080}},  // 20:9: the spare room at the sides
      {1440, 1080, 0, 0.75f, {1920, 1440}},  // 4:3: the spare room above and below
  };
  Canvas* canvas = MakeCanvas()->GetComponent<Canvas>();
  ASSERT_TRUE(canvas->Expands());
  for (const ScaleCase& c : cases) {
    Screen::SetSize(c.width, c.height);
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas->Size().x, c.size.x, 0.2f);
    EXPECT_NEAR(canvas->Size().y, c.size.y, 0.2f);
  }
}

TEST_F(UiTest, SafeArea_ControlsStayInsideTheInsetsBackgroundsReachTheEdges) {
  Screen::SetSize(2400, 1080);
  // The order is left, top, right, bottom. The scale is 1 at this size, so the pixels are canvas
  // units too.
  Screen::SetSafeInsets({120, 0, 60, 30});
  Node* canvas = MakeCanvas();
  auto* corner = MakeRect(canvas, "Corner", 0, 0, 100, 100)->GetComponent<RectTransform>();
  auto* background = Node::Create("Background", canvas)->AddComponent<RectTransform>();
  background->Stretch();
  background->SetFullBleed(true);
  auto* area = Node::Create("Area", background->GetNode())->AddComponent<RectTransform>();
  area->Stretch();
  // Its parent reaches the window's edges, so this rect has to apply the insets itself: 2400 - 120
  // - 60 = 2220 wide and 1080 - 30 = 1050 high.
  area->SetKeepsInSafeArea(true);
  EXPECT_EQ(corner->Rect(), (UiRect{120, 0, 100, 100}));
  EXPECT_EQ(background->Rect(), (UiRect{0, 0, 2400, 1080}));
  EXPECT_EQ(area->Rect(), (UiRect{120, 0, 2220, 1050}));
  // Insets beyond a third of a side are taken as a third.
  Screen::SetSafeInsets({2000, 0, 0, 0});
  // 2400 / 3 = 800, although 2000 was asked for.
  EXPECT_EQ(corner->Rect().x, 800.0f);
  // The insets are static and would otherwise shift the layout of later tests.
  Screen::SetSafeInsets({});
}

TEST_F(UiTest, Screen_APortraitWindowLetterboxesALandscapeView) {
  // A window narrower than 4:3 gets a 4:3 view across its full width, centred vertically. For
  // 720x1280 that is 720 * 3 / 4 = 540 high, with (1280 - 540) / 2 = 370 above it.
  const struct {
    int w, h;
    Screen::View view;
  } cases[] = {
      {1280, 720, {0, 0, 1280, 720}},
      {1440, 1080, {0, 0, 1440, 1080}},  // 4:3 still fills the window
      {720, 1280, {0, 370, 720, 540}},
      {1000, 1000, {0, 125, 1000, 750}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    Screen::SetDrawableSize(c.w, c.h);
    EXPECT_EQ(Screen::FitView(c.w, c.h), c.view);
    EXPECT_EQ(Screen::ViewY(), c.view.y);
    // Height is that of the view, while DrawableHeight below stays that of the whole window.
    EXPECT_EQ(Screen::Height(), c.view.height);
    EXPECT_EQ(Screen::DrawableHeight(), c.h);
  }
}

struct RectCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  UiRect expected;  // in a parent at (100, 200) of 400 x 300
};

TEST_F(UiTest, RectTransform_PlacesTheRectFromAnchorsPivotPositionAndSize) {
  // The size is the span between the anchors plus sizeDelta, and the pivot sits at the anchor
  // point plus the position. Bottom right: the anchor is (500, 500), less 10 is 490, and with the
  // pivot at the far corner the rect starts at 490 - 100 = 390 and 490 - 50 = 440. With margins:
  // 400 - 40 = 360 wide.
  const RectCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 325, 100, 50}},
      {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {110, 220, 100, 50}},
      {"bottom-right, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {390, 440, 100, 50}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {120, 210, 360, 280}},
      {"stretched across, fixed height at the top", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 60}, {100, 205, 400, 60}},
      {"left pivot bar", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {240, 14}, {120, 343, 240, 14}},
  };
  Node* canvas = MakeCanvas();
  Node* parent = MakeRect(canvas, "Parent", 100, 200, 400, 300);
  auto* rt = Node::Create("Child", parent)->AddComponent<RectTransform>();
  // One rect serves all the cases; each sets all five values, so nothing carries over from the
  // last.
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetAnchoredPosition(c.position);
    rt->SetSizeDelta(c.sizeDelta);
    const UiRect r = rt->Rect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
    EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
  }
}

TEST_F(UiTest, RectTransform_FollowsItsParentAndSkipsPlainNodes) {
  Node* canvas = MakeCanvas();
  Node* parent = MakeRect(canvas, "Parent", 0, 0, 400, 300);
  Node* group = Node::Create("PlainGroup", parent);  // no rect: transparent to layout
  auto* child = Node::Create("Child", group)->AddComponent<RectTransform>();
  child->Stretch(10, 10, 10, 10);
  EXPECT_EQ(child->Rect(), (UiRect{10, 10, 380, 280}));
  // The margins stay and the size follows: 200 - 20 = 180 and 100 - 20 = 80.
  parent->GetComponent<RectTransform>()->SetSizeDelta({200, 100});
  EXPECT_EQ(child->Rect(), (UiRect{10, 10, 180, 80}));
  // A stretched child of the canvas follows the window.
  auto* full = Node::Create("Full", canvas)->AddComponent<RectTransform>();
  full->Stretch();
  Screen::SetSize(2400, 1080);
  // Fitted to the height, the scale is 1080 / 1080 = 1, so the canvas measures the same as the
  // window.
  canvas->GetComponent<Canvas>()->SetMatchWidthOrHeight(1.0f);
  EXPECT_EQ(full->Rect(), (UiRect{0, 0, 2400, 1080}));
}

TEST_F(UiTest, Bars_SetWidthAndHeightSeparatelyWhateverTheAnchors) {
  Node* canvas = MakeCanvas();
  Node* bar = MakeRect(canvas, "AllBar", 100, 100, 800, 60);
  // A health fill anchored at the bar's left edge, as the overhead bars are built.
  auto* fill = Node::Create("Fill", bar)->AddComponent<RectTransform>();
  fill->Place({0, 0.5f}, {0, 0}, {731.4f, 45});
  // Covers full, partial and empty, and a value above the maximum, which the clamp holds at full
  // width. 37.5 gives 731.4 * 0.375 = 274.275.
  for (float hp : {100.0f, 37.5f, 0.0f, 140.0f}) {
    const float width = 731.4f * std::clamp(hp / 100.0f, 0.0f, 1.0f);
    fill->SetWidth(width);
    fill->SetHeight(45);
    EXPECT_NEAR(fill->Width(), width, 1e-3f);
    EXPECT_NEAR(fill->Rect().x, 100.0f, 1e-3f) << "the bar shrinks towards its left edge";
    EXPECT_NEAR(fill->Height(), 45.0f, 1e-3f);
  }
  // On a stretched rect, SetWidth still gives the rect itself that width.
  auto* stretched = Node::Create("Stretched", bar)->AddComponent<RectTransform>();
  stretched->Stretch(0, 0, 0, 0);
  // The anchors already span the bar's 800 units, so the size delta has to become 240 - 800 =
  // -560. The height must stay at the bar's 60.
  stretched->SetWidth(240);
  EXPECT_NEAR(stretched->Width(), 240.0f, 1e-3f);
  EXPECT_NEAR(stretched->Height(), 60.0f, 1e-3f);
}

TEST_F(UiTest, ScreenPosition_MovesThePivotToAWindowPoint) {
  Screen::SetSize(1280, 720);  // scale 2/3
  Node* canvas = MakeCanvas();
  auto* rt = MakeRect(canvas, "Control", 300, 300, 120, 120)->GetComponent<RectTransform>();
  // With the pivot in the middle, the rect's centre is the very point that SetScreenPosition
  // moves.
  rt->SetPivot({0.5f, 0.5f});
  rt->SetScreenPosition({640, 360});
  EXPECT_NEAR(rt->ScreenPosition().x, 640, 1e-3f);
  EXPECT_NEAR(rt->ScreenPosition().y, 360, 1e-3f);
  EXPECT_NEAR(rt->Rect().Center().x, 960, 1e-3f);  // the middle of the 1920-unit canvas
  // 120 units * 2/3 = 80 pixels.
  EXPECT_NEAR(rt->ScreenRect().width, 80, 1e-3f);
}

TEST_F(UiTest, WorldCanvas_MapsItsUnitsOntoABoardCentredOnTheNode) {
  Node* n = Node::Create("Overhead");
  n->SetPosition({5, 2, 0});
  auto* canvas = n->AddComponent<Canvas>();
  canvas->SetWorldSpace({800, 200}, 0.0025f);  // 2 m x 0.5 m
  // The canvas does not face the camera yet, so an identity view will do.
  const glm::mat4 m = canvas->CanvasToWorld(glm::mat4(1.0f));
  const glm::vec3 topLeft = m * glm::vec4(0, 0, 0, 1);
  const glm::vec3 centre = m * glm::vec4(400, 100, 0, 1);
  const glm::vec3 bottomRight = m * glm::vec4(800, 200, 0, 1);
  EXPECT_NEAR(glm::distance(centre, glm::vec3(5, 2, 0)), 0, 1e-4f);
  // The board is 800 * 0.0025 = 2 wide and 0.5 high around (5, 2), so its left edge is at 5 - 1 =
  // 4 and its top at 2 + 0.25 = 2.25.
  EXPECT_NEAR(topLeft.x, 4.0f, 1e-4f);
  EXPECT_NEAR(topLeft.y, 2.25f, 1e-4f) << "interface +y points down the board";
  EXPECT_NEAR(bottomRight.x, 6.0f, 1e-4f);
  // Facing the camera: the board's +x follows the camera's right.
  canvas->SetFacesCamera(true);
  const glm::mat4 turned = glm::mat4_cast(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  const glm::mat4 view = glm::inverse(turned);  // a camera turned to look along +X
  // Canvas point (800, 100) is the middle of the right edge. Taking away the node's position
  // leaves the board's own +x direction.
  const glm::vec3 right = glm::vec3(canvas->CanvasToWorld(view) * glm::vec4(800, 100, 0, 1)) - glm::vec3(5, 2, 0);
  // With w at 0 the vector is only turned, never moved.
  const glm::vec3 cameraRight = glm::vec3(turned * glm::vec4(1, 0, 0, 0));
  EXPECT_NEAR(glm::dot(glm::normalize(right), cameraRight), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace arena::test
