// Scroll views: masks clip drawing and touches, drags move the content, flings coast and
// stop, list rows come from a template.
#include "UiTestScene.h"

#include "platform/ui/ListRows.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"

namespace arena::test {
namespace {

struct ScrollTest : UiTest {
  Node* canvas = nullptr;
  Node* view = nullptr;
  ScrollRect* scroll = nullptr;
  Node* content = nullptr;
  int clicks = 0;

  // A 400x300 view at (100, 100) over a 400x1200 content with a button 500 units down.
  void Build() {
    canvas = MakeCanvas();
    view = MakeImage(canvas, "View", 100, 100, 400, 300)->GetNode();
    view->AddComponent<RectMask>();
    scroll = view->AddComponent<ScrollRect>();
    content = MakeRect(view, "Content", 0, 0, 400, 1200);
    content->AddComponent<Image>();
    MakeButton(content, "Deep", 0, 500, 400, 100, &clicks);
    scroll->SetContent(content->GetComponent<RectTransform>());
  }
  // A rect of interface units as the mask turns it into window pixels.
  static glm::ivec4 Pixels(float x, float y, float w, float h, float s) {
    const int x0 = int(std::floor(x * s)), y0 = int(std::floor(y * s));
    return {x0, y0, int(std::ceil((x + w) * s)) - x0, int(std::ceil((y + h) * s)) - y0};
  }
  std::vector<const UiGeometry::Batch*> Clipped(const UiGeometry& g) {
    std::vector<const UiGeometry::Batch*> out;
    for (const auto& b : g.Batches())
      if (b.scissor) out.push_back(&b);
    return out;
  }
};

TEST_F(ScrollTest, Mask_ClipsChildrenToItsRectInWindowPixels) {
  Build();
  Node* inner = MakeImage(content, "InnerView", 50, 100, 1000, 50)->GetNode();
  inner->AddComponent<RectMask>();
  MakeImage(inner, "Wide", 0, 0, 1000, 50);
  for (const glm::ivec2 window : {glm::ivec2(1920, 1080), glm::ivec2(1280, 720)}) {
    Screen::SetSize(window.x, window.y);
    UiGeometry g;
    ui.BuildGeometry(g, window, glm::mat4(1.0f));
    const float s = window.x / 1920.0f;
    ASSERT_FALSE(g.Batches().empty());
    EXPECT_FALSE(g.Batches()[0].scissor);  // the view's own background is not clipped
    std::vector<glm::ivec4> rects;
    for (const auto* b : Clipped(g)) rects.push_back(b->scissorRect);
    const glm::ivec4 outer = Pixels(100, 100, 400, 300, s);
    // The nested mask is cut to the outer one: x from 150 to the view's right edge at 500.
    const glm::ivec4 nested = Pixels(150, 200, 350, 50, s);
    EXPECT_NE(std::find(rects.begin(), rects.end(), outer), rects.end()) << window.x;
    EXPECT_NE(std::find(rects.begin(), rects.end(), nested), rects.end()) << window.x;
    for (const glm::ivec4& r : rects) {
      EXPECT_GE(r.x, outer.x);
      EXPECT_LE(r.x + r.z, outer.x + outer.z);
    }
  }
  Screen::SetSize(1920, 1080);
  // Scrolled out of view entirely, the nested mask's children are not drawn at all.
  scroll->SetScrollOffset({0, 300});
  UiGeometry g;
  ui.BuildGeometry(g, {1920, 1080}, glm::mat4(1.0f));
  for (const auto* b : Clipped(g)) EXPECT_GT(b->scissorRect.w, 0);
}

TEST_F(ScrollTest, Mask_TouchesOnlyInsideTheView) {
  Build();
  EXPECT_EQ(HitName(ui, {200, 650}), "");  // the button lies below the view
  Tap({200, 650});
  EXPECT_EQ(clicks, 0);
  scroll->SetScrollOffset({0, 400});  // now at 100..200 of the view
  EXPECT_EQ(HitName(ui, {200, 250}), "Deep");
  Tap({200, 250});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, Drag_MovesTheContentWithTheFingerWithinItsRange) {
  Build();
  scroll->inertia = false;
  EXPECT_EQ(scroll->MaxOffset(), glm::vec2(0, 900));
  Down({200, 350});
  Move({200, 300});
  Move({200, 150});
  EXPECT_EQ(scroll->ScrollOffset(), glm::vec2(0, 200));
  EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->Rect().y, 100 - 200);
  Move({150, 2000});  // down past the top: stops at 0, and a vertical view never moves sideways
  EXPECT_EQ(scroll->ScrollOffset(), glm::vec2(0, 0));
  Move({200, -5000});
  EXPECT_EQ(scroll->ScrollOffset(), glm::vec2(0, 900));
  Up({200, -5000});
  Frames(5);
  EXPECT_EQ(scroll->ScrollOffset(), glm::vec2(0, 900));

