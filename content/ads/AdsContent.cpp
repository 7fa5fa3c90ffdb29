/*
 * Builds the nodes for ads and promotion and fills in the fields of the components that drive
 * them. The builders only create and wire: what happens once a video is ready or a game is picked
 * is left to CheckButtonAd and PopupAds. The promotion panel takes two parallel lists, names and
 * covers, matched by index. A cover's pixels depend on nothing but its index, so a lost texture
 * can be drawn again exactly as it was.
 */
#include "content/ads/AdsContent.h"

#include <algorithm>
#include <cmath>

#include "ads/AdManager.h"
#include "ads/CheckButtonAd.h"
#include "ads/PopupAds.h"
#include "menus/UIPanel.h"
#include "platform/core/Node.h"
#include "platform/render/Textures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace arena {
namespace {
using namespace ui;
namespace pal = ui::palette;

constexpr int kCoverWidth = 256, kCoverHeight = 320;

// Takes the hue in turns, not degrees, and drops whole turns, so 1.25 equals 0.25. That gives r =
// |1.5 - 3| - 1 = 0.5, g = 1.5 clamped to 1 and b = -0.5 clamped to 0, a yellow-green.
glm::vec3 Hue(float h) {
  h = h - std::floor(h);
  const float r = std::clamp(std::fabs(h * 6.0f - 3.0f) - 1.0f, 0.0f, 1.0f);
  const float g = std::clamp(2.0f - std::fabs(h * 6.0f - 2.0f), 0.0f, 1.0f);
  const float b = std::clamp(2.0f - std::fabs(h * 6.0f - 4.0f), 0.0f, 1.0f);
  return {r, g, b};
}

// A poster: a two-colour sky, a pattern of the game's own, a sun or moon and hills.
std::vector<uint8_t> DrawCover(int index) {
  std::vector<uint8_t> px(static_cast<size_t>(kCoverWidth * kCoverHeight * 4));
  // Each index moves the hue by 0.137 of a turn, while the lower sky and the hills keep fixed
  // offsets from the upper sky, so the three colours shift together.
  const glm::vec3 top = Hue(index * 0.137f) * 0.55f + 0.15f;
  const glm::vec3 bottom = Hue(index * 0.137f + 0.33f) * 0.8f + 0.1f;
  const glm::vec3 hill = Hue(index * 0.137f + 0.6f) * 0.45f + 0.05f;
  // The centre stays within x 60..199 and y 70..129, so the disc of radius 34 is never cut by an
  // edge. Index 5 gives 60 + 185 % 140 = 105 and 70 + 115 % 60 = 125.
  const glm::vec2 sun{60.0f + (index * 37) % 140, 70.0f + (index * 23) % 60};
  for (int y = 0; y < kCoverHeight; ++y)
    for (int x = 0; x < kCoverWidth; ++x) {
      const float t = static_cast<float>(y) / kCoverHeight;
      glm::vec3 c = glm::mix(top, bottom, t);
      switch (index % 4) {
        case 0: c *= ((x / 16 + y / 16) % 2) ? 1.0f : 0.9f; break;              // checks
        case 1: c *= ((x + y) / 20 % 2) ? 1.0f : 0.88f; break;                  // stripes
        case 2: c += 0.08f * std::sin(x * 0.15f) * std::sin(y * 0.15f); break;  // ripples
        default: c *= 1.0f - 0.25f * t * t; break;                              // dusk
      }
      if (glm::length(glm::vec2(x, y) - sun) < 34.0f) c = glm::vec3(1.0f, 0.92f, 0.6f);
      // The ridge lies between 196 and 264, below the sun's lowest point at 163, so hills never
      // cover the sun. The index shifts only the broad wave.
      const float ridge = 230.0f + 22.0f * std::sin(x * 0.035f + index) + 12.0f * std::sin(x * 0.09f);
      if (y > ridge) c = hill * (1.0f - 0.3f * (y - ridge) / kCoverHeight);
      const size_t i = static_cast<size_t>((y * kCoverWidth + x) * 4);
      px[i] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f);
      px[i + 1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f);
      px[i + 2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f);
      px[i + 3] = 255;
    }
  return px;
}
}  // namespace

void AdsContent::BuildAdManager() {
  Node* node = Node::Create("AdManager");
  // The id is set after AddComponent returns, so nothing that runs inside that call can rely on
  // it.
  node->AddComponent<AdManager>()->adUnitId = kRewardedAdUnitId;
}

void AdsContent::MarkVideoOffer(Button* button) {
  Node* node = button->GetNode();
  Node* light = Rect("Status", node, Anchor::Right, {-16, 0}, {26, 26});
  // Starts red to agree with the button, which is disabled at the end of this method.
  Image* dot = AddIcon(light, IconAtlas::Icon::Circle, pal::kRed);
  auto* check = node->AddComponent<CheckButtonAd>();
  check->type = CheckButtonAd::Type::Normal;
  check->statusRewardAd = dot;
  check->redColor = pal::kRed;
  check->greenColor = pal::kGreen;
  button->SetInteractable(false);  // until a video is ready
}

