// The progression pages of the main menu (campaign, league, training, rewards), the
// menu buttons that open them, and their pictures: chapter and arena scenery and the rank
// badges of items, drawn procedurally. Layouts follow the child indices the page
// components address (see menus/CampaignPage.h and the others).
#include "content/menus/ProgressionPages.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "content/ui/UiKit.h"
#include "menus/CampaignPage.h"
#include "menus/LeaguePage.h"
#include "menus/MainMenu.h"
#include "menus/OfflineDuel.h"
#include "menus/RewardPage.h"
#include "menus/TrainingPage.h"
#include "menus/UIPanel.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/render/Textures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListRows.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "save/HandleDatabase.h"

namespace arena {
namespace {
using namespace ui;
namespace pal = ui::palette;
using Icon = IconAtlas::Icon;

constexpr glm::vec4 kPageBackground{0.05f, 0.07f, 0.13f, 1.0f};
constexpr glm::vec4 kTrack{0.05f, 0.06f, 0.10f, 0.9f};
// Takes the first four scenery pictures, which are the same cached textures the first campaign
// chapters use.
constexpr int kTrainingArenas = 4;

// --- pictures ---
// Each picture is drawn once per run and shared by every visit of the menu (drawing them
// again at each visit kept the old ones alive for good).
template <typename Draw>
uint32_t Cached(const std::string& key, Draw draw) {
  // Each type of draw function gets its own copy of this map, because the function is a template.
  // The badge and scenery callers therefore never share entries, and each keeps its map across
  // menu visits.
  static std::map<std::string, uint32_t> drawn;
  auto it = drawn.find(key);
  // A remembered id is reused only while its texture still exists. If it has been released, the
  // picture is drawn again and the new id replaces the old one under the same key.
  if (it != drawn.end() && Textures::Exists(it->second)) return it->second;
  const uint32_t id = draw();
  drawn[key] = id;
  return id;
}

// Paints a landscape pixel by pixel, with positions scaled to the range 0 to 1 and the sky in the
// first rows. The seed only shifts the waves and the sun, so the same arguments give the same
// picture.
uint32_t SceneryTexture(glm::vec3 skyTop, glm::vec3 skyLow, glm::vec3 hills, glm::vec3 ground, int seed) {
  constexpr int w = 256, h = 144;
  std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fx = static_cast<float>(x) / w, fy = static_cast<float>(y) / h;
      // Two sine waves of different width make the skyline. The ridge stays between 0.37 and 0.67
      // and the floor between 0.76 and 0.80, so a band of hills is visible in each column and the
      // division by ridge below cannot meet zero. With seed 0 the left edge has its ridge at 0.52,
      // about row 75.
      const float ridge = 0.52f + 0.10f * std::sin(fx * 9.0f + seed * 1.7f) + 0.05f * std::sin(fx * 23.0f + seed);
      const float floor = 0.78f + 0.02f * std::sin(fx * 5.0f + seed * 0.5f);
      // The tests go from the bottom up, so the first match wins: ground below the floor line,
      // hills below the ridge, sky otherwise. The sky blend reaches skyLow exactly at the ridge.
      glm::vec3 c = fy > floor   ? ground * (0.85f + 0.15f * fy)
                    : fy > ridge ? hills * (0.7f + 0.5f * (fy - ridge))
                                 : glm::mix(skyTop, skyLow, fy / ridge);
      // A sun or moon in the sky.
      const float dx = fx - (0.2f + 0.1f * (seed % 5)), dy = fy - 0.22f;
      // The factor 3.1 is close to (256 / 144) squared and keeps the disc round on a wide picture.
      // Its radius is the root of 0.006, about 0.077 of the height or 11 pixels. The seed picks
      // one of five places across, from 0.2 to 0.6.
      if (fy < ridge && dx * dx * 3.1f + dy * dy < 0.006f) c = glm::mix(c, glm::vec3(1.0f, 0.95f, 0.8f), 0.85f);
      uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
      for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f);
      p[3] = 255;
    }
  return Textures::Create(w, h, px.data());
}

// Draws a round badge, lighter at the top, with a darker rim between radius 0.40 and 0.48 of the
// picture's width.
uint32_t DrawBadge(glm::vec3 color) {
  constexpr int s = 96;
  // The buffer starts at zero, so the pixels outside the circle, which the loop skips, stay fully
  // transparent.
  std::vector<uint8_t> px(static_cast<size_t>(s * s * 4), 0);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      // The half pixel measures from pixel centres, which keeps the circle symmetrical within the
      // 96 pixels.
      const float dx = (x + 0.5f) / s - 0.5f, dy = (y + 0.5f) / s - 0.5f;
      const float r = std::sqrt(dx * dx + dy * dy);
      if (r > 0.48f) continue;
      const glm::vec3 c = r > 0.40f ? color * 0.55f : glm::mix(color * 1.15f, color * 0.75f, (dy + 0.5f));
      uint8_t* p = &px[static_cast<size_t>((y * s + x) * 4)];
      // The clamp is needed here: the top of the badge is brightened by up to 1.15, so a channel
      // of 0.95 would give 1.09 and not fit a byte.
      for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f);
      // Alpha falls from full to zero over the last 0.005 of the radius, about half a pixel, which
      // softens the edge.
      p[3] = static_cast<uint8_t>(std::clamp((0.48f - r) * 200.0f, 0.0f, 1.0f) * 255.0f);
    }
  return Textures::Create(s, s, px.data());
}

