/*
 * Builds the online match interfaces on one canvas and hands them to the controller's fields.
 * Build registers the notice template, creates one hidden interface per mode, then adds the notice
 * list. Later code reaches parts by child index, so the order in which the builders create nodes
 * is a contract: a new node goes last or the indices in the header change with it. The notices are
 * not created here; the controller gets the list and the template name, and NoticeStack arranges
 * whatever appears in the list at each update.
 */
#include "content/match/OnlineHud.h"

#include <string>

#include "content/ui/UiKit.h"
#include "match/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace arena {

namespace {

using ui::Anchor;
namespace palette = ui::palette;

// --- tuning ---
constexpr int kHudCanvasOrder = 8;  // under the thumb controls (10) and the match screens (20)
// The two team colours are shared by the captions, the roster markers and the notice marks, so a
// change here keeps all three in step.
constexpr glm::vec4 kTeam0{0.22f, 0.52f, 0.95f, 1.0f};
constexpr glm::vec4 kTeam1{0.90f, 0.24f, 0.22f, 1.0f};
constexpr glm::vec4 kBotTag{0.55f, 0.58f, 0.66f, 1.0f};
constexpr glm::vec2 kNoticeSize{640, OnlineHud::kNoticeHeight};
// The notices' column: top left, under the status line and the Solo name plate, above the
// left thumb controls (three notices end at 436, RUN starts at 490).
constexpr glm::vec2 kNoticesAt{30, 220};
// Each notice takes 72 units, 64 of height plus a gap of 8, so three of them use 216 and reach
// from 220 down to 436. A larger count needs a higher column or smaller notices.
constexpr size_t kNoticesShown = 3;

// Panels of the interface never take touches: the thumb controls sit under them.
Image* Panel(Node* node, const glm::vec4& color, float corner = 24.0f) {
  // The image is returned so that a caller can adjust it further, as Avatar does with its type.
  Image* image = ui::AddPanel(node, color, true, corner);
  image->SetRaycastTarget(false);
  return image;
}

Label* Text(const std::string& name, Node* parent, Anchor anchor, glm::vec2 at, glm::vec2 size, const std::string& text,
            float fontSize, const glm::vec4& color = palette::kWhite) {
  return ui::AddLabel(ui::Rect(name, parent, anchor, at, size), text, fontSize, color);
}

Node* Interface(const std::string& name, Node* canvas) {
  // Left of centre: the pause button and the mini-map hold the top right corner.
  Node* n = ui::Rect(name, canvas, Anchor::Top, {-170, 24}, {1200, 200});
  // The four interfaces occupy the same rectangle, so each starts hidden and only the one that is
  // wanted gets switched on.
  n->SetActive(false);
  return n;
}

// --- Solo ---
void KillRow(Node* ui, const std::string& name, float x, const std::string& caption, const glm::vec4& color) {
  // The caption must be created before the pips to stay child 0. The five pips match the "FIRST TO
  // 5 KILLS" title, so a new kill goal means changing both. With a step of 64 the last pip starts
  // at 8 + 4 * 64 = 264 and ends at 310, inside the 320 of the strip.
  Node* row = ui::Rect(name, ui, Anchor::Top, {x, 20}, {340, 110});
  Panel(row, palette::kPanel);
  Text("Caption", row, Anchor::Top, {0, 6}, {320, 40}, caption, 30, palette::kMuted);
  Node* pips = ui::Rect("Pips", row, Anchor::Bottom, {0, -12}, {320, 50});
  for (int i = 0; i < 5; ++i) {
    Node* pip = ui::Rect("Pip" + std::to_string(i), pips, Anchor::Left, {8.0f + 64.0f * i, 0}, {46, 46});
    ui::AddIcon(pip, IconAtlas::Icon::Circle, {0.25f, 0.28f, 0.36f, 1});
    Node* fill = ui::Rect("Fill", pip, Anchor::Center, {0, 0}, {34, 34});
    ui::AddIcon(fill, IconAtlas::Icon::Circle, color);
    // The grey disc stays visible as an empty pip; showing this child marks one kill.
    fill->SetActive(false);
  }
}

void Avatar(Node* ui, const std::string& name, float x) {
  Node* avatar = ui::Rect(name, ui, Anchor::Top, {x, 14}, {110, 110});
  // The panel's own image doubles as the fighter's picture, so it is switched to the simple type
  // and needs no extra child. That leaves the plate as child 0.
  Image* picture = Panel(avatar, palette::kPanelLight, 20.0f);
  picture->SetType(Image::Type::Simple);
  // The name under the picture, low enough to pass under the pause button.
  Node* plate = ui::Rect("Plate", avatar, Anchor::Bottom, {0, 58}, {200, 44});
  Panel(plate, palette::kPanel, 18.0f);
  ui::TextChild("Name", plate, "", 28);
}

// The trailing numbers are child indices, given by creation order and not by place on screen.
// Across, a kill row centred at 250 spans 80 to 420 and the avatar at 480 starts at 425, so
// widening either one makes them overlap.
Node* BuildSolo(Node* canvas) {
  Node* ui = Interface("SoloUI", canvas);
  Text("Title", ui, Anchor::Top, {0, 150}, {600, 40}, "FIRST TO 5 KILLS", 30, palette::kGold);  // 0
  KillRow(ui, "MyKills", -250, "YOU", palette::kGreen);                                         // 1
  KillRow(ui, "TheirKills", 250, "OPPONENT", palette::kRed);                                    // 2
  Text("Versus", ui, Anchor::Top, {0, 50}, {120, 60}, "VS", 52, palette::kAccent);              // 3
  // The pictures outside the kill rows, clear of the status line on the left and of the
  // pause button on the right.
  Avatar(ui, "MyAvatar", -480);    // 4
  Avatar(ui, "TheirAvatar", 480);  // 5
  return ui;
}

// --- Deathmatch ---
void Team(Node* ui, const std::string& name, float x, const std::string& caption, const glm::vec4& color) {
  Node* team = ui::Rect(name, ui, Anchor::Top, {x, 10}, {380, 130});
  Panel(team, palette::kPanel);
  Text("Caption", team, Anchor::Top, {0, 4}, {360, 40}, caption, 30, color);
  Node* roster = ui::Rect("Roster", team, Anchor::BottomLeft, {20, -14}, {220, 50});
  // Four slots at a step of 54 end at 3 * 54 + 44 = 206, within the roster's 220. Each marker
  // starts hidden, so an untouched roster shows four empty discs.
  for (int i = 0; i < 4; ++i) {
    Node* slot = ui::Rect("Slot" + std::to_string(i), roster, Anchor::Left, {54.0f * i, 0}, {44, 44});
    ui::AddIcon(slot, IconAtlas::Icon::Circle, {0.25f, 0.28f, 0.36f, 1});
    Node* marker = ui::Rect("Marker", slot, Anchor::Center, {0, 0}, {34, 34});
    ui::AddIcon(marker, IconAtlas::Icon::Shield, color);
    marker->SetActive(false);
  }
  Text("Score", team, Anchor::BottomRight, {-24, -6}, {120, 84}, "00", 76, palette::kWhite);
}

Node* BuildDeathmatch(Node* canvas) {
  Node* ui = Interface("DeathmatchUI", canvas);
  Node* clock = ui::Rect("Clock", ui, Anchor::Top, {0, 10}, {260, 110});  // 0
  Panel(clock, palette::kPanelLight);
  ui::AddIcon(ui::Rect("Icon", clock, Anchor::Left, {18, 0}, {56, 56}), IconAtlas::Icon::Play, palette::kGold);
  Text("Time", clock, Anchor::Right, {-18, 0}, {170, 90}, "02:30", 60);
  Team(ui, "Team0", -340, "BLUE TEAM", kTeam0);                                            // 1
  Team(ui, "Team1", 340, "RED TEAM", kTeam1);                                              // 2
  Text("Goal", ui, Anchor::Top, {0, 130}, {400, 40}, "FIRST TO 15", 28, palette::kMuted);  // 3
  return ui;
}

// --- Battle Royale and IO ---
Node* Counter(Node* ui, const std::string& name, float x, IconAtlas::Icon icon, const glm::vec4& color,
              const std::string& value) {
  // The icon comes first and the value second, so the number is child 1 here just as it is in the
  // rank and zoom boxes, where a caption takes the icon's place.
  Node* box = ui::Rect(name, ui, Anchor::Top, {x, 10}, {220, 100});
  Panel(box, palette::kPanel);
  ui::AddIcon(ui::Rect("Icon", box, Anchor::Left, {16, 0}, {56, 56}), icon, color);
  Text("Value", box, Anchor::Right, {-16, 0}, {130, 84}, value, 58);
  return box;
}

// Both free-for-all modes use this one layout and differ only in node name and goal text, so the
// same indices serve both. The boxes sit 240 apart and are 220 wide, which leaves 20 between
// neighbours.
Node* BuildFreeForAll(Node* canvas, const std::string& name, const std::string& goal) {
  Node* ui = Interface(name, canvas);
  Counter(ui, "Alive", -360, IconAtlas::Icon::Circle, palette::kGreen, "0");  // 0
  Counter(ui, "Kills", -120, IconAtlas::Icon::Sword, palette::kRed, "0");     // 1
  Node* rank = ui::Rect("Rank", ui, Anchor::Top, {120, 10}, {220, 100});      // 2
  Panel(rank, palette::kPanel);
  Text("Caption", rank, Anchor::Left, {12, 0}, {80, 60}, "RANK", 26, palette::kMuted);
  Text("Value", rank, Anchor::Right, {-14, 0}, {120, 84}, "1ST", 52, palette::kGold);
  Text("Goal", ui, Anchor::Top, {0, 124}, {700, 40}, goal, 28, palette::kMuted);  // 3
  // An empty node that only holds index 4, so that the zoom box lands on index 5.
  ui::Rect("Spare", ui, Anchor::Top, {0, 0}, {1, 1});                             // 4
  Node* zoom = ui::Rect("Zoom", ui, Anchor::Top, {360, 10}, {220, 100});          // 5
  Panel(zoom, palette::kPanelLight);
  Text("Caption", zoom, Anchor::Left, {12, 0}, {80, 60}, "MAP", 26, palette::kMuted);
  Text("Value", zoom, Anchor::Right, {-14, 0}, {120, 84}, "X1", 52, palette::kAccent);
  return ui;
}

// Keeps the kill notices in a column, the newest on top; older ones beyond the few that fit
// above the left thumb controls are hidden until they go.
class NoticeStack : public Component {
 protected:
  // New notices are expected at the end of the child list, so the last live child counts as the
  // newest. Positions are worked out afresh at each update, which closes the gap when a notice
  // goes.
  void OnUpdate() override {
    std::vector<Node*> live;
    for (Node* child : GetNode()->Children())
      if (child->ActiveSelf() && !child->IsBeingDestroyed()) live.push_back(child);
    const float step = OnlineHud::kNoticeHeight + OnlineHud::kNoticeGap;
    for (size_t i = 0; i < live.size(); ++i) {
      // Walks from the newest to the oldest. With four live notices, the last child goes to 0, the
      // one before it to 72, the next to 144, and the first child is hidden.
      Node* notice = live[live.size() - 1 - i];
      if (i >= kNoticesShown) {
        // A hidden notice fails the ActiveSelf test at the next update, so it no longer counts and
        // does not come back when room is free.
        notice->SetActive(false);
        continue;
      }
      if (auto* rect = notice->GetComponent<RectTransform>())
        rect->SetAnchoredPosition({0, step * static_cast<float>(i)});
    }
  }
};

Node* BuildNotice() {
  Node* root = Node::Create(OnlineHud::kNoticeTemplate);
  auto* rect = root->AddComponent<RectTransform>();
  rect->Place({0, 0}, {0, 0}, kNoticeSize);
  Panel(root, {0.05f, 0.06f, 0.1f, 0.8f}, 20.0f);
  // The three marks lie on the same spot and all start active, so the code that fills a notice has
  // to leave just one showing.
  ui::AddIcon(ui::Rect("Team0", root, Anchor::Left, {14, 0}, {40, 40}), IconAtlas::Icon::Shield, kTeam0);         // 0
  ui::AddIcon(ui::Rect("Team1", root, Anchor::Left, {14, 0}, {40, 40}), IconAtlas::Icon::Shield, kTeam1);         // 1
  ui::AddIcon(ui::Rect("Fallen", root, Anchor::Left, {14, 0}, {40, 40}), IconAtlas::Icon::Close, palette::kRed);  // 2
  ui::AddLabel(ui::Rect("Name", root, Anchor::Left, {66, 0}, {260, 56}), "", 31, palette::kWhite,
               Label::Alignment::MiddleLeft);                                                                       // 3
  // Hung from the right edge, it covers 640 - 96 - 110 = 434 up to 544, which leaves room for the
  // sword from 568.
  Text("Down", root, Anchor::Right, {-96, 0}, {110, 50}, "DOWN", 28, palette::kMuted);                              // 4
  ui::AddIcon(ui::Rect("ByYou", root, Anchor::Right, {-24, 0}, {48, 48}), IconAtlas::Icon::Sword, palette::kGold);  // 5
  // The tag sits between the name (up to 316, a long one a little further) and "DOWN" (from 434).
  Node* tag = ui::Rect("BotTag", root, Anchor::Left, {340, 0}, {70, 34});  // 6
  Panel(tag, kBotTag, 12.0f);
  ui::TextChild("Label", tag, "BOT", 22, palette::kPanel);
  return root;
}

}  // namespace

