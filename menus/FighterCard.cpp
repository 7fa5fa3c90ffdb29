/*
 * Draws a fighter's portrait, level, power and slots into blocks addressed by child index.
 * ShowPlayer and ShowOpponent differ only in which database records they read: each hands ShowCard
 * a function that turns a slot's record into a SlotState, and ShowCard and ShowSlot do the drawing
 * for both. The path helpers tolerate missing nodes, so an incomplete layout loses those parts and
 * the rest is still drawn.
 */
#include "menus/FighterCard.h"

#include <algorithm>

#include "menus/MainMenu.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "save/HandleDatabase.h"
#include "save/PrefsKeys.h"

namespace arena {

namespace PageLayout {

// The null test comes before each step, so a gap anywhere in the path ends the walk. An empty path
// returns the node itself, which lets LabelAt and ButtonAt work directly on a node.
Node* At(Node* node, std::initializer_list<int> path) {
  for (int index : path) {
    if (!node) return nullptr;
    node = node->GetChild(index);
  }
  return node;
}

Label* LabelAt(Node* node, std::initializer_list<int> path) {
  Node* n = At(node, path);
  return n ? n->GetComponent<Label>() : nullptr;
}

Button* ButtonAt(Node* node, std::initializer_list<int> path) {
  Node* n = At(node, path);
  return n ? n->GetComponent<Button>() : nullptr;
}

void SetText(Node* node, std::initializer_list<int> path, const std::string& text) {
  if (Label* l = LabelAt(node, path)) l->SetText(text);
}

void SetActive(Node* node, std::initializer_list<int> path, bool active) {
  if (Node* n = At(node, path)) n->SetActive(active);
}

// With no image, no menu or an id outside the avatar list, the picture keeps the texture it had.
void SetPortrait(Node* picture, int idCharacter) {
  Image* image = picture ? picture->GetComponent<Image>() : nullptr;
  const MainMenu* menu = MainMenu::Instance;
  if (!image || !menu || idCharacter < 0 || idCharacter >= static_cast<int>(menu->listRenderTextureAvatar.size()))
    return;
  image->SetTexture(menu->listRenderTextureAvatar[static_cast<size_t>(idCharacter)]);
}

void SetTint(Node* node, const glm::vec4& color) {
  if (Image* image = node ? node->GetComponent<Image>() : nullptr) image->SetColor(color);
}

// The clamp keeps the result between a and b: from 0 to 385, t = 0.5 gives 192.5 and t = 1.2 gives
// 385.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace PageLayout

namespace FighterCard {
namespace {
using namespace PageLayout;

// The common form of a slot for the player and for opponents, so ShowSlot need not know where the
// record came from. Level counts from 0, and rank is an index into the menu's listRankSlot.
struct SlotState {
  bool unlocked = false;
  bool owned = false;
  int level = 0;
  int rank = 0;
};

void ShowSlot(Node* slot, const SlotState& s) {
  if (!slot) return;
  // The frame and the lock are opposites, so both are set on each call; a reused card would
  // otherwise keep the state of the previous fighter.
  SetActive(slot, {0}, s.unlocked);
  SetActive(slot, {1}, !s.unlocked);
  Node* item = At(slot, {2});
  if (!item) return;
  item->SetActive(s.owned);
  // An empty slot keeps its old level text and badge, which do not show because the item above
  // them is inactive.
  if (!s.owned) return;
  SetText(item, {0, 1}, "LV. " + std::to_string(s.level + 1));
  Image* badge = At(item, {0}) ? At(item, {0})->GetComponent<Image>() : nullptr;
  const MainMenu* menu = MainMenu::Instance;
  // A rank past the end of the list leaves the badge texture as it was.
  if (badge && menu && s.rank < static_cast<int>(menu->listRankSlot.size()))
    badge->SetTexture(menu->listRankSlot[static_cast<size_t>(s.rank)]);
}

// slotOf is called as slotOf(rune, k) for each slot, first the equipment (kind 0) and then the
// runes (kind 1). It is not kept after the call, so callers may pass a lambda that captures their
// locals by reference.
template <class SlotOf>
void ShowCard(Node* portraitBlock, Node* infoBlock, int character, int level, int cp, SlotOf slotOf) {
  ShowPortrait(portraitBlock, character);
  SetText(infoBlock, {2, 0, 0}, "LV." + std::to_string(level + 1));
  SetText(infoBlock, {2, 1, 0}, std::to_string(cp) + " CP");
  for (int kind = 0; kind < 2; ++kind)
    for (int k = 0; k < HandleDatabase::kSlotCount; ++k) ShowSlot(At(infoBlock, {3, kind, 1, k}), slotOf(kind == 1, k));
}
}  // namespace

void ShowPortrait(Node* portraitBlock, int idCharacter) {
  Node* picture = At(portraitBlock, {2});
  SetPortrait(picture, idCharacter);
  // Ids count from 0 and titles from 1, so id 0 reads "CHARACTER #1".
  SetText(picture, {0, 0}, "CHARACTER #" + std::to_string(idCharacter + 1));
}

void ShowPlayer(Node* portraitBlock, Node* infoBlock, int c) {
  const HandleDatabase* db = HandleDatabase::Instance;
  if (!db) return;
  ShowCard(portraitBlock, infoBlock, c, db->ReturnLevel(c), db->ReturnCP(c), [&](bool rune, int k) {
    SlotState s;
    // Unlocked needs the exact flag value, whereas owned below needs only a string that is not
    // empty.
    s.unlocked = (rune ? db->ReturnUnlockRune(c, k) : db->ReturnUnlockInventory(c, k)) == PrefsKeys::kFlagSet;
    s.owned = !(rune ? db->ReturnOwnedRune(c, k) : db->ReturnOwnedInventory(c, k)).empty();
    s.level = rune ? db->ReturnLevelRune(c, k) : db->ReturnLevelInventory(c, k);
    s.rank = rune ? db->ReturnRankRune(c, k) : db->ReturnRankInventory(c, k);
    return s;
  });
}

// The list name and n together pick the stored opponent, so both go into each lookup. Without a
// database the card is left as it was.
void ShowOpponent(Node* portraitBlock, Node* infoBlock, const std::string& name, int n) {
  const HandleDatabase* db = HandleDatabase::Instance;
  if (!db) return;
  ShowCard(portraitBlock, infoBlock, db->ReturnIDCharacterEnemy(name, n), db->ReturnLevelEnemy(name, n),
           db->ReturnCPEnemy(name, n), [&](bool rune, int k) {
             SlotState s;
             s.unlocked = (rune ? db->ReturnUnlockRuneEnemy(name, n, k) : db->ReturnUnlockInventoryEnemy(name, n, k)) ==
                          PrefsKeys::kFlagSet;
             s.owned =
                 !(rune ? db->ReturnOwnedRuneEnemy(name, n, k) : db->ReturnOwnedInventoryEnemy(name, n, k)).empty();
             s.level = rune ? db->ReturnLevelRuneEnemy(name, n, k) : db->ReturnLevelInventoryEnemy(name, n, k);
             s.rank = rune ? db->ReturnRankRuneEnemy(name, n, k) : db->ReturnRankInventoryEnemy(name, n, k);
             return s;
           });
}

}  // namespace FighterCard
}  // namespace arena