uint32_t BadgeTexture(glm::vec3 color) {
  // The key spells out the colour with six decimals per channel, so equal colours share one
  // texture.
  const std::string key =
      "badge " + std::to_string(color.r) + " " + std::to_string(color.g) + " " + std::to_string(color.b);
  return Cached(key, [color] { return DrawBadge(color); });
}

struct Scenery {
  glm::vec3 skyTop, skyLow, hills, ground;
};
// The row count is repeated as the 6 in SceneryPicture, so adding or removing a row means changing
// it there too.
constexpr Scenery kScenery[] = {
    {{0.35f, 0.55f, 0.90f}, {0.75f, 0.85f, 0.95f}, {0.25f, 0.50f, 0.30f}, {0.35f, 0.60f, 0.25f}},  // meadow
    {{0.85f, 0.45f, 0.20f}, {0.98f, 0.80f, 0.45f}, {0.60f, 0.35f, 0.20f}, {0.80f, 0.62f, 0.35f}},  // desert
    {{0.10f, 0.12f, 0.30f}, {0.35f, 0.30f, 0.55f}, {0.15f, 0.18f, 0.30f}, {0.25f, 0.28f, 0.40f}},  // night
    {{0.55f, 0.75f, 0.95f}, {0.90f, 0.95f, 1.00f}, {0.75f, 0.82f, 0.90f}, {0.92f, 0.95f, 0.98f}},  // snow
    {{0.30f, 0.05f, 0.05f}, {0.85f, 0.30f, 0.10f}, {0.20f, 0.08f, 0.08f}, {0.35f, 0.12f, 0.08f}},  // volcano
    {{0.05f, 0.25f, 0.30f}, {0.30f, 0.65f, 0.60f}, {0.10f, 0.35f, 0.25f}, {0.15f, 0.40f, 0.30f}},  // swamp
};
uint32_t SceneryPicture(int i) {
  // Past the sixth picture the colours start over. The key and the seed still use the full index,
  // so picture 6 has the meadow colours of picture 0 but its own skyline. The index must not be
  // negative.
  const Scenery& s = kScenery[i % 6];
  // Capturing s by reference is fine because it points into the constant table and Cached runs the
  // function before it returns.
  return Cached("scenery " + std::to_string(i),
                [&s, i] { return SceneryTexture(s.skyTop, s.skyLow, s.hills, s.ground, i); });
}

// --- shared pieces ---

void OnClick(Button* button, std::function<void()> action) { button->onClick.AddListener(std::move(action)); }

// A full page: opaque background (blocks the menu), child 0 the title, child 1 the back button.
Node* PageRoot(Node* canvas, const std::string& name, const std::string& title) {
  // The title and the back button are created first, so whatever a page adds afterwards starts at
  // child 2.
  Node* root = Fill(name, canvas);
  AddPanel(root, kPageBackground, false);
  Node* header = Rect("Title", root, Anchor::Top, {0, 22}, {900, 90});  // child 0
  AddLabel(header, title, 64.0f, pal::kGold);
  // The panel component sits on the page root, so its ClosePanel acts on the whole page. The
  // button hangs under that same root, which keeps the captured pointer valid while the button can
  // be pressed.
  auto* closer = root->AddComponent<UIPanel>();
  Button* back = MakeButton("Back", root, Anchor::TopLeft, {30, 24}, {210, 90}, "BACK", pal::kPanelLight, 36.0f);
  OnClick(back, [closer] { closer->ClosePanel(); });  // child 1
  // Pages are built hidden and wait for their menu button, or for the return from a duel, to
  // switch them on.
  root->SetActive(false);
  return root;
}

// Widens a rect hung at the top centre to the canvas width less a margin on each side.
void StretchAcross(Node* node, float margin) {
  auto* rect = node->GetComponent<RectTransform>();
  // With the anchors at both sides of the parent, the width in SizeDelta becomes a difference from
  // the parent's width. A margin of 180 gives -360, so a parent 1920 wide yields 1560 and a wider
  // one yields more. The height is kept.
  rect->SetAnchors({0, 0}, {1, 0});
  rect->SetSizeDelta({-2 * margin, rect->SizeDelta().y});
}

// A clipped scroll view; returns its content rect (child 0 of the view).
Node* ScrollView(const std::string& name, Node* parent, Anchor anchor, glm::vec2 offset, glm::vec2 size,
                 bool horizontal) {
  // The panel, the mask and the scrolling all sit on the view, while the rows go into the content.
  // Callers get the content and reach the view through its parent, as the training page does to
  // stretch it.
  Node* view = Rect(name, parent, anchor, offset, size);
  AddPanel(view, {0.09f, 0.11f, 0.19f, 0.9f}, true, 28);
  view->AddComponent<RectMask>();
  auto* scroll = view->AddComponent<ScrollRect>();
  // Exactly one direction is enabled, so a list cannot be dragged sideways off its axis.
  scroll->horizontal = horizontal;
  scroll->vertical = !horizontal;
  // The content starts at the top left with the same size as the view.
  Node* content = Rect("Content", view, Anchor::TopLeft, {0, 0}, size);
  scroll->SetContent(content->GetComponent<RectTransform>());
  return content;
}

