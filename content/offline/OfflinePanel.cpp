/*
 * Builds the offline interface as a tree of rects, texts and images on its own canvas, and returns
 * the panel for the caller to fill in. The small helpers stack up: Rect places a node, Text and
 * Section build on it, and Counter, Title and KillPanel on those. Children are known by index, so
 * the order of creation counts. The two headers share one place, as do the five mode sections
 * below the clock, so only one of each reads clearly at a time.
 */
#include "content/offline/OfflinePanel.h"

#include <string>

#include "match/offline/OfflineRules.h"
#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace arena {

namespace {

constexpr glm::vec4 kBack{0.06f, 0.08f, 0.14f, 0.78f};
constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kGold{1.0f, 0.84f, 0.25f, 1};
constexpr glm::vec4 kRed{0.95f, 0.3f, 0.25f, 1};
constexpr float kWidth = 560.0f;
constexpr float kFine = 3.0f;  // units per screen unit of the generator bars

Node* Rect(const std::string& name, Node* parent, glm::vec2 position, glm::vec2 size) {
  Node* n = Node::Create(name, parent);
  n->AddComponent<RectTransform>()->Place({0, 0}, position, size);
  return n;
}

Label* Text(const std::string& name, Node* parent, glm::vec2 position, glm::vec2 size, const std::string& text,
            float fontSize, glm::vec4 color = kWhite, Label::Alignment align = Label::Alignment::MiddleLeft) {
  Node* n = Rect(name, parent, position, size);
  auto* label = n->AddComponent<Label>(text, fontSize);
  label->SetColor(color);
  label->SetAlignment(align);
  label->SetBold(true);
  label->SetOutline({0, 0, 0, 0.9f}, 3.0f);
  return label;
}

// A section of the panel: a backed rect at the top left.
Node* Section(const std::string& name, Node* panel, float y, float height) {
  Node* n = Rect(name, panel, {0, y}, {kWidth, height});
  n->AddComponent<Image>()->SetColor(kBack);
  return n;
}

// "CAPTION  03 / 14": row 0 (caption, current) and row 1 ("/", maximum).
Node* Counter(const std::string& name, Node* parent, float y, const std::string& caption, glm::vec4 color) {
  // The current value ends at x = 390, aligned right, and the maximum starts there with its slash,
  // so the digits stay close to the slash on both sides. The 00 texts hold the place until real
  // counts are set.
  Node* group = Rect(name, parent, {20, y}, {kWidth - 40, 56});
  Node* current = Rect("Current", group, {0, 0}, {390, 56});
  Text("Caption", current, {0, 0}, {260, 56}, caption, 38, color);
  Text("Value", current, {270, 0}, {120, 56}, "00", 44, kWhite, Label::Alignment::MiddleRight);
  Node* maximum = Rect("Maximum", group, {390, 0}, {130, 56});
  Text("Slash", maximum, {0, 0}, {30, 56}, "/", 40, kWhite, Label::Alignment::MiddleCenter);
  Text("Value", maximum, {30, 0}, {100, 56}, "00", 44, kWhite);
  return group;
}

Label* Title(Node* section, const std::string& text) {
  return Text("Title", section, {20, 6}, {kWidth - 40, 50}, text, 34, kGold);
}

void KillPanel(Node* panel, const std::string& name, const std::string& title) {
  Node* s = Section(name, panel, 96, 190);
  Title(s, title);
  Counter("Bosses", s, 64, "BOSSES", kRed);
  Counter("Zombies", s, 124, "ZOMBIES", {0.6f, 0.9f, 0.4f, 1});
}

}  // namespace

