/*
 * Runs one entry's buy buttons, from wiring to payment. OnCreate fills the references that are
 * still empty by child position and hooks up both buttons. CheckBuy redraws the buttons from the
 * saved ownership flag and balances, and ButtonBuyCharacter changes those saved values and then
 * runs CheckBuy again. The entry keeps no copy of a balance, so what it shows is only as fresh as
 * the last CheckBuy, which CharacterPage also calls when it refreshes.
 */
#include "menus/CharacterInPage.h"

#include <glm/glm.hpp>

#include "menus/CharacterPage.h"
#include "menus/MainMenu.h"
#include "platform/core/Node.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"
#include "settings/SoundManager.h"

namespace arena {
namespace {
Node* Face(const Ref<Button>& button) {
  const Button* b = button.Get();
  return b ? b->GetNode()->GetChild(0) : nullptr;
}

void Tint(const Ref<Button>& button, const glm::vec4& color) {
  if (Node* face = Face(button))
    if (auto* image = face->GetComponent<Image>()) image->SetColor(color);
}

void SetShown(Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

Button* ChildButton(Node* holder, int index) {
  Node* n = holder ? holder->GetChild(index) : nullptr;
  return n ? n->GetComponent<Button>() : nullptr;
}

Label* PriceLabel(const Ref<Button>& button) {
  Node* face = Face(button);
  Node* price = face ? face->GetChild(1) : nullptr;
  return price ? price->GetComponent<Label>() : nullptr;
}
}  // namespace

void CharacterInPage::OnCreate() {
  Node* n = GetNode();
  // References that are already set are kept. The buttons have to be found before the price
  // labels, because PriceLabel starts from the button.
  if (!backgroundChoose) backgroundChoose = n->GetChild(0);
  Node* buttons = n->GetChild(3);
  if (!buttonTry) buttonTry = ChildButton(buttons, 0);
  if (!buttonBuyMoney) buttonBuyMoney = ChildButton(buttons, 1);
  if (!buttonBuyGem) buttonBuyGem = ChildButton(buttons, 2);
  if (!buyMoneyText) buyMoneyText = PriceLabel(buttonBuyMoney);
  if (!buyGemText) buyGemText = PriceLabel(buttonBuyGem);
  // The handlers hold a Ref and test it on each press, so a press does nothing once the Ref no
  // longer yields the entry.
  Ref<CharacterInPage> self(this);
  for (int type : {0, 1}) {
    Button* b = (type == 0 ? buttonBuyMoney : buttonBuyGem).Get();
    if (b)
      b->onClick.AddListener([self, type] {
        if (CharacterInPage* e = self.Get()) e->ButtonBuyCharacter(type);
      });
  }
}

// Both buttons start out disabled and tinted as unavailable, and only the checks further down turn
// one on. Each early return therefore leaves both of them off.
void CharacterInPage::CheckBuy() {
  const MainMenu* menu = MainMenu::Instance;
  const glm::vec4 unavailable = menu ? menu->unavailableColor : glm::vec4(0.45f, 0.45f, 0.5f, 1.0f);
  for (const Ref<Button>* b : {&buttonBuyMoney, &buttonBuyGem}) {
    if (Button* button = b->Get()) button->SetInteractable(false);
    Tint(*b, unavailable);
  }
  if (Label* l = buyMoneyText.Get()) l->SetText(std::to_string(kMoneyPrice));
  if (Label* l = buyGemText.Get()) l->SetText(std::to_string(kGemPrice));
  const int e = idCharacter;
  if (e > kLastSold) return;
  // An owned character swaps its prices for the owned markers, and the buttons stay disabled from
  // the reset above.
  if (SaveData::IsFlagSet(PrefsKeys::CharacterIsOwned(e))) {
    if (Label* l = buyMoneyText.Get()) l->GetNode()->SetActive(false);
    if (Node* face = Face(buttonBuyMoney)) SetShown(face->GetChild(2), true);
    if (Label* l = buyGemText.Get()) l->GetNode()->SetActive(false);
    if (Node* face = Face(buttonBuyGem)) {
      SetShown(face->GetChild(2), false);
      SetShown(face->GetChild(3), true);
    }
    return;
  }
  const int money = Prefs::GetInt(PrefsKeys::Money);
  const int gems = Prefs::GetInt(PrefsKeys::Gem);
  if (money < kMoneyPrice && gems < kGemPrice) return;
  // The money button also needs an empty CharacterIsMustBuy entry, while the gem button depends on
  // the balance alone. With 20000 money, 50 gems and that entry empty, only the money button comes
  // on.
  if (money >= kMoneyPrice && Prefs::GetString(PrefsKeys::CharacterIsMustBuy(e)).empty()) {
    if (Button* b = buttonBuyMoney.Get()) b->SetInteractable(true);
    if (menu) Tint(buttonBuyMoney, menu->moneyBuyColor);
  }
  if (gems >= kGemPrice) {
    if (Button* b = buttonBuyGem.Get()) b->SetInteractable(true);
    if (menu) Tint(buttonBuyGem, menu->gemBuyColor);
  }
}

void CharacterInPage::ButtonBuyCharacter(int type) {
  const int e = idCharacter;
  // Read before any payment, so the coin sound below can tell a new purchase from a character
  // already owned.
  const bool ownedBefore = SaveData::IsFlagSet(PrefsKeys::CharacterIsOwned(e));
  if (type == 1) {
    const int gems = Prefs::GetInt(PrefsKeys::Gem);
    // The balance is read again at the press, so an outdated button cannot push it below zero: 250
    // gems leave 50, and 199 buy nothing.
    if (gems >= kGemPrice) {
      Prefs::SetInt(PrefsKeys::Gem, gems - kGemPrice);
      SaveData::SetFlag(PrefsKeys::CharacterIsOwned(e));
    }
  } else if (type == 0) {
    const int money = Prefs::GetInt(PrefsKeys::Money);
    if (money >= kMoneyPrice) {
      Prefs::SetInt(PrefsKeys::Money, money - kMoneyPrice);
      SaveData::SetFlag(PrefsKeys::CharacterIsOwned(e));
    }
  }
  if (!ownedBefore && SaveData::IsFlagSet(PrefsKeys::CharacterIsOwned(e)) && SoundManager::Instance)
    SoundManager::Instance->PlaySoundCoin();
  if (MainMenu::Instance) MainMenu::Instance->UpdateMainMenuUI();
  // This must follow the flag write, since SetIDCharacter stores the selection only for an owned
  // or trial character. It moves highlights without redrawing buy buttons, hence the CheckBuy
  // after it.
  if (CharacterPage::Instance) CharacterPage::Instance->SetIDCharacter(e);
  CheckBuy();
  PlayClick();
}

}  // namespace arena