// Child 0 of node: a gold ring around it, hidden (a selected highlight).
Node* Highlight(Node* node, float corner) {
  // The ring reaches 7 units beyond the node on each side, and the face inside it is inset by 7,
  // back to the node's own size. What remains visible of the gold is a frame 7 wide.
  Node* ring = Fill("Highlight", node, -7.0f);
  AddPanel(ring, pal::kGold, true, corner + 6)->SetRaycastTarget(false);
  Node* face = Fill("Face", ring, 7.0f);
  // The face covers the gold in the middle, so its alpha is forced to 1; a translucent face would
  // let the gold shine through. Neither image takes touches, which leaves them to the button on
  // the node.
  AddPanel(face, glm::vec4(glm::vec3(pal::kPanelLight), 1.0f), true, corner)->SetRaycastTarget(false);
  // Moving the ring to the front of the child list gives it index 0 and draws it beneath the
  // node's other children, even when some were added earlier.
  ring->SetSiblingIndex(0);
  ring->SetActive(false);
  return ring;
}

// Portrait block: 0 caption, 1 frame, 2 picture (child 0, child 0 the title).
Node* PortraitBlock(Node* parent, const std::string& name, glm::vec2 offset, float width, float picture,
                    const std::string& caption) {
  // The 80 extra units hold the margin above the picture and the title below it. For a picture of
  // 210 the block is 290 high, the picture ends at 228 and the title runs from 236 to 286.
  Node* block = Rect(name, parent, Anchor::Top, offset, {width, picture + 80});
  AddPanel(block, pal::kPanel, true, 30);
  Node* cap = Rect("Caption", block, Anchor::TopLeft, {20, 10}, {200, 40});
  AddLabel(cap, caption, 28.0f, pal::kMuted, Label::Alignment::MiddleLeft);
  // The frame is 12 larger than the picture and starts 6 higher, so a border of 6 shows all round.
  // It has to be created before the picture to lie behind it.
  Node* frame = Rect("Frame", block, Anchor::Top, {0, 12}, {picture + 12, picture + 12});
  AddPanel(frame, pal::kAccent, true, 18)->SetRaycastTarget(false);
  Node* pic = Rect("Picture", block, Anchor::Top, {0, 18}, {picture, picture});
  AddPanel(pic, pal::kWhite, false)->SetRaycastTarget(false);
  // The title hangs below the picture but is its child, so code that holds the picture finds the
  // text at child 0, child 0.
  Node* titleBar = Rect("TitleBar", pic, Anchor::Bottom, {0, 58}, {width - 40, 50});
  TextChild("Text", titleBar, "CHARACTER #1", 38.0f, pal::kWhite);
  return block;
}

Icon SlotIcon(int k) {
  const Icon icons[4] = {Icon::Circle, Icon::Shield, Icon::Sword, Icon::Star};
  // There is no range check, so k has to be 0 to 3, as the loop in InfoBlock guarantees.
  return icons[k];
}

// Slot: 0 unlocked frame, 1 lock, 2 item (child 0 badge: its child 0 the stat icon, child 1
// the level label).
Node* Slot(Node* parent, int k, bool rune) {
  // Four slots of 100 at a step of 112 end at 3 * 112 + 100 = 436, exactly the width InfoBlock
  // gives the list.
  Node* slot = Rect("Slot" + std::to_string(k), parent, Anchor::TopLeft, {k * 112.0f, 0}, {100, 100});
  Node* frame = Fill("Frame", slot);
  AddPanel(frame, rune ? glm::vec4(0.32f, 0.22f, 0.50f, 1) : glm::vec4(0.22f, 0.30f, 0.48f, 1), true, 20);
  // The lock covers the frame completely and starts active, so a slot looks locked until this
  // child is switched off.
  Node* lock = Fill("Lock", slot);
  AddPanel(lock, {0.10f, 0.11f, 0.16f, 1}, true, 20);
  AddIcon(Rect("Icon", lock, Anchor::Center, {0, 0}, {54, 54}), Icon::Lock, pal::kMuted);
  Node* item = Fill("Item", slot, 6);
  Node* badge = Fill("Badge", item);
  // The badge image has no texture yet; the stat icon and the level label are its children, so
  // they are drawn over whatever picture it gets.
  auto* badgeImage = badge->AddComponent<Image>();
  badgeImage->SetRaycastTarget(false);
  AddIcon(Rect("Icon", badge, Anchor::Center, {0, -8}, {50, 50}), SlotIcon(k), pal::kWhite);
  Node* level = Rect("Level", badge, Anchor::Bottom, {0, 4}, {100, 30});
  AddLabel(level, "LV. 1", 22.0f, pal::kWhite);
  // The item starts hidden, so a slot without one shows just its frame or its lock.
  item->SetActive(false);
  return slot;
}