Button* AdsContent::BuildTryButton(const std::string& name, Node* parent, Anchor anchor, glm::vec2 offset,
                                   glm::vec2 size, int id) {
  Node* node = Rect(name, parent, anchor, offset, size);
  AddPanel(node, {1, 1, 1, 0.001f}, false);  // takes the touch; the face shows the status
  auto* button = node->AddComponent<Button>();
  Node* face = Fill("Status", node);  // child 0
  Image* image = AddPanel(face, pal::kBlue, true, std::min(size.y * 0.5f, 32.0f));
  // The face lies over the touch panel, so it must ignore raycasts for touches to reach the node
  // that holds the button.
  image->SetRaycastTarget(false);
  button->SetTargetGraphic(image);
  TextChild("Label", face, "TRY", std::min(40.0f, size.y * 0.45f));  // child 0 of the face
  auto* check = node->AddComponent<CheckButtonAd>();
  check->type = CheckButtonAd::Type::Character;
  check->id = id;
  return button;
}

// Entry i belongs to cover i, and the covers are counted by kPromotedGames, so a change to this
// list must keep its length equal to that constant.
const std::vector<std::string>& AdsContent::PromotedGameNames() {
  static const std::vector<std::string> names = {"PEBBLE KNIGHTS", "MOON FORGE",    "TIDE RUNNERS",  "CLOCKWORK FARM",
                                                 "EMBER PILOTS",   "FROST GOLEMS",  "LANTERN ISLES", "COPPER DRAGONS",
                                                 "VELVET HEIST",   "ORBIT GARDENS", "SALT SAMURAI",  "THUNDER CHEFS",
                                                 "PAPER FLEET",    "MOSSY MAZE",    "NEON SHEPHERD", "GLASS CANYON",
                                                 "RUSTY ROCKETS",  "HONEY BANDITS", "STORM SCRIBES", "PUMPKIN PATROL"};
  return names;
}

const std::vector<uint32_t>& AdsContent::PromotedGameCovers() {
  static std::vector<uint32_t> covers;
  // One missing texture is enough to rebuild the whole list. any_of is false for an empty list, so
  // the first call needs the separate empty check.
  const bool gone = std::any_of(covers.begin(), covers.end(), [](uint32_t t) { return !Textures::Exists(t); });
  if (covers.empty() || gone) {
    covers.clear();
    // Each cover is drawn the first time the panel shows it.
    for (int i = 0; i < kPromotedGames; ++i)
      covers.push_back(Textures::CreateDrawn(kCoverWidth, kCoverHeight, [i] { return DrawCover(i); }));
  }
  return covers;
}

Node* AdsContent::BuildPromotionPanel(Node* canvas) {
  Node* panel = MakeModal("MoreGamePanel", canvas, {1000, 800}, "MORE GAMES");
  Node* window = panel->GetChild(0);
  auto* popup = panel->AddComponent<PopupAds>();
  Node* frame = Rect("Frame", window, Anchor::Top, {-200, 120}, {292, 356});
  AddPanel(frame, pal::kGold, true, 24);
  // Same size as the drawn texture, so the picture is not stretched. The frame is 36 larger each
  // way, which leaves an 18 wide gold border.
  Node* cover = Rect("Cover", frame, Anchor::Center, {0, 0}, {256, 320});
  popup->coverImage = AddPanel(cover, {1, 1, 1, 1}, false);
  popup->listCover = PromotedGameCovers();
  popup->listNameGame = PromotedGameNames();
  Node* name = Rect("Name", window, Anchor::Top, {200, 170}, {440, 120});
  popup->nameGameText = AddLabel(name, "", 52.0f, pal::kGold);
  popup->nameGameText->SetWrap(true);
  Node* blurb = Rect("Blurb", window, Anchor::Top, {200, 300}, {440, 120});
  AddLabel(blurb, "Another game from our studio. Free to play!", 32.0f, pal::kMuted)->SetWrap(true);
  popup->buttonLinkToGooglePlay =
      MakeButton("Get", window, Anchor::Top, {200, 440}, {360, 100}, "GET IT", pal::kGreen, 44.0f);
  auto* closer = panel->AddComponent<UIPanel>();
  Button* close = MakeButton("Close", window, Anchor::Bottom, {0, -40}, {320, 100}, "CLOSE", pal::kAccent);
  // The listener holds a raw pointer, and the component it points to sits on the panel that also
  // contains this button.
  close->onClick.AddListener([closer] { closer->ClosePanel(); });
  // Hidden only after the whole tree is built; whoever shows the panel has to activate it.
  panel->SetActive(false);
  return panel;
}

}  // namespace arena
