// --scene UIShowcase: every widget of the interface toolkit on one screen, over a small 3D
// arena: buttons (normal, pressed, disabled, icon buttons, a mode choice), bars sized by
// width, rating rows, cool-down dials with radial fills, a slider, a text field, a wrapping
// label, a draggable control, a hold control, the icon atlas, and an overhead bar on a
// world canvas that faces the camera. Every control does something visible, so the
// automation lines (click, press, drag, type, expect-text) can be tried on it.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace arena::showcase {
namespace {

using Icon = IconAtlas::Icon;
using Align = Label::Alignment;

// Unpacks 0xRRGGBB into channels from 0 to 1 and takes the opacity separately: 0xff9f1c holds 255,
// 159 and 28, so about 1.0, 0.62 and 0.11.
glm::vec4 Rgb(int hex, float a = 1.0f) {
  return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, a};
}
// The palette is filled in when the program loads, ahead of the registration at the end of the
// file, so the builders can rely on it.
const glm::vec4 kPanel = Rgb(0x141a2b, 0.9f);
const glm::vec4 kInset = Rgb(0x232c45);
const glm::vec4 kTrack = Rgb(0x0b0f1a, 0.85f);
const glm::vec4 kOrange = Rgb(0xff9f1c);
const glm::vec4 kGreen = Rgb(0x3ccf5a);
const glm::vec4 kBlue = Rgb(0x3a86ff);
const glm::vec4 kRed = Rgb(0xef3b36);
const glm::vec4 kGold = Rgb(0xffd23f);
const glm::vec4 kMuted = Rgb(0xaab4cc);
const glm::vec4 kWhite(1.0f);

// --- layout helpers ---

Node* Box(Node* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
  // The anchor is a fraction of the parent's rect, with (0, 0) at the top left and (0, 1) at the
  // bottom left; the position is an offset from that point, and y grows downwards.
  Node* n = Node::Create(name, parent);
  n->AddComponent<RectTransform>()->Place(anchor, pos, size);
  return n;
}
Node* TopLeft(Node* parent, const std::string& name, float x, float y, float w, float h) {
  return Box(parent, name, {0, 0}, {x, y}, {w, h});
}
// Sliced drawing keeps the corners at a fixed size and stretches only the middle, so one icon
// serves for panels, bars and buttons of different sizes.
Image* Rounded(Node* n, const glm::vec4& color, float corner = 22.0f) {
  auto* img = n->AddComponent<Image>();
  img->SetIcon(Icon::RoundedRect);
  img->SetType(Image::Type::Sliced);
  img->SetCornerSize(corner);
  img->SetColor(color);
  return img;
}
Image* Pill(Node* n, const glm::vec4& color) {
  auto* img = n->AddComponent<Image>();
  img->SetIcon(Icon::Circle);
  img->SetType(Image::Type::Sliced);
  img->SetCornerSize(1000.0f);  // clamped to half the height: round ends
  img->SetColor(color);
  return img;
}
// The label fills its parent, so the alignment places the text within the parent's box; callers
// that need a certain spot make a box first. The label is returned so they can add an outline,
// change the margins or keep it for later updates.
Label* Text(Node* parent, const std::string& name, const std::string& text, float size, const glm::vec4& color,
            Align align = Align::MiddleCenter, bool bold = true) {
  Node* n = Node::Create(name, parent);
  n->AddComponent<RectTransform>()->Stretch();
  auto* l = n->AddComponent<Label>(text, size);
  l->SetColor(color);
  l->SetAlignment(align);
  l->SetBold(bold);
  return l;
}
Image* IconIn(Node* parent, const std::string& name, Icon icon, glm::vec2 anchor, glm::vec2 pos, float size,
              const glm::vec4& color) {
  auto* img = Box(parent, name, anchor, pos, {size, size})->AddComponent<Image>();
  img->SetIcon(icon);
  img->SetColor(color);
  // Icons lie on top of buttons and other controls, so they must let touches through to the
  // control below.
  img->SetRaycastTarget(false);
  return img;
}
Button* PillButton(Node* parent, const std::string& name, float x, float y, float w, float h, const std::string& text,
                   const glm::vec4& color, Icon icon = Icon::None) {
  Node* n = TopLeft(parent, name, x, y, w, h);
  Pill(n, color);
  auto* b = n->AddComponent<Button>();
  // Text and icon sizes follow the button's height: a height of 110 gives text of 44 and an icon
  // of 55.
  Label* l = Text(n, "Label", text, h * 0.4f, kWhite);
  l->SetShadow(Rgb(0x000000, 0.35f), {0, 3});
  if (icon != Icon::None) {
    IconIn(n, "Icon", icon, {0, 0.5f}, {h * 0.28f, 0}, h * 0.5f, kWhite);
    // Replaces the full stretch set by Text with one that leaves half the height free on the left,
    // which moves the centred text away from the icon.
    l->GetNode()->GetComponent<RectTransform>()->Stretch(h * 0.5f, 0, 0, 0);
  }
  return b;
}
Button* RoundButton(Node* parent, const std::string& name, float x, float y, float size, Icon icon,
                    const glm::vec4& color) {
  Node* n = TopLeft(parent, name, x, y, size, size);
  auto* bg = n->AddComponent<Image>();
  bg->SetIcon(Icon::Circle);
  bg->SetColor(color);
  IconIn(n, "Icon", icon, {0.5f, 0.5f}, {0, 0}, size * 0.52f, kWhite);
  return n->AddComponent<Button>();
}
// The margin of 32 on both sides leaves 516 units in a panel 580 wide, the content width the
// builders below use. Content has to start below the rule, which ends at y = 83.
Node* Section(Node* canvas, const std::string& name, const std::string& title, float x, float y, float w, float h) {
  Node* n = TopLeft(canvas, name, x, y, w, h);
  Rounded(n, kPanel, 28);
  Node* head = TopLeft(n, "Title", 32, 22, w - 64, 52);
  Text(head, "Label", title, 34, kGold, Align::MiddleLeft);
  auto* rule = TopLeft(n, "Rule", 32, 80, w - 64, 3)->AddComponent<Image>();
  rule->SetColor(Rgb(0xffffff, 0.12f));
  rule->SetRaycastTarget(false);
  return n;
}
// A bar: a dark track with a coloured fill anchored at its left edge, sized by width.
RectTransform* Bar(Node* parent, const std::string& name, float x, float y, float w, float h, const glm::vec4& color,
                   float fraction) {
  // The fraction is not clamped, so it must lie between 0 and 1 for the fill to stay inside the
  // track: 0.72 of 408 is about 294. The result is the fill's rect, not the track, so that a
  // caller can change the width later.
  Node* track = TopLeft(parent, name, x, y, w, h);
  Rounded(track, kTrack, h * 0.5f);
  Node* fill = Box(track, "Fill", {0, 0.5f}, {0, 0}, {w * fraction, h});
  Rounded(fill, color, h * 0.5f)->SetRaycastTarget(false);
  return fill->GetComponent<RectTransform>();
}