// Info block: 0 caption, 1 divider, 2 stats (0 level box, 1 power box; each holds its
// label at child 0), 3 slots (0 equipment row, 1 rune row; each: 0 caption, 1 four slots).
Node* InfoBlock(Node* parent, const std::string& name, glm::vec2 offset) {
  // The same block serves the player and the opponent on both the campaign and league pages, so a
  // change to its child order affects all four uses.
  Node* block = Rect(name, parent, Anchor::Top, offset, {620, 400});
  AddPanel(block, pal::kPanel, true, 30);
  Node* caption = Rect("Caption", block, Anchor::TopLeft, {24, 12}, {300, 40});
  AddLabel(caption, "FIGHTER", 28.0f, pal::kMuted, Label::Alignment::MiddleLeft);
  Node* divider = Rect("Divider", block, Anchor::Top, {0, 56}, {576, 3});
  AddPanel(divider, {0.25f, 0.30f, 0.45f, 1}, false);
  Node* stats = Rect("Stats", block, Anchor::Top, {0, 70}, {576, 80});
  Node* levelBox = Rect("Level", stats, Anchor::Left, {0, 0}, {230, 76});
  AddPanel(levelBox, pal::kPanelLight, true, 22);
  TextChild("Text", levelBox, "LV.1", 40.0f, pal::kWhite);
  Node* powerBox = Rect("Power", stats, Anchor::Right, {0, 0}, {330, 76});
  AddPanel(powerBox, {0.45f, 0.22f, 0.08f, 0.95f}, true, 22);
  TextChild("Text", powerBox, "0 CP", 40.0f, pal::kGold);
  Node* slots = Rect("Slots", block, Anchor::Top, {0, 166}, {576, 224});
  const char* names[2] = {"EQUIP", "RUNES"};
  // Row 0 is equipment and row 1 is runes. They start 116 apart and are 104 high, so the second
  // ends at 220 of the 224 available. The list keeps to the right with 436, leaving 140 for the
  // caption.
  for (int kind = 0; kind < 2; ++kind) {
    Node* row = Rect(kind ? "Runes" : "Equipment", slots, Anchor::TopLeft, {0, kind * 116.0f}, {576, 104});
    Node* rowCaption = Rect("Caption", row, Anchor::Left, {0, 0}, {130, 100});
    AddLabel(rowCaption, names[kind], 28.0f, pal::kMuted, Label::Alignment::MiddleLeft);
    Node* list = Rect("List", row, Anchor::Right, {0, 0}, {436, 100});
    for (int k = 0; k < 4; ++k) Slot(list, k, kind == 1);
  }
  return block;
}

// --- campaign ---

void RegisterChapterEntry() {
  // The name given here is the one BuildCampaign passes to ListRows, so the template has to be
  // registered before that page is built.
  Scene::RegisterTemplate("ChapterEntry", [] {
    Node* entry = Node::Create("ChapterEntry");
    entry->AddComponent<RectTransform>()->SetSizeDelta({440, 210});
    AddPanel(entry, pal::kPanelLight, true, 26);
    entry->AddComponent<Button>();
    Highlight(entry, 26);                                                     // child 0
    Node* title = Rect("Title", entry, Anchor::TopLeft, {24, 8}, {392, 46});  // child 1
    AddLabel(title, "CHAPTER 1", 34.0f, pal::kWhite, Label::Alignment::MiddleLeft);
    Node* picture = Rect("Picture", entry, Anchor::Top, {0, 58}, {400, 138});  // child 2
    AddPanel(picture, pal::kWhite, false)->SetRaycastTarget(false);
    Node* track = Rect("Track", picture, Anchor::BottomLeft, {8, -8}, {385, 21.5f});  // picture child 0
    AddPanel(track, kTrack, false)->SetRaycastTarget(false);
    // The bar has the track's corner and height but no width, so widening it fills the track from
    // the left; 385 is full. Here it is a sibling of the track, whereas the league and reward bars
    // are children of theirs.
    Node* bar = Rect("Bar", picture, Anchor::BottomLeft, {8, -8}, {0, 21.5f});  // picture child 1
    AddPanel(bar, pal::kGreen, false)->SetRaycastTarget(false);
    Node* percent = Rect("Percent", picture, Anchor::TopRight, {-8, 6}, {140, 40});  // picture child 2
    AddLabel(percent, "0%", 32.0f, pal::kWhite, Label::Alignment::MiddleRight);
    Node* mark = Rect("Cleared", entry, Anchor::TopRight, {-14, 10}, {50, 50});  // child 3
    AddIcon(mark, Icon::Check, pal::kGreen);
    mark->SetActive(false);
    return entry;
  });
}

void BuildCampaign(Node* canvas, std::vector<Ref<Node>>* pages) {
  Node* root = PageRoot(canvas, "CampaignPage", "CAMPAIGN");
  auto* page = root->AddComponent<CampaignPage>();
  // The page component gets the root through which its numbered children are reached, so the order
  // of the calls below must match the child comments.
  page->parent = root;
  Node* stamp = Rect("Stamp", root, Anchor::Top, {800, 150}, {230, 74});  // child 2
  AddPanel(stamp, {0.12f, 0.45f, 0.22f, 1}, true, 30);
  AddIcon(Rect("Check", stamp, Anchor::Left, {14, 0}, {46, 46}), Icon::Check, pal::kWhite);
  TextChild("Text", stamp, "    CLEARED", 32.0f);
  stamp->SetActive(false);

  Node* list = ScrollView("Chapters", root, Anchor::TopLeft, {30, 136}, {480, 914}, false);  // child 3
  ListRows rows;
  rows.spacing = 16;
  rows.padding = 14;
  // Makes one row for each chapter and returns them in order, so the position in the vector is the
  // chapter index.
  const std::vector<Node*> entries = rows.Build(list, "ChapterEntry", HandleDatabase::kChapterCount, "Chapter");
  for (size_t i = 0; i < entries.size(); ++i) {
    auto* rect = entries[i]->GetComponent<RectTransform>();
    // A row 440 wide in a view of 480 leaves 20 on each side. Only x is replaced; y keeps the
    // place ListRows gave it.
    rect->SetAnchoredPosition({20, rect->AnchoredPosition().y});
    Node* title = entries[i]->GetChild(1);
    // Index 1 is the title because the highlight holds index 0. Chapters count from 0 in code and
    // from 1 on screen.
    title->GetComponent<Label>()->SetText("CHAPTER " + std::to_string(i + 1));
    entries[i]->GetChild(2)->GetComponent<Image>()->SetTexture(SceneryPicture(static_cast<int>(i)));
  }
  page->listChapter = list;

  // The right part of the page is centred on 255, halfway between the portraits at -110 and 620,
  // because the chapter list takes the left side.
  Node* stage = Rect("Stage", root, Anchor::Top, {255, 140}, {400, 90});  // child 4: the label itself
  AddPanel(stage, pal::kPanel, true, 30);
  AddLabel(stage, "STAGE 1", 48.0f, pal::kWhite);
  // Next is created before Previous although it stands to the right: the index follows creation
  // order, not position. Both sit 270 from the stage label, at 525 and -15.
  MakeButton("Next", root, Anchor::Top, {525, 140}, {120, 90}, "\u25B6", pal::kBlue, 44.0f);      // child 5
  MakeButton("Previous", root, Anchor::Top, {-15, 140}, {120, 90}, "\u25C0", pal::kBlue, 44.0f);  // child 6
  // The two blocks, each 620 wide, end at 200 and begin at 310, so this label exactly fills the
  // gap of 110 between them.
  Node* versus = Rect("Versus", root, Anchor::Top, {255, 560}, {110, 90});                        // child 7
  AddLabel(versus, "VS", 64.0f, pal::kAccent);
  PortraitBlock(root, "PlayerPortrait", {-110, 256}, 620, 210, "YOU");                       // child 8
  InfoBlock(root, "PlayerInfo", {-110, 576});                                                // child 9
  PortraitBlock(root, "EnemyPortrait", {620, 256}, 620, 210, "OPPONENT");                    // child 10
  InfoBlock(root, "EnemyInfo", {620, 576});                                                  // child 11
  MakeButton("Fight", root, Anchor::Top, {255, 990}, {360, 80}, "FIGHT", pal::kRed, 44.0f);  // child 12
  // The position in this vector is the page's number for the menu buttons and for the return from
  // a duel, so the builders must keep running in the same order.
  pages->push_back(root);
}

