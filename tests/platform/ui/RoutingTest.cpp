// Pointer routing: which element a touch reaches, blocking groups, hidden and disabled
// elements, several fingers at once.
#include "UiTestScene.h"

namespace arena::test {
namespace {

TEST_F(UiTest, HitTesting_TopmostLiveTouchReceiverWins) {
  Node* low = MakeCanvas("Low", 0);
  Node* high = MakeCanvas("High", 5);
  MakeImage(low, "Background", 0, 0, 1920, 1080);
  Image* panel = MakeImage(low, "Panel", 100, 100, 400, 400);
  MakeImage(panel->GetNode(), "InPanel", 50, 50, 100, 100);        // child over its parent
  MakeImage(low, "LaterSibling", 300, 300, 400, 400);              // over the panel where they overlap
  Image* overlay = MakeImage(high, "Overlay", 1500, 0, 420, 200);  // a later canvas over all of Low
  MakeImage(low, "UnderOverlay", 1500, 0, 420, 200);
  Image* label = MakeImage(low, "NoTouches", 900, 900, 100, 100);
  label->SetRaycastTarget(false);

  struct Case {
    glm::vec2 at;
    const char* hit;
  };
  const Case cases[] = {
      {{10, 10}, "Background"},     {{120, 120}, "Panel"},    {{170, 170}, "InPanel"},
      {{350, 350}, "LaterSibling"}, {{1600, 100}, "Overlay"}, {{950, 950}, "Background"},
  };
  for (const Case& c : cases) EXPECT_EQ(HitName(ui, c.at), c.hit) << c.at.x << "," << c.at.y;

  // Sort order decides between canvases, not creation order.
  high->GetComponent<Canvas>()->SetSortOrder(-1);
  EXPECT_EQ(HitName(ui, {1600, 100}), "UnderOverlay");
  // A disabled graphic or one switched off for touches is not hit.
  overlay->SetEnabled(false);
  high->GetComponent<Canvas>()->SetSortOrder(5);
  EXPECT_EQ(HitName(ui, {1600, 100}), "UnderOverlay");
}

TEST_F(UiTest, HiddenParent_HidesAndDisablesItsWholeSubtree) {
  Node* canvas = MakeCanvas();
  int behind = 0, inside = 0;
  MakeButton(canvas, "Behind", 0, 0, 600, 600, &behind);
  Node* panel = MakeRect(canvas, "Panel", 0, 0, 600, 600);
  MakeButton(panel, "Inside", 100, 100, 200, 200, &inside);
  Tap({150, 150});
  EXPECT_EQ(inside, 1);
  panel->SetActive(false);
  Tap({150, 150});
  EXPECT_EQ(inside, 1) << "a button under a hidden parent fires nothing";
  EXPECT_EQ(behind, 1) << "and the touch reaches what is behind it";
  EXPECT_EQ(HitName(ui, {150, 150}), "Behind");
  // A button hidden between press and release gets its release but no click.
  panel->SetActive(true);
  Down({150, 150});
  panel->SetActive(false);
  Up({150, 150});
  EXPECT_EQ(inside, 1);
}

TEST_F(UiTest, NonInteractableButton_FiresNothingAndLetsTouchesThrough) {
  Node* canvas = MakeCanvas();
  int behind = 0, front = 0;
  MakeButton(canvas, "Behind", 0, 0, 600, 600, &behind);
  Button* button = MakeButton(canvas, "Front", 100, 100, 200, 200, &front);
  button->SetInteractable(false);
  Tap({150, 150});
  EXPECT_EQ(front, 0);
  EXPECT_EQ(behind, 1);
  EXPECT_FALSE(button->Click()) << "not even a direct click runs its listeners";
  EXPECT_EQ(front, 0);
  // Turned back on, it takes the touch and the one behind gets nothing.
  button->SetInteractable(true);
  Tap({150, 150});
  EXPECT_EQ(front, 1);
  EXPECT_EQ(behind, 1);
  // Disabled while held: the release fires nothing.
  Down({150, 150});
  button->SetInteractable(false);
  Up({150, 150});
  EXPECT_EQ(front, 1);
  EXPECT_FALSE(button->IsPressed());
}

TEST_F(UiTest, CanvasGroups_BlockTouchesAndInteractionForTheirSubtree) {
  Node* canvas = MakeCanvas();
  int behind = 0, inside = 0;
  MakeButton(canvas, "Behind", 0, 0, 600, 600, &behind);
  Node* panel = MakeRect(canvas, "Panel", 0, 0, 600, 600);
  auto* group = panel->AddComponent<CanvasGroup>();
  Node* inner = MakeRect(panel, "Inner", 0, 0, 600, 600);
  MakeButton(inner, "Inside", 100, 100, 200, 200, &inside);

  struct Case {
    bool blocks, interactable, enabled;
    int insideAfter, behindAfter;
  };
  const Case cases[] = {
      {true, true, true, 1, 0},     // normal: the button takes it
      {false, true, true, 1, 1},    // not blocking: the touch passes through the whole group
      {true, false, true, 1, 2},    // not interactable: the button fires nothing, the touch passes
      {false, false, false, 2, 2},  // a disabled group has no effect
  };
  for (const Case& c : cases) {
    group->SetBlocksRaycasts(c.blocks);
    group->SetInteractable(c.interactable);
    group->SetEnabled(c.enabled);
    Tap({150, 150});
    EXPECT_EQ(inside, c.insideAfter) << c.blocks << c.interactable << c.enabled;
    EXPECT_EQ(behind, c.behindAfter) << c.blocks << c.interactable << c.enabled;
  }
  // Nested groups: one that forbids wins; ignoreParentGroups starts afresh.
  group->SetEnabled(true);
  group->SetInteractable(false);
  group->SetAlpha(0.5f);
  auto* innerGroup = inner->AddComponent<CanvasGroup>();
  innerGroup->SetAlpha(0.5f);
  EXPECT_FALSE(CanvasGroup::InteractableAt(inner));
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(inner), 0.25f);
  innerGroup->SetIgnoreParentGroups(true);
  EXPECT_TRUE(CanvasGroup::InteractableAt(inner));
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(inner), 0.5f);
}

