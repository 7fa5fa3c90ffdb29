/*
 * Builds the character page of the menu and the button that opens it. BuildCharacterPage makes a
 * hidden modal, fills its grid with one Entry per character and collects the entries in the page's
 * component. An Entry stacks highlight, portrait, name and buttons in a fixed order, since its
 * children are numbered. Opening and closing are wired here through click listeners. The menu's
 * avatar textures and names are read while the entries are built, so they have to be filled in
 * beforehand.
 */
#include "content/scenes/CharacterScreenContent.h"

#include <string>

#include "content/ads/AdsContent.h"
#include "content/ui/UiKit.h"
#include "menus/CharacterInPage.h"
#include "menus/CharacterPage.h"
#include "menus/CharacterScreen.h"
#include "menus/MainMenu.h"
#include "menus/UIPanel.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "settings/SoundManager.h"

namespace arena {
namespace {
using namespace ui;
namespace pal = ui::palette;

// Twelve entries in six columns make two rows, and the grid's height in BuildCharacterPage is
// written for exactly two.
constexpr int kCharacters = 12;
constexpr int kColumns = 6;
constexpr glm::vec2 kEntry{250, 372};
constexpr glm::vec2 kBuy{222, 56};

// A buy button: child 0 the face (tinted), whose child 0 is the currency icon, child 1 the
// price; the money face's child 2 is its owned marker; the gem face's child 2 a second gem
// and child 3 its owned marker.
Button* BuyButton(Node* parent, const std::string& name, glm::vec2 offset, bool gems) {
  Node* node = Rect(name, parent, Anchor::Top, offset, kBuy);
  auto* button = node->AddComponent<Button>();
  Node* face = Fill("Face", node);
  AddPanel(face, gems ? pal::kPurple : pal::kAccent, true, 26);
  Node* icon = Rect("Icon", face, Anchor::Left, {10, 0}, {40, 40});
  AddIcon(icon, gems ? IconAtlas::Icon::Gem : IconAtlas::Icon::Coin, gems ? pal::kPurple : pal::kGold);
  Node* price = Rect("Price", face, Anchor::Right, {-14, 0}, {150, 50});
  AddLabel(price, gems ? "200" : "20000", 30.0f, pal::kWhite, Label::Alignment::MiddleRight);
  if (gems) {
    Node* spark = Rect("Gem", face, Anchor::Left, {40, 0}, {26, 26});
    AddIcon(spark, IconAtlas::Icon::Gem, pal::kWhite);
  }
  Node* owned = Rect("Owned", face, Anchor::Right, {-14, 0}, {150, 50});
  AddLabel(owned, "OWNED", 28.0f, pal::kWhite, Label::Alignment::MiddleRight);
  owned->SetActive(false);
  return button;
}

CharacterInPage* Entry(MainMenu* menu, Node* grid, int id) {
  // The id is split into column and row: id 7 is column 1 of row 1, at (270, 392) with the gaps of
  // 20.
  const glm::vec2 offset{(id % kColumns) * (kEntry.x + 20.0f), (id / kColumns) * (kEntry.y + 20.0f)};
  Node* node = Rect("Character" + std::to_string(id), grid, Anchor::TopLeft, offset, kEntry);
  AddPanel(node, pal::kPanelLight, true, 28);
  node->AddComponent<Button>();
  // The gold panel reaches 8 units past the entry and the face inside it is drawn in by 8, so only
  // a gold border shows. Neither takes raycasts, so clicks still reach the entry's own button.
  Node* highlight = Fill("Highlight", node, -8.0f);  // child 0
  AddPanel(highlight, pal::kGold, true, 34)->SetRaycastTarget(false);
  AddPanel(Fill("Face", highlight, 8.0f), pal::kPanelLight, true, 28)->SetRaycastTarget(false);
  highlight->SetActive(false);
  Node* portrait = Rect("Portrait", node, Anchor::Top, {0, 16}, {190, 190});  // child 1
  Image* picture = AddPanel(portrait, {1, 1, 1, 1}, false);
  picture->SetRaycastTarget(false);
  // With fewer textures than characters, the portrait stays a plain white square.
  if (id < static_cast<int>(menu->listRenderTextureAvatar.size()))
    picture->SetTexture(menu->listRenderTextureAvatar[static_cast<size_t>(id)]);
  Node* name = Rect("Name", node, Anchor::Top, {0, 212}, {240, 40});  // child 2
  // An id past the end of the name list gets a numbered name counted from 1, so id 6 reads
  // "CHARACTER #7".
  const bool named = id < static_cast<int>(menu->characterNames.size());
  AddLabel(name, named ? menu->characterNames[static_cast<size_t>(id)] : "CHARACTER #" + std::to_string(id + 1), 27.0f,
           pal::kGold);
  // Starts at 252 and ends at 372, the bottom of the entry. The try button's offset of -240 lifts
  // it back to 12 below the entry's top.
  Node* buttons = Rect("Buttons", node, Anchor::Top, {0, 252}, {kEntry.x, 120});  // child 3
  // Child 0: the rewarded try button, over the portrait's corner.
  AdsContent::BuildTryButton("Try", buttons, Anchor::Top, {62, -240}, {118, 48}, id);
  BuyButton(buttons, "BuyMoney", {0, 0}, false);
  BuyButton(buttons, "BuyGem", {0, 62}, true);
  auto* entry = node->AddComponent<CharacterInPage>();
  entry->idCharacter = id;
  return entry;
}
}  // namespace

// Looks for an earlier button first, so the menu can create it early for its place in the drawing
// order and BuildCharacterPage then binds that same one.
Button* CharacterPageButton(Node* canvas) {
  if (Node* existing = canvas->FindChild("Characters")) return existing->GetComponent<Button>();
  return MakeButton("Characters", canvas, Anchor::TopLeft, {30, 172}, {360, 78}, "CHARACTERS", pal::kBlue, 34.0f);
}

CharacterScreen* AddCharacterScreen(MainMenu* menu) { return menu->GetNode()->AddComponent<CharacterScreen>(); }

Node* BuildCharacterPage(MainMenu* menu, Node* canvas) {
  Node* page = MakeModal("CharacterPage", canvas, {1720, 960}, "CHARACTERS");
  Node* window = page->GetChild(0);
  // Comes to 1600 by 764, which fits the 1720 by 960 window below its title.
  Node* grid = Rect("Grid", window, Anchor::Top, {0, 120}, {kColumns * (kEntry.x + 20.0f) - 20.0f, 2 * kEntry.y + 20});
  auto* component = page->AddComponent<CharacterPage>();
  for (int id = 0; id < kCharacters; ++id) component->listCharacter.push_back(Entry(menu, grid, id));
  Node* hint = Rect("Hint", window, Anchor::Bottom, {0, -28}, {1500, 50});
  AddLabel(hint, "CHARACTERS #7 TO #12 ARE SOLD IN THE MENU FOR 10000", 28.0f, pal::kMuted);
  auto* closer = page->AddComponent<UIPanel>();
  Button* close = MakeButton("Close", window, Anchor::TopRight, {-24, 24}, {84, 84}, "", pal::kRed);
  AddIcon(Rect("X", close->GetNode(), Anchor::Center, {0, 0}, {46, 46}), IconAtlas::Icon::Close, pal::kWhite);
  // The button lies under the page that carries closer, so a plain pointer will do. The open
  // button lies outside the page and takes a Ref.
  close->onClick.AddListener([closer] { closer->ClosePanel(); });
  page->SetActive(false);

  Button* open = CharacterPageButton(canvas);
  Ref<Node> pageRef(page);
  open->onClick.AddListener([pageRef] {
    if (Node* p = pageRef.Get()) p->SetActive(true);
    PlayClick();
  });
  return page;
}

}  // namespace arena