// --- league ---

void RegisterLadderEntry() {
  // Unlike the chapter and training entries this one has no button: the ladder shows progress and
  // an opponent cannot be picked from it.
  Scene::RegisterTemplate("LadderEntry", [] {
    Node* entry = Node::Create("LadderEntry");
    entry->AddComponent<RectTransform>()->SetSizeDelta({230, 240});
    AddPanel(entry, pal::kPanelLight, true, 24);
    Highlight(entry, 24);                                                // child 0
    Node* round = Rect("Round", entry, Anchor::Top, {0, 6}, {210, 40});  // child 1
    AddLabel(round, "ROUND 1", 28.0f, pal::kMuted);
    Node* picture = Rect("Picture", entry, Anchor::Top, {0, 48}, {150, 150});  // child 2
    AddPanel(picture, pal::kWhite, false)->SetRaycastTarget(false);
    // The title is wider than the picture and hangs below it, ending at 48 + 150 + 40 = 238 of the
    // entry's 240.
    Node* title = Rect("TitleBar", picture, Anchor::Bottom, {0, 40}, {220, 36});
    TextChild("Text", title, "???????", 26.0f, pal::kWhite);
    Node* beaten = Rect("Beaten", entry, Anchor::TopRight, {-6, 40}, {56, 56});  // child 3
    AddIcon(beaten, Icon::Check, pal::kGreen);
    beaten->SetActive(false);
    return entry;
  });
}

void BuildLeague(Node* canvas, std::vector<Ref<Node>>* pages) {
  Node* root = PageRoot(canvas, "LeaguePage", "LEAGUE");
  auto* page = root->AddComponent<LeaguePage>();
  page->parent = root;
  Node* progress = Rect("Progress", root, Anchor::Top, {-90, 120}, {240, 14});  // child 2
  AddPanel(progress, kTrack, false);
  // A child of the track this time, starting with no width; 240 fills the track.
  Node* bar = Rect("Bar", progress, Anchor::Left, {0, 0}, {0, 14});
  AddPanel(bar, pal::kGreen, false);
  // Anchored to the right edge but pushed beyond it: the text starts at 240 + 230 - 210 = 260,
  // which is 20 past the end of the track.
  Node* caption = Rect("Caption", progress, Anchor::Right, {230, 0}, {210, 44});
  AddLabel(caption, "LADDER", 30.0f, pal::kMuted, Label::Alignment::MiddleLeft);

  Node* ladder = ScrollView("Ladder", root, Anchor::Top, {0, 150}, {1560, 264}, true);  // child 3
  ListRows rows;
  rows.axis = ListRows::Axis::Horizontal;
  rows.spacing = 18;
  rows.padding = 12;
  const std::vector<Node*> entries = rows.Build(ladder, "LadderEntry", HandleDatabase::kLeagueCount, "Round");
  for (size_t i = 0; i < entries.size(); ++i) {
    auto* rect = entries[i]->GetComponent<RectTransform>();
    // An entry 240 high in a view of 264 leaves 12 above and below. Only y is replaced, as x is
    // the running position along the ladder.
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, 12});
    entries[i]->GetChild(1)->GetComponent<Label>()->SetText("ROUND " + std::to_string(i + 1));
  }
  page->listEnemy = ladder;

  Node* hint = Rect("Hint", root, Anchor::Top, {0, 426}, {1200, 40});  // child 4
  AddLabel(hint, "Beat each opponent in turn to climb the ladder.", 28.0f, pal::kMuted);
  // The two empty nodes hold places 5 and 6, which are the stage arrows on the campaign page. With
  // them, the versus label, portraits, info blocks and fight button have the same indices, 7 to
  // 12, on both pages.
  Rect("Spare5", root, Anchor::Top, {0, 0}, {0, 0});                      // child 5
  Rect("Spare6", root, Anchor::Top, {0, 0}, {0, 0});                      // child 6
  Node* versus = Rect("Versus", root, Anchor::Top, {0, 640}, {120, 90});  // child 7
  AddLabel(versus, "VS", 64.0f, pal::kAccent);
  // This page uses a smaller picture to leave room for the ladder: the block is 110 + 80 = 190
  // high, ends at 660 and clears the info block at 666.
  PortraitBlock(root, "PlayerPortrait", {-400, 470}, 640, 110, "YOU");                           // child 8
  InfoBlock(root, "PlayerInfo", {-400, 666});                                                    // child 9
  PortraitBlock(root, "EnemyPortrait", {400, 470}, 640, 110, "OPPONENT");                        // child 10
  InfoBlock(root, "EnemyInfo", {400, 666});                                                      // child 11
  MakeButton("Fight", root, Anchor::TopRight, {-30, 24}, {300, 90}, "FIGHT", pal::kRed, 44.0f);  // child 12
  pages->push_back(root);
}