// --- behaviours of the showcase ---

// Turns a radial fill round and round, like a skill recharging; shows "ready" when full.
class CooldownDial : public Component {
 public:
  // The duration is the time for one fill, and the phase is a fraction of that fill by which the
  // dial starts ahead.
  CooldownDial(Image* fill, Node* ready, float seconds, float phase)
      : fill_(fill), ready_(ready), seconds_(seconds), phase_(phase) {}

 protected:
  void OnUpdate() override {
    // One unit of t lasts seconds_, and the cycle runs to 1.3, so the last 0.3 is a pause at full.
    // With 5 seconds the fill takes 5, the pause 1.5 and the whole cycle 6.5.
    const float t = std::fmod(static_cast<float>(Time::GameTime()) / seconds_ + phase_, 1.3f);
    // Both references are tested on each update, so the dial skips a part that is no longer there.
    // The clamp holds the fill at 1 during the pause.
    if (Image* f = fill_.Get()) f->SetFillAmount(std::min(t, 1.0f));
    if (Node* r = ready_.Get()) r->SetActive(t >= 1.0f);
  }

 private:
  Ref<Image> fill_;
  Ref<Node> ready_;
  float seconds_, phase_;
};

// --- the screen ---

void BuildTopBar(Node* canvas) {
  Node* bar = Box(canvas, "TopBar", {0.5f, 0}, {0, 20}, {1840, 104});
  // The pivot at the top centre makes the offset of 20 the gap above the bar and keeps the bar
  // centred when the canvas width changes.
  bar->GetComponent<RectTransform>()->SetPivot({0.5f, 0});
  Rounded(bar, kPanel, 30);
  auto* avatar = TopLeft(bar, "Avatar", 18, 12, 80, 80)->AddComponent<Image>();
  avatar->SetIcon(Icon::Circle);
  avatar->SetColor(kBlue);
  IconIn(avatar->GetNode(), "Star", Icon::Star, {0.5f, 0.5f}, {0, -2}, 46, kGold);
  Text(TopLeft(bar, "Elo", 116, 10, 400, 46), "Label", "ELO: 1200", 34, kWhite, Align::MiddleLeft);
  Text(TopLeft(bar, "Name", 116, 54, 400, 40), "Label", "PLAYER#4821", 26, kMuted, Align::MiddleLeft, false);
  Text(TopLeft(bar, "Heading", 560, 0, 720, 104), "Label", "INTERFACE TOOLKIT", 44, kWhite)
      ->SetOutline(Rgb(0x000000, 0.6f), 2);
  // Money and gems: an inset pill with the icon and the amount.
  const struct {
    const char* name;
    Icon icon;
    glm::vec4 color;
    const char* amount;
    float x;
  } wallet[] = {{"Money", Icon::Coin, kGold, "7500", 1300}, {"Gem", Icon::Gem, Rgb(0x4de1ff), "120", 1530}};
  for (const auto& w : wallet) {
    Node* pill = TopLeft(bar, w.name, w.x, 22, 200, 60);
    Pill(pill, kInset);
    IconIn(pill, "Icon", w.icon, {0, 0.5f}, {6, 0}, 48, w.color);
    // The margin of 24 on the right keeps the amount clear of the pill's round end.
    Text(pill, "Label", w.amount, 32, kWhite, Align::MiddleRight)
        ->GetNode()
        ->GetComponent<RectTransform>()
        ->Stretch(0, 0, 24, 0);
  }
  RoundButton(bar, "Settings", 1752, 16, 72, Icon::Gear, kInset);
}