void OnlineHud::RegisterNoticeTemplate() {
  // The check lets Build call this each time a match scene is made without registering the name
  // twice.
  if (!Scene::HasTemplate(kNoticeTemplate)) Scene::RegisterTemplate(kNoticeTemplate, [] { return BuildNotice(); });
}

Node* OnlineHud::Build(GameManager& gm) {
  RegisterNoticeTemplate();
  Node* canvas = ui::MakeCanvas("OnlineHud", kHudCanvasOrder);
  canvas->AddComponent<RectTransform>();
  gm.soloUI = BuildSolo(canvas);
  gm.deathmatchUI = BuildDeathmatch(canvas);
  gm.battleRoyaleUI = BuildFreeForAll(canvas, "BattleRoyaleUI", "LAST ONE STANDING WINS");
  gm.ioUI = BuildFreeForAll(canvas, "IOUI", "STAY ALIVE, KILL TO ZOOM OUT");
  Node* list = ui::Rect("ListNotification", canvas, Anchor::TopLeft, kNoticesAt, kNoticeSize);
  // The stack looks only at direct children of this node, so notices have to be parented to the
  // list itself to be placed.
  list->AddComponent<NoticeStack>();
  gm.listNotification = list;
  // The controller receives the template's name here, not a node, so the template has to be
  // registered under this same name.
  gm.notificationUI = kNoticeTemplate;
  return canvas;
}

}  // namespace arena