// --- training ---

void RegisterTrainingOpponent() {
  Scene::RegisterTemplate("TrainingOpponent", [] {
    Node* entry = Node::Create("TrainingOpponent");
    entry->AddComponent<RectTransform>()->SetSizeDelta({180, 210});
    AddPanel(entry, pal::kPanelLight, true, 22);
    // The button sits on the entry itself, so the picture and the highlight give up their touches
    // to it.
    entry->AddComponent<Button>();
    Highlight(entry, 22);  // child 0
    Node* picture = Rect("Picture", entry, Anchor::Top, {0, 12}, {150, 150});
    AddPanel(picture, pal::kWhite, false)->SetRaycastTarget(false);
    Node* name = Rect("Name", entry, Anchor::Bottom, {0, -6}, {176, 40});
    AddLabel(name, "#1", 28.0f, pal::kWhite);
    return entry;
  });
}

void BuildTraining(Node* canvas, std::vector<Ref<Node>>* pages) {
  Node* root = PageRoot(canvas, "TrainingPage", "TRAINING");
  auto* page = root->AddComponent<TrainingPage>();
  page->parent = root;
  Node* opponents = Rect("OpponentsCaption", root, Anchor::Top, {0, 560}, {900, 44});  // child 2
  AddLabel(opponents, "CHOOSE AN OPPONENT", 32.0f, pal::kMuted);
  Node* list = ScrollView("Opponents", root, Anchor::Top, {0, 608}, {1560, 240}, true);  // child 3
  ListRows rows;
  rows.axis = ListRows::Axis::Horizontal;
  rows.spacing = 16;
  rows.padding = 14;
  // Makes one entry for each character, so the position in the vector is also the character id
  // handed to the page.
  const std::vector<Node*> entries = rows.Build(list, "TrainingOpponent", HandleDatabase::kCharacterCount, "Opponent");
  for (size_t i = 0; i < entries.size(); ++i) {
    // A separate constant for each pass, so each click handler copies its own id.
    const int id = static_cast<int>(i);
    auto* rect = entries[i]->GetComponent<RectTransform>();
    // Centres an entry 210 high in the view of 240.
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, 15});
    entries[i]->GetChild(2)->GetComponent<Label>()->SetText("#" + std::to_string(id + 1));
    // The page component sits on the root above these entries, so the captured pointer stays valid
    // as long as an entry can be clicked.
    OnClick(entries[i]->GetComponent<Button>(), [page, id] { page->ButtonSelectEnemy(id); });
  }
  // The list is the scrolling content; its parent is the visible view, and that is the rect to
  // widen.
  StretchAcross(list->Parent(), 180);
  page->listEnemy = list;

  Node* levels = Rect("Difficulty", root, Anchor::Top, {0, 880}, {1000, 130});  // child 4
  Node* levelsCaption = Rect("Caption", levels, Anchor::Left, {0, 0}, {240, 110});
  AddLabel(levelsCaption, "LEVEL", 34.0f, pal::kMuted, Label::Alignment::MiddleLeft);
  const char* names[3] = {"EASY", "NORMAL", "HARD"};
  const glm::vec4 colors[3] = {pal::kGreen, pal::kBlue, pal::kRed};
  for (int i = 0; i < 3; ++i) {
    // The buttons start at 230, 490 and 750 and the last ends at 990, inside the row's 1000.
    Node* holder = Rect(names[i], levels, Anchor::Left, {230.0f + i * 260.0f, 0}, {240, 110});
    AddPanel(holder, colors[i], true, 30);
    auto* button = holder->AddComponent<Button>();
    // Added before the label, so the label becomes child 1 and stays readable above the
    // highlight's face.
    Highlight(holder, 30);  // child 0
    // The face would cover the button in the default panel colour when selected, so it is
    // repainted in the level's own colour.
    holder->GetChild(0)->GetChild(0)->GetComponent<Image>()->SetColor(colors[i]);
    TextChild("Label", holder, names[i], 38.0f);
    OnClick(button, [page, i] { page->ButtonSelectLevelAI(i); });
    // Buttons are stored in the order of the level numbers, so entry i of the list belongs to the
    // level passed to ButtonSelectLevelAI(i). Reordering the names changes the meaning of both.
    page->listButtonLevel.push_back(button);
  }
  Node* playerCaption = Rect("PlayerCaption", root, Anchor::Top, {-620, 140}, {400, 40});  // child 5
  AddLabel(playerCaption, "YOUR FIGHTER", 30.0f, pal::kMuted);
  Node* stageCaption = Rect("StageCaption", root, Anchor::Top, {0, 140}, {400, 40});  // child 6
  AddLabel(stageCaption, "ARENA", 30.0f, pal::kMuted);
  Node* enemyCaption = Rect("EnemyCaption", root, Anchor::Top, {620, 140}, {400, 40});  // child 7
  AddLabel(enemyCaption, "OPPONENT", 30.0f, pal::kMuted);
  // The caption is left empty because children 5 to 7 already carry captions above the blocks; the
  // node still has to exist so that the frame and picture keep their indices.
  PortraitBlock(root, "PlayerPortrait", {-620, 190}, 440, 260, "");  // child 8
  // Training has no info blocks, so empty nodes hold 9 and 11 and the portraits stay at 8 and 10
  // as on the other pages.
  Rect("Spare9", root, Anchor::Top, {0, 0}, {0, 0});                 // child 9
  PortraitBlock(root, "EnemyPortrait", {620, 190}, 440, 260, "");    // child 10
  Rect("Spare11", root, Anchor::Top, {0, 0}, {0, 0});                // child 11

  // Stage block: 0 picture, 1 next-arena button, 2 label.
  Node* stageBlock = Rect("StageBlock", root, Anchor::Top, {0, 190}, {640, 340});  // child 12
  AddPanel(stageBlock, pal::kPanel, true, 30);
  Node* picture = Rect("Picture", stageBlock, Anchor::Top, {0, 16}, {480, 270});
  AddPanel(picture, pal::kWhite, false)->SetRaycastTarget(false);
  Button* nextArena =
      MakeButton("NextArena", stageBlock, Anchor::Right, {-6, -20}, {70, 120}, "\u25B6", pal::kBlue, 40.0f);
  OnClick(nextArena, [page] { page->ButtonSelectStage(); });
  Node* label = Rect("Label", stageBlock, Anchor::Bottom, {0, -4}, {480, 50});
  AddLabel(label, "STAGE #1", 38.0f, pal::kWhite);
  // The list's order is the arena number, and picture i comes from the shared cache, so opening
  // the menu again does not draw it twice.
  for (int i = 0; i < kTrainingArenas; ++i) page->listStageSprite.push_back(SceneryPicture(i));
  MakeButton("Fight", root, Anchor::Top, {760, 880}, {300, 110}, "FIGHT", pal::kRed, 48.0f);  // child 13
  pages->push_back(root);
}