void BuildButtons(Node* canvas) {
  Node* s = Section(canvas, "Buttons", "BUTTONS", 40, 150, 580, 640);
  // The listeners below keep this raw pointer, so the label has to live as long as the buttons;
  // all of them sit under the same section node.
  Label* status =
      Text(TopLeft(s, "Status", 32, 96, 516, 44), "Label", "Tap PLAY", 28, kMuted, Align::MiddleLeft, false);
  // The count is on the heap because the listener runs long after this function has returned, and
  // copies of the listener still share one count.
  auto clicks = std::make_shared<int>(0);
  Button* play = PillButton(s, "Play", 32, 150, 516, 110, "PLAY", kOrange, Icon::Play);
  play->onClick.AddListener([status, clicks] { status->SetText("PLAY pressed " + std::to_string(++*clicks) + "x"); });
  Button* buy = PillButton(s, "Buy", 32, 280, 250, 84, "10000", kGreen, Icon::Coin);
  buy->SetInteractable(false);  // not enough money: the disabled look
  Button* tryButton = PillButton(s, "Try", 298, 280, 250, 84, "TRY", kBlue, Icon::Lock);
  tryButton->onClick.AddListener([status] { status->SetText("Trial started: 02:00"); });

  Text(TopLeft(s, "ModesTitle", 32, 384, 516, 36), "Label", "MODE", 26, kMuted, Align::MiddleLeft);
  const char* modes[] = {"SOLO", "DUEL", "IO"};
  std::vector<Node*> highlights;
  for (int i = 0; i < 3; ++i) {
    // Three buttons of 164 at steps of 176 start at 32, 208 and 384; the last ends at 548, flush
    // with the panel's right margin.
    Node* m = TopLeft(s, std::string("Mode") + modes[i], 32.0f + i * 176.0f, 426, 164, 72);
    Rounded(m, kInset, 18);
    // Made before the label so that the text is drawn over it. It reaches 4 units past the button,
    // and the inner box covers all but a gold frame 5 units wide.
    Node* highlight = Node::Create("Selected", m);  // child 0: the selected highlight
    highlight->AddComponent<RectTransform>()->Stretch(-4, -4, -4, -4);
    auto* h = Rounded(highlight, kGold, 22);
    h->SetColor(glm::vec4(glm::vec3(kGold), 1));
    h->SetRaycastTarget(false);
    Node* inner = Node::Create("Inner", highlight);
    inner->AddComponent<RectTransform>()->Stretch(5, 5, 5, 5);
    Rounded(inner, kInset, 16)->SetRaycastTarget(false);
    Text(m, "Label", modes[i], 30, kWhite);
    highlight->SetActive(i == 0);
    highlights.push_back(highlight);
    m->AddComponent<Button>();
  }
  // A second loop, because each listener needs all three highlights to switch the others off, and
  // they exist only once the first loop is done. The lookup depends on the node names given there.
  for (int i = 0; i < 3; ++i) {
    Button* b = s->FindChild(std::string("Mode") + modes[i])->GetComponent<Button>();
    std::vector<Ref<Node>> refs(highlights.begin(), highlights.end());
    // The capture copies the array of pointers, not a reference to the local array; the string
    // literals they point to last as long as the program.
    b->onClick.AddListener([refs, i, status, modes] {
      // Switches on the highlight with this button's index and the others off, so one mode at most
      // is marked: DUEL, with index 1, gives off, on, off.
      for (size_t k = 0; k < refs.size(); ++k)
        if (Node* h = refs[k].Get()) h->SetActive(static_cast<int>(k) == i);
      status->SetText(std::string("Mode: ") + modes[i]);
    });
  }
  const struct {
    const char* name;
    Icon icon;
    glm::vec4 color;
  } round[] = {{"Add", Icon::Plus, kGreen},
               {"Confirm", Icon::Check, kBlue},
               {"Close", Icon::Close, kRed},
               {"Pause", Icon::Pause, kInset},
               {"Favourite", Icon::Star, kOrange}};
  // The count is written out, so it has to change together with the table. Steps of 106 put the
  // last button at 456 to 546, which still fits the content width.
  for (int i = 0; i < 5; ++i) {
    Button* b = RoundButton(s, round[i].name, 32.0f + i * 106.0f, 524, 90, round[i].icon, round[i].color);
    const std::string name = round[i].name;
    b->onClick.AddListener([status, name] { status->SetText(name + " tapped"); });
  }
}

