// Buttons' listeners, sliders, text fields and drags.
#include "UiTestScene.h"

#include "platform/ui/Utf8.h"

namespace arena::test {
namespace {

TEST_F(UiTest, Button_ReboundTwiceRunsOnlyTheLastListener) {
  Node* canvas = MakeCanvas();
  Button* button = MakeButton(canvas, "Mode", 0, 0, 200, 100);
  std::vector<int> calls;
  for (int binding = 1; binding <= 3; ++binding) {
    button->onClick.RemoveAllListeners();
    // The binding number is captured by value, so each listener reports the round that added it;
    // the list is captured by reference and must outlive the taps.
    button->onClick.AddListener([&calls, binding] { calls.push_back(binding); });
  }
  Tap({100, 50});
  EXPECT_EQ(calls, std::vector<int>{3});
  // ReplaceListeners does the same in one call; RemoveListener drops one by its id.
  button->onClick.ReplaceListeners([&calls] { calls.push_back(4); });
  // With 4 and 5 both attached the second tap appends 4, 5 in the order they were added. Removing
  // by id succeeds once, a repeat returns false, and the third tap appends just 4.
  const auto extra = button->onClick.AddListener([&calls] { calls.push_back(5); });
  Tap({100, 50});
  EXPECT_TRUE(button->onClick.RemoveListener(extra));
  EXPECT_FALSE(button->onClick.RemoveListener(extra));
  Tap({100, 50});
  EXPECT_EQ(calls, (std::vector<int>{3, 4, 5, 4}));
}

// The first listener clears the list it is being called from and adds a new one. The click in
// progress must then skip the second listener, which is already removed, and must not run the new
// one either, so tap one gives "first" and tap two gives "second".
TEST_F(UiTest, Button_ListenerThatRebindsDuringTheClickTakesEffectNextClick) {
  Node* canvas = MakeCanvas();
  Button* button = MakeButton(canvas, "Next", 0, 0, 200, 100);
  std::vector<std::string> calls;
  button->onClick.AddListener([&] {
    calls.push_back("first");
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { calls.push_back("second"); });
  });
  button->onClick.AddListener([&] { calls.push_back("removed before it ran"); });
  Tap({100, 50});
  Tap({100, 50});
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(UiTest, Button_ShowsPressedAndDisabledLooks) {
  Node* canvas = MakeCanvas();
  Button* button = MakeButton(canvas, "Buy", 0, 0, 200, 100);
  Graphic* g = button->TargetGraphic();
  ASSERT_NE(g, nullptr);
  // RefreshLook applies the tint for the current state and returns an opacity-like factor, 1 when
  // enabled. The test calls it by hand after each change because it runs no frames.
  EXPECT_FLOAT_EQ(button->RefreshLook(), 1.0f);
  EXPECT_EQ(g->Tint(), button->NormalColor());
  Down({50, 50});
  button->RefreshLook();
  EXPECT_EQ(g->Tint(), button->PressedColor());
  Up({50, 50});
  button->SetInteractable(false);
  EXPECT_LT(button->RefreshLook(), 1.0f) << "a disabled button is drawn faded";
  EXPECT_EQ(g->Tint(), button->DisabledColor());
}

// The track spans x 100 to 1100 and y 100 to 140. At 1920x1080 a window pixel equals an interface
// unit, so a pointer at x stands for the value (x - 100) / 1000. Pass fillOut to get the fill rect
// for width checks; null skips it.
Slider* MakeSlider(Node* canvas, RectTransform** fillOut = nullptr) {
  Node* n = UiTest::MakeRect(canvas, "Volume", 100, 100, 1000, 40);
  n->AddComponent<Image>();
  auto* slider = n->AddComponent<Slider>();
  Node* fillArea = Node::Create("FillArea", n);
  fillArea->AddComponent<RectTransform>()->Stretch();
  auto* fill = Node::Create("Fill", fillArea)->AddComponent<RectTransform>();
  fill->SetSizeDelta({0, 0});
  // The fill lies over the track, so it is taken out of raycasts to leave the pointer to the
  // slider's own image.
  fill->GetNode()->AddComponent<Image>()->SetRaycastTarget(false);
  auto* handle = Node::Create("Handle", fillArea)->AddComponent<RectTransform>();
  handle->SetSizeDelta({40, 0});
  slider->SetFillRect(fill);
  slider->SetHandleRect(handle);
  if (fillOut) *fillOut = fill;
  return slider;
}

TEST_F(UiTest, Slider_NotifiesEachChangeOfItsValue) {
  Node* canvas = MakeCanvas();
  RectTransform* fill = nullptr;
  Slider* slider = MakeSlider(canvas, &fill);
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  // (350 - 100) / 1000 = 0.25 and (850 - 100) / 1000 = 0.75, while x = 5000 would give 4.9 before
  // clamping.
  Down({350, 120});   // a quarter along the track
  Move({850, 120});   // three quarters
  Move({850, 125});   // same x: no change, no notification
  Move({5000, 120});  // beyond the end: clamped to 1
  Up({5000, 120});
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_NEAR(heard[0], 0.25f, 1e-4f);
  EXPECT_NEAR(heard[1], 0.75f, 1e-4f);
  EXPECT_FLOAT_EQ(heard[2], 1.0f);
  EXPECT_NEAR(fill->Width(), 1000.0f, 1e-3f) << "the fill follows the value";
  slider->SetValue(0.5f);
  EXPECT_NEAR(fill->Width(), 500.0f, 1e-3f);
  // Half of the 1000 wide track plus its left edge at 100 puts the handle's centre at 600.
  EXPECT_NEAR(slider->HandleRect()->Rect().Center().x, 600.0f, 1e-3f);
  // Setting 0.5 again is no change and stays silent, and 0.1 is stored without a call. The clamped
  // -3 then counts as a change from 0.1 to 0, so these three calls add a single 0.0 to the list.
  slider->SetValue(0.5f);
  slider->SetValueWithoutNotify(0.1f);
  slider->SetValue(-3.0f);
  EXPECT_EQ(heard, (std::vector<float>{heard[0], heard[1], 1.0f, 0.5f, 0.0f}));
  slider->SetInteractable(false);
  Down({850, 120});
  EXPECT_FLOAT_EQ(slider->Value(), 0.0f) << "a disabled slider ignores the pointer";
}

// The field covers x 100 to 700 and y 100 to 180, so a tap at (200, 140) lands in it and one at
// (1500, 900) misses it. Both listeners write into the fixture's lists, which lets a test tell a
// submit from a cancel and see the text passed along.
struct FieldTest : UiTest {
  InputField* field = nullptr;
  Label* text = nullptr;
  Label* placeholder = nullptr;
  std::vector<std::string> submitted, cancelled;
  void SetUp() override {
    // The base set-up must run first: it resets input and registers the service before any widget
    // is built.
    UiTest::SetUp();
    Node* canvas = MakeCanvas();
    Node* n = MakeRect(canvas, "Name", 100, 100, 600, 80);
    n->AddComponent<Image>();
    field = n->AddComponent<InputField>();
    Node* t = Node::Create("Text", n);
    t->AddComponent<RectTransform>()->Stretch(10, 0, 10, 0);
    text = t->AddComponent<Label>();
    Node* p = Node::Create("Placeholder", n);
    p->AddComponent<RectTransform>()->Stretch(10, 0, 10, 0);
    placeholder = p->AddComponent<Label>("Your name");
    field->SetTextLabel(text);
    field->SetPlaceholder(placeholder);
    field->onSubmit.AddListener([this](const std::string& s) { submitted.push_back(s); });
    field->onCancel.AddListener([this](const std::string& s) { cancelled.push_back(s); });
  }
};

// Injected text and keys wait in Input until a frame passes them on, hence the Frames calls before
// each check. The turtle takes four bytes in UTF-8, yet one backspace has to remove it whole,
// leaving the trailing space that is later submitted with the text.
TEST_F(FieldTest, TypingUtf8_BackspaceRemovesWholeCharactersAndReturnSubmits) {
  Tap({200, 140});
  ASSERT_TRUE(field->IsFocused());
  EXPECT_TRUE(Input::TextInputActive()) << "focus asks for text input (the on-screen keyboard)";
  Input::InjectText("Żółw ");
  Input::InjectText("🐢");
  Frames(1);
  EXPECT_EQ(field->Text(), "Żółw 🐢");
  EXPECT_EQ(text->Text(), "Żółw 🐢");
  EXPECT_FALSE(placeholder->GetNode()->ActiveSelf()) << "the placeholder hides once there is text";
  Input::InjectKeyDown("backspace");
  Frames(2);
  EXPECT_EQ(field->Text(), "Żółw ");
  Input::InjectKeyDown("return");
  Frames(2);
  EXPECT_EQ(submitted, std::vector<std::string>{"Żółw "});
  EXPECT_FALSE(field->IsFocused());
  EXPECT_FALSE(Input::TextInputActive());
  Input::InjectText("ignored");
  Frames(1);
  EXPECT_EQ(field->Text(), "Żółw ") << "no typing without focus";
}

TEST_F(FieldTest, EscapeCancels_RestoringTheTextFromBeforeTheEdit) {
  field->SetText("Ann");
  Tap({200, 140});
  // Text handed straight to the service takes effect at once, without a frame. It is appended
  // after the existing "Ann".
  ui.HandleText("abelle");
  EXPECT_EQ(field->Text(), "Annabelle");
  ui.HandleKey(UiService::EditKey::Escape);
  EXPECT_EQ(field->Text(), "Ann");
  // The cancel listener receives the restored text, not the abandoned "Annabelle".
  EXPECT_EQ(cancelled, std::vector<std::string>{"Ann"});
  EXPECT_TRUE(submitted.empty());
  EXPECT_FALSE(field->IsFocused());
  // A tap elsewhere ends the edit and keeps the text.
  Tap({200, 140});
  ui.HandleText("!");
  Tap({1500, 900});
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(field->Text(), "Ann!");
  // The counts are unchanged from the first edit, so losing focus to a tap elsewhere raises
  // neither submit nor cancel.
  EXPECT_TRUE(cancelled.size() == 1 && submitted.empty());
}

TEST_F(FieldTest, CharacterLimit_CountsUtf16UnitsAndNeverSplitsACharacter) {
  struct Case {
    int limit;
    std::string typed, kept;
  };
  // In the last row the newline, tab and \x01 are dropped without using up the limit: "line" is 4,
  // "break" makes 9 and "a" makes 10, where the text stops.
  const Case cases[] = {
      {12, "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL"},
      {5, "ééééééé", "ééééé"},  // two bytes each, one unit each
      {5, "ab🐢🐢", "ab🐢"},       // the second turtle would need units 6 and 7
      {0, "no limit at all", "no limit at all"},
      {10, "line\nbreak\tand\x01 controls", "linebreaka"},
  };
  // Each row starts from empty text and ends its edit with Return, so the next Focus begins a new
  // one. A limit of 0 means unlimited, and 1000 merely stands in as a bound for that row's length
  // check.
  for (const Case& c : cases) {
    field->SetText("");
    field->SetCharacterLimit(c.limit);
    field->Focus();
    ui.HandleText(c.typed);
    EXPECT_EQ(field->Text(), c.kept) << c.typed;
    EXPECT_LE(utf8::Utf16Length(field->Text()), c.limit ? static_cast<size_t>(c.limit) : 1000u);
    ui.HandleKey(UiService::EditKey::Return);
  }
}

TEST_F(FieldTest, HiddenOrDisabledField_LosesFocusAndTakesNoTyping) {
  Tap({200, 140});
  ASSERT_TRUE(field->IsFocused());
  // Hiding the node must drop focus immediately, since no frame runs before the check.
  field->GetNode()->SetActive(false);
  EXPECT_FALSE(field->IsFocused());
  ui.HandleText("x");
  EXPECT_EQ(field->Text(), "");
  field->GetNode()->SetActive(true);
  field->SetInteractable(false);
  Tap({200, 140});
  EXPECT_FALSE(field->IsFocused());
}

TEST_F(UiTest, Drag_KeepsTheGripOffsetBetweenFingerAndControl) {
  Screen::SetSize(1280, 720);  // window pixels differ from interface units
  Node* canvas = MakeCanvas();
  Node* control = MakeRect(canvas, "Jump", 1500, 700, 200, 200);
  control->AddComponent<Image>()->SetIcon(IconAtlas::Icon::Circle);
  auto* rt = control->GetComponent<RectTransform>();
  rt->SetPivot({0.5f, 0.5f});
  auto* events = control->AddComponent<PointerEvents>();
  glm::vec2 offset(0);
  std::vector<glm::vec2> gaps;
  int begins = 0;
  events->onBeginDrag.AddListener([&](const PointerEventData& e) {
    ++begins;
    // The gap checked below is start - grip, which comes out only if the begin event carries the
    // point of the press. With the position of the move that crossed the threshold, the offset
    // would be wrong by (-60, 25).
    offset = rt->ScreenPosition() - e.position;
  });
  events->onDrag.AddListener([&](const PointerEventData& e) {
    rt->SetScreenPosition(e.position + offset);
    gaps.push_back(rt->ScreenPosition() - e.position);
  });
  const glm::vec2 start = rt->ScreenPosition();
  // The grip is 50 pixels from the centre, inside the control, whose half size of 100 units is
  // about 67 pixels at this window size.
  const glm::vec2 grip = start + glm::vec2(40, -30);  // off-centre
  Down(grip);
  Move(grip + glm::vec2(3, 0));  // under the drag threshold: nothing yet
  EXPECT_EQ(begins, 0);
  // The first of these moves passes the threshold and must raise both the begin and a drag event,
  // as five moves are expected to record five gaps.
  for (int i = 1; i <= 5; ++i) Move(grip + glm::vec2(-60.0f * i, 25.0f * i));
  Up(grip + glm::vec2(-300, 125));
  EXPECT_EQ(begins, 1);
  ASSERT_EQ(gaps.size(), 5u);
  // The point the finger pressed stays under it for the whole drag.
  const glm::vec2 gap = start - grip;
  for (glm::vec2 g : gaps) {
    EXPECT_NEAR(g.x, gap.x, 1e-3f);
    EXPECT_NEAR(g.y, gap.y, 1e-3f);
  }
  EXPECT_NEAR(rt->ScreenPosition().x, grip.x - 300 + gap.x, 1e-3f);
  // The finger moved 125 window pixels down; interface units are 1.5 times bigger at 1280x720.
  EXPECT_NEAR(rt->AnchoredPosition().y, 700 + 125 * 1.5f, 1e-2f) << "anchored position is in interface units";
}

}  // namespace
}  // namespace arena::test