// --- rewards ---

void RegisterRewardRow() {
  Scene::RegisterTemplate("RewardRow", [] {
    Node* row = Node::Create("RewardRow");
    row->AddComponent<RectTransform>()->SetSizeDelta({1740, 290});
    Node* prizes = Rect("Prizes", row, Anchor::TopLeft, {0, 0}, {1740, 290});  // child 0
    const char* goals[4] = {"CLEAR 5 STAGES", "CLEAR 10 STAGES", "WIN ROUND 3", "WIN ROUND 6"};
    // The goals array has four texts, so kPrizesPerRow must not exceed 4. Entries of 410 at a step
    // of 428 end at 20 + 3 * 428 + 410 = 1714, inside the row's 1740.
    for (int j = 0; j < RewardPage::kPrizesPerRow; ++j) {
      Node* entry = Rect("Prize" + std::to_string(j), prizes, Anchor::TopLeft, {20.0f + j * 428.0f, 10}, {410, 270});
      AddPanel(entry, pal::kPanelLight, true, 26);
      Node* portrait = Rect("Portrait", entry, Anchor::TopLeft, {16, 16}, {112, 112});  // child 0
      AddPanel(Fill("Frame", portrait, -4), pal::kAccent, true, 16)->SetRaycastTarget(false);
      // An empty node that keeps the picture at child 2, the same index it has in PortraitBlock.
      Fill("Spacer", portrait);
      Node* picture = Fill("Picture", portrait);  // portrait child 2
      AddPanel(picture, pal::kWhite, false)->SetRaycastTarget(false);
      // Pushed out past the picture's right edge: within the prize it runs from 140 to 390, beside
      // the picture and in line with the chapter text at 142.
      Node* title = Rect("TitleBar", picture, Anchor::TopRight, {262, 0}, {250, 40});
      TextChild("Text", title, "CHARACTER #1", 28.0f, pal::kWhite, Label::Alignment::MiddleLeft);
      Node* chapter = Rect("Chapter", entry, Anchor::TopLeft, {142, 58}, {250, 36});  // child 1
      // The first two prizes belong to the chapter's stages and the last two to the league,
      // matching the order of the goals.
      AddLabel(chapter, j < 2 ? "CHAPTER #1" : "LEAGUE", 26.0f, pal::kMuted, Label::Alignment::MiddleLeft);
      Node* prize = Rect("Prize", entry, Anchor::TopLeft, {142, 94}, {250, 40});  // child 2
      // Even prizes show coins and odd ones gems, so each pair of goals offers 2000 coins first
      // and 20 gems second. These are only the starting texts of the labels.
      AddIcon(Rect("Icon", prize, Anchor::Left, {0, 0}, {36, 36}), j % 2 ? Icon::Gem : Icon::Coin,
              j % 2 ? pal::kPurple : pal::kGold);
      AddLabel(Rect("Amount", prize, Anchor::Left, {44, 0}, {200, 40}), j % 2 ? "20" : "2000", 32.0f, pal::kWhite,
               Label::Alignment::MiddleLeft);
      // Claim and progress share the same rectangle, so only one of them should be visible at a
      // time. The claim part starts hidden, and a new entry therefore shows progress.
      Node* claim = Rect("Claim", entry, Anchor::Bottom, {0, -14}, {378, 110});  // child 3
      Node* earned = Rect("Earned", claim, Anchor::Left, {6, 0}, {150, 60});
      AddLabel(earned, "EARNED!", 28.0f, pal::kGold, Label::Alignment::MiddleLeft);
      MakeButton("Button", claim, Anchor::Right, {0, 0}, {210, 84}, "CLAIM", pal::kGreen, 34.0f);  // claim child 1
      claim->SetActive(false);
      Node* progress = Rect("Progress", entry, Anchor::Bottom, {0, -14}, {378, 110});  // child 4
      Node* goal = Rect("Goal", progress, Anchor::TopLeft, {17, 4}, {344, 40});
      AddLabel(goal, goals[j], 26.0f, pal::kMuted, Label::Alignment::MiddleLeft);
      Node* track = Rect("Track", progress, Anchor::TopLeft, {17, 54}, {344, 28});  // progress child 1
      AddPanel(track, kTrack, false)->SetRaycastTarget(false);
      // The bar is created before the label, so the count stays readable above the green fill. Its
      // full width is the track's 344.
      Node* bar = Rect("Bar", track, Anchor::Left, {0, 0}, {0, 28});
      AddPanel(bar, pal::kGreen, false)->SetRaycastTarget(false);
      TextChild("Label", track, "0/5", 24.0f, pal::kWhite);
    }
    return row;
  });
}