void BuildBars(Node* canvas) {
  Node* s = Section(canvas, "Bars", "BARS AND FILLS", 670, 150, 580, 640);
  // Health and armour, sized by width as the overhead bars are.
  Text(TopLeft(s, "HpTitle", 32, 98, 120, 40), "Label", "HP", 24, kMuted, Align::MiddleLeft);
  Bar(s, "Health", 140, 100, 408, 38, kRed, 0.72f);
  // Bar returns the fill, so the track is looked up by name. The text becomes a later child than
  // the fill and is therefore drawn over it; its numbers match the 0.72 above by hand.
  Text(s->FindChild("Health"), "Text", "720/1000", 24, kWhite)->SetShadow(Rgb(0, 0.6f), {1, 2});
  Text(TopLeft(s, "ArmorTitle", 32, 150, 120, 40), "Label", "ARMOR", 24, kMuted, Align::MiddleLeft);
  Bar(s, "Armor", 140, 152, 408, 38, kBlue, 0.45f);

  // Rating rows: maximum (faint), current (gold) and starting rating (orange) bars.
  const struct {
    const char* name;
    int rating, level;
  } rows[] = {{"WEAPON", 9, 2}, {"JUMP", 6, 4}, {"SPEED", 11, 0}};
  // Maps a rating from 0 to 15 onto the 240 units of the row's track. The clamp keeps a rating
  // below 4 from giving the starting bar a negative width.
  const auto width = [](float v) { return std::clamp(v / 15.0f, 0.0f, 1.0f) * 240.0f; };
  for (int i = 0; i < 3; ++i) {
    const float y = 214.0f + i * 62.0f;
    Node* row = TopLeft(s, rows[i].name, 32, y, 516, 52);
    Text(TopLeft(row, "Name", 0, 0, 130, 52), "Label", rows[i].name, 22, kWhite, Align::MiddleLeft);
    Node* bars = TopLeft(row, "Bars", 132, 17, 240, 18);
    Rounded(bars, kTrack, 9);
    const float x = static_cast<float>(rows[i].rating), l = static_cast<float>(rows[i].level);
    // The order matters, since later bars cover earlier ones and the widest must come first.
    // WEAPON, with rating 9 and level 2, gives 9, 7 and 5, so widths of 144, 112 and 80. Levels
    // from 0 to 4 keep the three in that order; at level 0 the orange bar covers the gold one
    // exactly.
    const struct {
      const char* name;
      float value;
      glm::vec4 color;
    } layers[] = {{"Max", x, Rgb(0xffffff, 0.22f)}, {"Current", x + l - 4, kGold}, {"Start", x - 4, kOrange}};
    for (const auto& layer : layers) {
      Node* b = Box(bars, layer.name, {0, 0.5f}, {0, 0}, {0, 18});
      Rounded(b, layer.color, 9)->SetRaycastTarget(false);
      b->GetComponent<RectTransform>()->SetWidth(width(layer.value));
      b->GetComponent<RectTransform>()->SetHeight(18);
    }
    // Levels count from 0 in the table but from 1 on the screen.
    Text(TopLeft(row, "Level", 384, 0, 72, 52), "Label", "LV." + std::to_string(rows[i].level + 1), 24, kWhite);
    Button* up = RoundButton(row, "Upgrade", 466, 1, 50, Icon::Plus, kGreen);
    // Level 4 is the top, where the current bar reaches the maximum one, so JUMP starts with its
    // upgrade button disabled.
    up->SetInteractable(rows[i].level < 4);
  }

  // Cool-down dials: the icon under a dark radial fill that shrinks as the skill recharges.
  const struct {
    const char* name;
    Icon icon;
    glm::vec4 color;
    float seconds, phase;
  } dials[] = {{"Skill", Icon::Sword, kOrange, 5.0f, 0.35f},
               {"Shield", Icon::Shield, kBlue, 7.0f, 0.8f},
               {"Special", Icon::Star, Rgb(0xb15cff), 9.0f, 0.62f}};
  for (int i = 0; i < 3; ++i) {
    Node* dial = TopLeft(s, dials[i].name, 40.0f + i * 176.0f, 410, 140, 140);
    auto* bg = dial->AddComponent<Image>();
    bg->SetIcon(Icon::Circle);
    bg->SetColor(dials[i].color);
    IconIn(dial, "Icon", dials[i].icon, {0.5f, 0.5f}, {0, 0}, 78, kWhite);
    Node* ready = Node::Create("Ready", dial);  // the "ready" highlight ring
    ready->AddComponent<RectTransform>()->Stretch(-8, -8, -8, -8);
    auto* ring = ready->AddComponent<Image>();
    ring->SetIcon(Icon::Circle);
    ring->SetColor(Rgb(0xffffff, 0.35f));
    // The ring was created after the icon, so it is moved to the front of the child list to be
    // drawn beneath it. It shows 8 units beyond the dial.
    ready->SetSiblingIndex(0);
    // Added last so that the shade lies over the icon.
    Node* shade = Node::Create("Cooldown", dial);
    shade->AddComponent<RectTransform>()->Stretch();
    auto* fill = shade->AddComponent<Image>();
    fill->SetIcon(Icon::Circle);
    fill->SetColor(Rgb(0x000000, 0.6f));
    // The amount of 0.5 is only a starting value; the dial component overwrites it on its first
    // update.
    fill->SetFilled(Image::FillMethod::Radial, 0.5f);
    fill->SetFillClockwise(false);
    fill->SetRaycastTarget(false);
    dial->AddComponent<CooldownDial>(fill, ready, dials[i].seconds, dials[i].phase);
    // Wider than the dial by 20 on each side, so the name is centred under it and has room to
    // spare.
    Text(TopLeft(s, std::string(dials[i].name) + "Label", 20.0f + i * 176.0f, 560, 180, 40), "Label", dials[i].name, 24,
         kMuted);
  }
}