  // A drag that starts on a button scrolls and does not click it; at 1280x720 a pixel
  // is 1.5 units.
  scroll->SetScrollOffset({0, 400});
  Screen::SetSize(1280, 720);
  Down({150, 150});
  Move({150, 130});
  Move({150, 100});
  Up({150, 100});
  EXPECT_EQ(clicks, 0);
  EXPECT_FLOAT_EQ(scroll->ScrollOffset().y, 400 + 50 * 1.5f);
}

TEST_F(ScrollTest, Fling_CoastsSlowsAndStopsAtTheEdgeOrAPress) {
  Build();
  // A quick upward swipe over four frames, then release.
  Down({200, 380});
  for (int i = 1; i <= 4; ++i) {
    Move({200, 380.0f - i * 20.0f});
    Frames(1);
  }
  Up({200, 300});
  const float released = scroll->ScrollOffset().y;
  EXPECT_FLOAT_EQ(released, 80);
  EXPECT_GT(scroll->Velocity().y, 300);
  Frames(10);
  const float coasting = scroll->ScrollOffset().y;
  EXPECT_GT(coasting, released);
  const float slower = scroll->Velocity().y;
  EXPECT_LT(slower, 1200);
  EXPECT_GT(slower, 0);
  Frames(600);
  EXPECT_EQ(scroll->Velocity(), glm::vec2(0, 0));
  const float rest = scroll->ScrollOffset().y;
  EXPECT_GT(rest, coasting);
  EXPECT_LE(rest, 900);
  Frames(30);
  EXPECT_EQ(scroll->ScrollOffset().y, rest);

  // A hard fling stops exactly at the end.
  scroll->SetScrollOffset({0, 700});
  Down({200, 390});
  for (int i = 1; i <= 4; ++i) {
    Move({200, 390.0f - i * 60.0f});
    Frames(1);
  }
  Up({200, 150});
  Frames(120);
  EXPECT_EQ(scroll->ScrollOffset().y, 900);
  EXPECT_EQ(scroll->Velocity(), glm::vec2(0, 0));

  // A press on the view stops a fling where it is.
  scroll->SetScrollOffset({0, 0});
  Down({200, 380});
  for (int i = 1; i <= 4; ++i) {
    Move({200, 380.0f - i * 20.0f});
    Frames(1);
  }
  Up({200, 300});
  Frames(3);
  Down({450, 110});  // on the view's content, not the button
  const float held = scroll->ScrollOffset().y;
  Frames(10);
  EXPECT_EQ(scroll->ScrollOffset().y, held);
  Up({450, 110});
}

TEST_F(ScrollTest, Wheel_ScrollsTheViewUnderTheMouse) {
  Build();
  Input::InjectWheel({{200, 200}, {0, -2}});  // two notches towards the user: down the list
  Frames(1);
  EXPECT_EQ(scroll->ScrollOffset(), glm::vec2(0, 240));
  Input::InjectWheel({{200, 200}, {0, 5}});
  Frames(1);
  EXPECT_EQ(scroll->ScrollOffset(), glm::vec2(0, 0));
  Input::InjectWheel({{800, 200}, {0, -2}});  // beside the view: nothing moves
  Frames(1);
  EXPECT_EQ(scroll->ScrollOffset(), glm::vec2(0, 0));
  scroll->horizontal = true;
  scroll->vertical = false;
  content->GetComponent<RectTransform>()->SetSizeDelta({1000, 300});
  Input::InjectWheel({{200, 200}, {0, -1}});  // a sideways view takes the wheel sideways
  Frames(1);
  EXPECT_EQ(scroll->ScrollOffset(), glm::vec2(120, 0));
}

TEST_F(ScrollTest, ListRows_CopyTheTemplateAndSizeTheContent) {
  Scene::RegisterTemplate("TestRow", [] {
    Node* row = Node::Create("TestRow");
    row->AddComponent<RectTransform>()->SetSizeDelta({380, 100});
    row->AddComponent<Image>();
    return row;
  });
  Build();
  Node* list = MakeRect(view, "List", 0, 0, 400, 0);
  ListRows rows;
  rows.spacing = 10;
  rows.padding = 5;
  const std::vector<Node*> built = rows.Build(list, "TestRow", 5);
  ASSERT_EQ(built.size(), 5u);
  EXPECT_EQ(built[3]->Name(), "Row3");
  EXPECT_EQ(list->GetChild(3), built[3]);
  EXPECT_FLOAT_EQ(NodeRect(built[0]).y - NodeRect(list).y, 5);
  EXPECT_FLOAT_EQ(NodeRect(built[3]).y - NodeRect(list).y, 5 + 3 * 110);
  EXPECT_FLOAT_EQ(list->GetComponent<RectTransform>()->Height(), 5 + 5 * 100 + 4 * 10 + 5);
  scroll->SetContent(list->GetComponent<RectTransform>());
  EXPECT_FLOAT_EQ(scroll->MaxOffset().y, 550 - 300);
  built[4]->SetActive(false);
  rows.Layout(list);
  EXPECT_FLOAT_EQ(list->GetComponent<RectTransform>()->Height(), 5 + 4 * 100 + 3 * 10 + 5);
  scroll->ScrollIntoView(built[3]);
  EXPECT_FLOAT_EQ(scroll->ScrollOffset().y, 5 + 3 * 110 + 100 - 300);
  EXPECT_TRUE(rows.Build(list, "NoSuchRow", 2).empty());
}

}  // namespace
}  // namespace arena::test