void BuildRewards(Node* canvas, std::vector<Ref<Node>>* pages) {
  Node* root = PageRoot(canvas, "RewardPage", "REWARDS");
  auto* page = root->AddComponent<RewardPage>();
  Node* list = ScrollView("Rows", root, Anchor::Top, {0, 130}, {1780, 924}, false);  // child 2
  ListRows rows;
  rows.spacing = 14;
  rows.padding = 10;
  // Makes one row for each chapter, which means the league prizes are repeated in each row's
  // layout too.
  const std::vector<Node*> built = rows.Build(list, "RewardRow", HandleDatabase::kChapterCount, "Row");
  for (Node* row : built) {
    auto* rect = row->GetComponent<RectTransform>();
    // Centres a row 1740 wide in the view of 1780 and keeps the height position from ListRows.
    rect->SetAnchoredPosition({20, rect->AnchoredPosition().y});
  }
  page->listContent = list;

  Node* popup = MakeModal("RewardPopup", root, {760, 420}, "REWARD");  // child 3
  // The modal's child 0 is its window; text and button go there so that they move with it and not
  // with the page.
  Node* window = popup->GetChild(0);
  Node* text = Rect("Text", window, Anchor::Center, {0, -10}, {640, 100});
  page->popupText = AddLabel(text, "", 60.0f, pal::kWhite);
  // The popup has its own panel component, so OK closes just the popup and leaves the reward page
  // open.
  auto* closer = popup->AddComponent<UIPanel>();
  OnClick(MakeButton("Ok", window, Anchor::Bottom, {0, -36}, {300, 100}, "OK", pal::kGreen),
          [closer] { closer->ClosePanel(); });
  popup->SetActive(false);
  page->popup = popup;
  pages->push_back(root);
}

}  // namespace

// Templates come first, then the pages that build rows from them, then the buttons that need the
// finished pages. The menu's rank badges are prepared ahead of all that.
void BuildProgressionPages(MainMenu* menu, Node* menuCanvas) {
  if (menu->listRankSlot.empty())
    for (const glm::vec3 c :
         {glm::vec3(0.72f, 0.45f, 0.22f), glm::vec3(0.70f, 0.74f, 0.82f), glm::vec3(0.95f, 0.75f, 0.2f)})
      menu->listRankSlot.push_back(BadgeTexture(c));
  // These must run before the page builders, because ListRows refers to the entries by template
  // name.
  RegisterChapterEntry();
  RegisterLadderEntry();
  RegisterTrainingOpponent();
  RegisterRewardRow();

  // The pages keep the full reference height on wide screens (more room at the sides),
  // as every expanding canvas does.
  Node* canvas = MakeCanvas("Pages", 10);
  // The order is campaign, league, training, rewards. The names, texts and colours of the buttons
  // below use the same order, as does the number that OfflineDuel returns.
  std::vector<Ref<Node>> pages;
  BuildCampaign(canvas, &pages);
  BuildLeague(canvas, &pages);
  BuildTraining(canvas, &pages);
  BuildRewards(canvas, &pages);

  // The buttons that open them, above the mode panel.
  Node* bar = Rect("Progression", menuCanvas, Anchor::TopRight, {-30, 130}, {660, 84});
  const char* names[4] = {"Campaign", "League", "Training", "Rewards"};
  const char* texts[4] = {"CAMPAIGN", "LEAGUE", "TRAINING", "REWARDS"};
  const glm::vec4 colors[4] = {pal::kAccentDark, pal::kPurple, pal::kBlue, {0.75f, 0.55f, 0.10f, 1}};
  for (int i = 0; i < 4; ++i) {
    Button* b = MakeButton(names[i], bar, Anchor::Left, {i * 168.0f, 0}, {156, 80}, texts[i], colors[i], 24.0f);
    // The handler keeps a copy of the reference and asks for the node at each click, so a page
    // that has been destroyed makes the click do nothing.
    Ref<Node> target = pages[static_cast<size_t>(i)];
    OnClick(b, [target] {
      if (Node* p = target.Get()) p->SetActive(true);
    });
  }
  // Back from a duel: the page it came from opens again.
  if (const auto from = OfflineDuel::TakeReturnPage())
    if (Node* p = pages[static_cast<size_t>(*from)].Get()) p->SetActive(true);
}

}  // namespace arena