void BuildInputs(Node* canvas) {
  Node* s = Section(canvas, "Input", "SLIDER, TEXT, DRAG", 1300, 150, 580, 640);
  // Volume slider with its value.
  Text(TopLeft(s, "VolumeTitle", 32, 98, 200, 44), "Label", "VOLUME", 26, kMuted, Align::MiddleLeft);
  // This text has to agree with the slider's starting value, which is set without a notification
  // and so doesn't reach the listener.
  Label* value = Text(TopLeft(s, "VolumeValue", 400, 98, 148, 44), "Label", "70%", 28, kWhite, Align::MiddleRight);
  Node* sliderNode = TopLeft(s, "Volume", 32, 150, 516, 48);
  auto* track = sliderNode->AddComponent<Image>();
  track->SetColor(glm::vec4(0, 0, 0, 0));  // the whole height takes touches; the track is drawn below
  Node* trackArt = Box(sliderNode, "Track", {0.5f, 0.5f}, {0, 0}, {0, 16});
  // Anchoring to both side edges with a width of 0 makes the track as wide as the slider, whatever
  // its size.
  trackArt->GetComponent<RectTransform>()->SetAnchors({0, 0.5f}, {1, 0.5f});
  Rounded(trackArt, kTrack, 8)->SetRaycastTarget(false);
  Node* area = Node::Create("FillArea", sliderNode);
  // The inset is half the knob's width of 48, so the knob stays inside the slider at both ends. Of
  // 516 units, 468 remain for travel.
  area->AddComponent<RectTransform>()->Stretch(24, 0, 24, 0);
  Node* fill = Node::Create("Fill", area);
  auto* fillRect = fill->AddComponent<RectTransform>();
  // The height of -32 is relative to the slider's 48 and gives 16, the same as the track. The
  // extra 24 of width, shifted by 12, carries the fill's end under the knob so no gap shows.
  fillRect->SetSizeDelta({24, -32});
  fillRect->SetPivot({1, 0.5f});
  fillRect->SetAnchoredPosition({12, 0});
  Rounded(fill, kOrange, 8)->SetRaycastTarget(false);
  Node* handle = Node::Create("Handle", area);
  auto* handleRect = handle->AddComponent<RectTransform>();
  handleRect->SetSizeDelta({48, 0});
  auto* knob = handle->AddComponent<Image>();
  knob->SetIcon(Icon::Circle);
  knob->SetRaycastTarget(false);
  auto* slider = sliderNode->AddComponent<Slider>();
  slider->SetFillRect(fillRect);
  slider->SetHandleRect(handleRect);
  slider->SetTargetGraphic(knob);
  slider->SetValueWithoutNotify(0.7f);
  // Rounds to the nearest percent rather than cutting off, so 0.296 shows as 30%.
  slider->onValueChanged.AddListener(
      [value](float v) { value->SetText(std::to_string(static_cast<int>(std::lround(v * 100))) + "%"); });

  // Name entry: placeholder, typed text, submit shows a greeting.
  Node* field = TopLeft(s, "Name", 32, 226, 516, 76);
  Rounded(field, kInset, 18);
  auto* input = field->AddComponent<InputField>();
  input->SetCharacterLimit(12);
  Node* textNode = Node::Create("Text", field);
  // The typed text and the placeholder use the same margins, so both begin at the same place in
  // the field.
  textNode->AddComponent<RectTransform>()->Stretch(24, 0, 24, 0);
  auto* text = textNode->AddComponent<Label>("", 32);
  text->SetAlignment(Align::MiddleLeft);
  Node* holder = Node::Create("Placeholder", field);
  holder->AddComponent<RectTransform>()->Stretch(24, 0, 24, 0);
  auto* placeholder = holder->AddComponent<Label>("Type your name...", 30);
  placeholder->SetAlignment(Align::MiddleLeft);
  placeholder->SetColor(Rgb(0xffffff, 0.4f));
  input->SetTextLabel(text);
  input->SetPlaceholder(placeholder);
  Label* greeting = Text(TopLeft(s, "Greeting", 32, 308, 516, 40), "Label", "3 to 12 characters", 24, kMuted,
                         Align::MiddleLeft, false);
  input->onSubmit.AddListener([greeting](const std::string& name) { greeting->SetText("Hello, " + name + "!"); });
  input->onCancel.AddListener([greeting](const std::string&) { greeting->SetText("Cancelled"); });

  // A wrapping label.
  Label* note = Text(TopLeft(s, "Note", 32, 356, 516, 96), "Label",
                     "Long text wraps inside its rect at every window size, and an outline keeps it readable "
                     "over the arena.",
                     24, kWhite, Align::UpperLeft, false);
  note->SetWrap(true);

  // A pad with a control to drag (it keeps the point you hold under your finger) and a
  // hold-to-run control.
  Node* pad = TopLeft(s, "DragPad", 32, 462, 330, 150);
  Rounded(pad, kTrack, 18);
  // Pulls the hint in from the pad's lower right corner, 16 from the side and 10 from the bottom.
  Text(pad, "Hint", "DRAG", 22, Rgb(0xffffff, 0.25f), Align::LowerRight)
      ->GetNode()
      ->GetComponent<RectTransform>()
      ->Stretch(0, 0, 16, 10);
  Node* knobNode = Box(pad, "Knob", {0, 0.5f}, {75, 0}, {96, 96});
  auto* knobImage = knobNode->AddComponent<Image>();
  knobImage->SetIcon(Icon::Circle);
  knobImage->SetColor(kBlue);
  IconIn(knobNode, "Icon", Icon::Arrow, {0.5f, 0.5f}, {0, 0}, 50, kWhite);
  auto* knobRect = knobNode->GetComponent<RectTransform>();
  // With the pivot in the middle, the knob's position means its centre, which the clamp in the
  // drag listener depends on.
  knobRect->SetPivot({0.5f, 0.5f});
  auto* drag = knobNode->AddComponent<PointerEvents>();
  // Shared by the two listeners: the first writes it when a drag begins and the second reads it on
  // each move. The shared pointer keeps it alive after this function returns.
  auto offset = std::make_shared<glm::vec2>(0);
  // Remembers how far the knob's centre was from the pointer. Grabbed 10 pixels right of centre,
  // the offset is -10, so the knob doesn't jump to the pointer.
  drag->onBeginDrag.AddListener(
      [knobRect, offset](const PointerEventData& e) { *offset = knobRect->ScreenPosition() - e.position; });
  // The knob first follows the pointer in screen coordinates, then its position is read back in
  // the pad's own units for the clamp, so the limits don't depend on the canvas scale.
  drag->onDrag.AddListener([knobRect, pad, offset](const PointerEventData& e) {
    knobRect->SetScreenPosition(e.position + *offset);
    // Keep it inside the pad.
    const UiRect area = pad->GetComponent<RectTransform>()->Rect();
    glm::vec2 p = knobRect->AnchoredPosition();
    // 48 is half the knob, so its edge stops at the pad's edge: x runs from 48 to 282. The pad
    // must be at least 96 wide and high, or std::clamp gets its bounds in the wrong order.
    p.x = std::clamp(p.x, 48.0f, area.width - 48.0f);
    // The knob is anchored at mid-height, so y is measured from the middle and runs from -27 to 27
    // here.
    p.y = std::clamp(p.y, -area.height * 0.5f + 48.0f, area.height * 0.5f - 48.0f);
    knobRect->SetAnchoredPosition(p);
  });

  Node* hold = TopLeft(s, "Hold", 378, 462, 170, 150);
  auto* holdImage = Rounded(hold, kInset, 18);
  Label* holdLabel = Text(hold, "Label", "HOLD", 30, kWhite);
  auto* holdEvents = hold->AddComponent<PointerEvents>();
  // Pressing and releasing set both the colour and the text, and the release must restore the same
  // values the control was built with.
  holdEvents->onPointerDown.AddListener([holdImage, holdLabel](const PointerEventData&) {
    holdImage->SetColor(kGreen);
    holdLabel->SetText("RUN!");
  });
  holdEvents->onPointerUp.AddListener([holdImage, holdLabel](const PointerEventData&) {
    holdImage->SetColor(kInset);
    holdLabel->SetText("HOLD");
  });
}

