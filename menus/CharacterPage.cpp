/*
 * Keeps the grid's highlight and the saved character selection in step. A press on an entry goes
 * through SetIDCharacter, which may store the choice, while UpdateCharacterPageUI works the other
 * way and redraws each entry from the saved choice. Entries without a Button component get no
 * press handler but are still redrawn.
 */
#include "menus/CharacterPage.h"

#include "menus/CharacterInPage.h"
#include "menus/MainMenu.h"
#include "platform/core/Node.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"
#include "settings/SoundManager.h"

namespace arena {

void CharacterPage::OnCreate() {
  RegisterInstance();
  Ref<CharacterPage> self(this);
  for (const Ref<CharacterInPage>& entry : listCharacter) {
    CharacterInPage* e = entry.Get();
    if (!e) continue;
    auto* button = e->GetNode()->GetComponent<Button>();
    if (!button) continue;
    // The id is copied into the handler, so an entry needs its idCharacter set before the page is
    // created.
    const int id = e->idCharacter;
    button->onClick.AddListener([self, id] {
      if (CharacterPage* page = self.Get()) page->SetIDCharacter(id);
    });
  }
}

void CharacterPage::OnDestroy() { UnregisterInstance(); }

void CharacterPage::OnStart() {
  UpdateCharacterPageUI();
  isDoneStart = true;
}

void CharacterPage::OnActivate() {
  // Activations before OnStart are skipped, and OnStart does the first refresh itself.
  if (isDoneStart) UpdateCharacterPageUI();
}

void CharacterPage::OnDeactivate() {
  if (isDoneStart) UpdateCharacterPageUI();
}

void CharacterPage::UpdateCharacterPageUI() {
  // Rereading the saved choice drops a highlight that was only resting on a character not chosen
  // for play.
  idCharacter = Prefs::GetInt(PrefsKeys::CurrentCharacter);
  for (const Ref<CharacterInPage>& entry : listCharacter) {
    CharacterInPage* e = entry.Get();
    if (!e) continue;
    if (Node* highlight = e->backgroundChoose.Get()) highlight->SetActive(e->idCharacter == idCharacter);
    e->CheckBuy();
  }
}

void CharacterPage::SetIDCharacter(int id) {
  // A trial value other than -1 counts as on trial here.
  if (SaveData::IsFlagSet(PrefsKeys::CharacterIsOwned(id)) || Prefs::GetInt(PrefsKeys::TimeIDTry(id)) != -1)
    Prefs::SetInt(PrefsKeys::CurrentCharacter, id);
  idCharacter = id;
  for (const Ref<CharacterInPage>& entry : listCharacter)
    if (CharacterInPage* e = entry.Get())
      if (Node* highlight = e->backgroundChoose.Get()) highlight->SetActive(e->idCharacter == id);
  if (MainMenu::Instance) MainMenu::Instance->UpdateMainMenuUI();
  PlayClick();
}

}  // namespace arena