TEST_F(UiTest, Click_NeedsTheReleaseOverThePressedButton) {
  Node* canvas = MakeCanvas();
  int a = 0, b = 0;
  MakeButton(canvas, "A", 0, 0, 200, 200, &a);
  MakeButton(canvas, "B", 300, 0, 200, 200, &b);
  Down({100, 100});
  Move({400, 100});
  Up({400, 100});
  EXPECT_EQ(a + b, 0) << "released over another button: no click anywhere";
  Down({100, 100});
  Move({400, 100});
  Move({100, 100});
  Up({100, 100});
  EXPECT_EQ(a, 1) << "slid off and back: it still counts";
}

TEST_F(UiTest, PressAndRelease_ReachAnyElementAndFingersAreIndependent) {
  Node* canvas = MakeCanvas();
  std::vector<std::string> log;
  auto* run = MakeImage(canvas, "Run", 0, 600, 300, 300)->GetNode()->AddComponent<PointerEvents>();
  run->onPointerDown.AddListener(
      [&](const PointerEventData& e) { log.push_back("run down " + std::to_string(e.pointerId)); });
  run->onPointerUp.AddListener(
      [&](const PointerEventData& e) { log.push_back("run up " + std::to_string(e.pointerId)); });
  int attacks = 0;
  MakeButton(canvas, "Attack", 1500, 600, 300, 300, &attacks);
  Down({100, 700}, 1);  // thumb holds run
  Tap({1600, 700}, 2);  // other thumb attacks twice
  Tap({1600, 700}, 2);
  EXPECT_TRUE(run->IsPressed());
  Move({2000, 2000}, 1);  // the finger slides off: the release still comes to what it pressed
  Up({2000, 2000}, 1);
  EXPECT_FALSE(run->IsPressed());
  EXPECT_EQ(attacks, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"run down 1", "run up 1"}));
}

TEST_F(UiTest, InputEvents_ReachTheInterfaceThroughTheFrame) {
  Node* canvas = MakeCanvas();
  int clicks = 0;
  MakeButton(canvas, "Play", 800, 400, 320, 120, &clicks);
  Input::InjectPointer({0, PointerEvent::Down, {960, 460}});
  Input::InjectPointer({0, PointerEvent::Up, {960, 460}});
  Frames(2);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace arena::test