void BuildIconStrip(Node* canvas) {
  Node* strip = Box(canvas, "Icons", {0, 1}, {40, -24}, {1100, 150});
  Rounded(strip, kPanel, 28);
  // The numbers 1 to kIconCount are cast straight to icons, so this relies on consecutive enum
  // values starting at 1. At steps of 69.5 the strip has room for 15 columns.
  for (int i = 1; i <= IconAtlas::kIconCount; ++i) {
    const auto icon = static_cast<Icon>(i);
    const float x = 30.0f + (i - 1) * 69.5f;
    // The tint cycles through white, muted and gold, so neighbouring icons are easy to tell apart.
    IconIn(strip, IconAtlas::Name(icon), icon, {0, 0}, {x, 26}, 56, i % 3 == 0 ? kGold : i % 3 == 1 ? kWhite : kMuted);
    // Only the caption is changed to the shorter word; the node names keep the atlas name.
    const std::string title = icon == Icon::RoundedRect ? "panel" : IconAtlas::Name(icon);
    Node* name = TopLeft(strip, std::string(IconAtlas::Name(icon)) + "Name", x - 10, 92, 76, 30);
    Text(name, "Label", title, 15, kMuted, Align::MiddleCenter, false);
  }
}

// --- the 3D backdrop with an overhead bar on a world canvas ---