Node* OfflinePanel::Build() {
  Node* canvasNode = Node::Create("OfflineCanvas");
  canvasNode->AddComponent<Canvas>()->SetSortOrder(5);
  Node* panel = Rect("OfflinePanel", canvasNode, {24, 24}, {kWidth, 480});

  // 0: the clock, 1: Level header, 2: Survival header.
  Text("Clock", Section("ClockBar", panel, 0, 84), {kWidth - 200, 14}, {180, 56}, "00:00", 44, kWhite,
       Label::Alignment::MiddleRight);
  panel->GetChild(0)->SetName("Clock");
  Node* level = Rect("LevelHeader", panel, {20, 14}, {340, 56});
  Node* number = Rect("Level", level, {0, 0}, {340, 56});
  // The number is child 0 and the caption child 1, although the caption is drawn to the left.
  Text("Number", number, {150, 0}, {190, 56}, "1", 48, kGold);
  Text("Caption", number, {0, 0}, {150, 56}, "LEVEL", 44, kWhite);
  Text("Caption", Rect("SurvivalHeader", panel, {20, 14}, {340, 56}), {0, 0}, {340, 56}, "SURVIVAL", 44, kGold);

  KillPanel(panel, "KillAll", "KILL THEM ALL");      // 3
  Node* rescue = Section("Rescue", panel, 96, 190);  // 4
  Title(rescue, "RESCUE THE CAPTIVES");
  Counter("Captives", rescue, 64, "FREED", {0.5f, 0.8f, 1, 1});
  Text("Hint", rescue, {20, 128}, {kWidth - 40, 50}, "Lead them to the helicopter!", 30, kWhite)
      ->GetNode()
      ->SetActive(false);

  // The generator rows stay short enough that the panel ends above the RUN control.
  constexpr float kMarkerTop = 184, kMarkerStep = 28;
  // The height is 184 + 4 x 28 + 40 = 336, so the section ends at 96 + 336 = 432, within the
  // panel's 480.
  Node* protect = Section("Protect", panel, 96, kMarkerTop + 4 * kMarkerStep + 40);  // 5
  // The markers come before the title and counters, so marker i is child i of the section and the
  // title becomes child 5.
  for (int i = 0; i < 5; ++i) {
    Node* marker =
        Rect("Generator" + std::to_string(i), protect, {20, kMarkerTop + kMarkerStep * i}, {kWidth - 40, 30});
    Rect("Icon", marker, {0, 3}, {24, 24})->AddComponent<Image>()->SetColor({0.3f, 0.7f, 1, 1});
    Text("Name", marker, {32, 0}, {60, 30}, "#" + std::to_string(i + 1), 26, kWhite);
    // The fill is drawn 0-1215 units wide like every bar; its own canvas, three times finer
    // than the screen's, shows it 405 screen units wide beside the marker.
    Node* bar = Node::Create("Bar", marker);
    auto* fine = bar->AddComponent<Canvas>();
    fine->SetReferenceSize({1920.0f * kFine, 1080.0f * kFine});
    fine->SetSortOrder(6);
    Node* fill = Node::Create("Fill", bar);
    auto* r = fill->AddComponent<RectTransform>();
    r->SetAnchors({0, 0}, {0, 0});
    r->SetPivot({0, 0.5f});
    // This canvas counts from the screen's corner, not from the marker, so the offsets of panel,
    // section, marker and track are added up here and must change with them. For i = 0 that is 3 x
    // 144 = 432 across and 3 x 319 = 957 down, the middle of the track's left edge.
    r->SetAnchoredPosition({kFine * (24 + 20 + 100), kFine * (24 + 96 + kMarkerTop + kMarkerStep * i + 15)});
    r->SetSizeDelta({OfflineRules::kBarWidth, kFine * 20});
    fill->AddComponent<Image>()->SetColor({0.3f, 0.85f, 0.4f, 1});
    // The track is created after the fill but lies behind it, since the fill's canvas sorts at 6
    // and this one at 5.
    Rect("Track", marker, {100, 5}, {405, 20})->AddComponent<Image>()->SetColor({0, 0, 0, 0.7f});
  }
  Title(protect, "PROTECT THE GENERATORS");
  protect->GetChild(5)->SetName("Title");
  Counter("Bosses", protect, 64, "BOSSES", kRed);
  Counter("Zombies", protect, 124, "ZOMBIES", {0.6f, 0.9f, 0.4f, 1});

  Node* destroy = Section("Destroy", panel, 96, 130);  // 6
  Title(destroy, "DESTROY THE PORTALS");
  Counter("Portals", destroy, 64, "PORTALS", {0.8f, 0.5f, 1, 1});

  KillPanel(panel, "Survival", "SURVIVE THE WAVES");  // 7
  return panel;
}

}  // namespace arena