std::shared_ptr<Mesh> FighterMesh() {
  auto mesh = std::make_shared<Mesh>();
  mesh->Append(*Mesh::Capsule(0.42f, 1.5f), glm::translate(glm::mat4(1), {0, 0.75f, 0}), Rgb(0xd94f3d));
  mesh->Append(*Mesh::Sphere(0.32f, 12, 8), glm::translate(glm::mat4(1), {0, 1.78f, 0}), Rgb(0xf2c9a0));
  return mesh;
}

void BuildArena() {
  RenderSettings::ambientColor = {0.45f, 0.48f, 0.58f};
  // Render settings are static rather than part of a scene, so fog is turned off explicitly
  // instead of being assumed off.
  RenderSettings::fog = false;
  RenderSettings::shadows = RenderSettings::Shadows::All;
  RenderSettings::antiAliasing = 4;
  Node* sun = Node::Create("Sun");
  sun->SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>()->intensity = 0.9f;

  Node* cam = Node::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->SetPosition({0, 10.0f, -10.0f});
  cam->LookAt({0, 0, 0});
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 45;
  camera->backgroundColor = Rgb(0x5d86b8);

  Node* floor = Node::Create("Floor");
  Material ground;
  ground.color = Rgb(0x6f9a5a);
  floor->AddComponent<MeshRenderer>(Mesh::Plane({60, 60}, 1), ground);
  Node* ring = Node::Create("Ring");
  ring->SetPosition({3.0f, 0.05f, -4.0f});
  Material sand;
  sand.color = Rgb(0xd8c49a);
  ring->AddComponent<MeshRenderer>(Mesh::Cylinder(5.0f, 0.1f, 40), sand);
  for (int i = 0; i < 8; ++i) {
    Node* post = Node::Create("Post", ring);
    // 0.785398 is a quarter of pi, which spaces the eight posts 45 degrees apart. Their radius of
    // 5.4 puts them just outside the ring's 5.
    const float a = static_cast<float>(i) * 0.785398f;
    post->SetLocalPosition({std::cos(a) * 5.4f, 0.6f, std::sin(a) * 5.4f});
    Material stone;
    stone.color = Rgb(0x9a8f80);
    post->AddComponent<MeshRenderer>(Mesh::Cylinder(0.3f, 1.2f, 10), stone);
  }

  Node* fighter = Node::Create("Fighter");
  fighter->SetPosition({4.5f, 0, -5.5f});  // in the free corner under the panels
  fighter->AddComponent<MeshRenderer>(FighterMesh());
  // The overhead interface: a name and a health bar on a board that faces the camera.
  Node* overhead = Node::Create("Canvas", fighter);
  // The head's top is at 2.1, so the board floats above it.
  overhead->SetLocalPosition({0, 2.55f, 0});
  auto* board = overhead->AddComponent<Canvas>();
  // 800 by 200 units at 0.0025 each make a board 2 wide and 0.5 high in the world, while the
  // layout below keeps using canvas units.
  board->SetWorldSpace({800, 200}, 0.0025f);
  board->SetFacesCamera(true);
  Text(TopLeft(overhead, "Name", 0, 0, 800, 90), "Label", "ZOMBIE KING", 70, kWhite)
      ->SetOutline(Rgb(0x000000, 0.85f), 4);
  Node* allBar = TopLeft(overhead, "AllBar", 34, 104, 732, 60);
  Rounded(allBar, kTrack, 24);
  // Filled to 60 percent, about 439 units wide; its height of 45 leaves 7.5 of the track visible
  // above and below.
  Node* hp = Box(allBar, "Fill", {0, 0.5f}, {0, 0}, {731.4f * 0.6f, 45});
  Rounded(hp, kRed, 22);
}

// The panels share one canvas and place themselves at fixed coordinates. The three sections start
// at x = 40, 670 and 1300 and end at y = 790, so a new panel needs a free spot.
void BuildUIShowcase() {
  BuildArena();
  Node* canvas = Node::Create("ShowcaseCanvas");
  canvas->AddComponent<Canvas>();
  BuildTopBar(canvas);
  BuildButtons(canvas);
  BuildBars(canvas);
  BuildInputs(canvas);
  BuildIconStrip(canvas);
}

// Registers the builder while the globals are initialised, so no other code has to call into this
// file. The unnamed namespace lets the other showcases use the same names, such as BuildArena and
// registered.
const bool registered = (Scene::RegisterScene("UIShowcase", BuildUIShowcase), true);

}  // namespace
}  // namespace arena::showcase
