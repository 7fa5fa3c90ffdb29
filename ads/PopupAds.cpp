/*
 * Shows one promoted game per start and stores the index for the next start, so the rotation
 * carries on across runs through the preferences. The click opens the store page of the game on
 * display.
 */
#include "ads/PopupAds.h"

#include "menus/StoreLinks.h"
#include "platform/core/Application.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "save/PrefsKeys.h"
#include "settings/SoundManager.h"

namespace arena {

void PopupAds::OnStart() {
  const int covers = static_cast<int>(listCover.size());
  if (Prefs::GetString(PrefsKeys::FirstIDGamePopupAds).empty()) {
    Prefs::SetInt(PrefsKeys::IDGamePopupAds, covers - 1);
    Prefs::SetString(PrefsKeys::FirstIDGamePopupAds, PrefsKeys::kFlagSet);
  }
  idGame = Prefs::GetInt(PrefsKeys::IDGamePopupAds);
  // With an empty list this gives 0, and the size checks below then leave the cover and name
  // untouched.
  if (idGame < 0 || idGame >= covers) idGame = 0;  // a stored index from a longer list
  if (Image* cover = coverImage.Get(); cover && idGame < covers)
    cover->SetTexture(listCover[static_cast<size_t>(idGame)]);
  if (Label* name = nameGameText.Get(); name && idGame < static_cast<int>(listNameGame.size()))
    name->SetText(listNameGame[static_cast<size_t>(idGame)]);
  if (Button* link = buttonLinkToGooglePlay.Get())
    link->onClick.ReplaceListeners([this, shown = idGame] { LinkToGooglePlay(shown); });
  int next = idGame + 1;
  // The skip comes before the wrap: with 19 covers, 17 leads to 18, then 19, which is past the end
  // and becomes 0.
  if (next == kSkippedEntry) ++next;
  if (next > covers - 1) next = 0;
  Prefs::SetInt(PrefsKeys::IDGamePopupAds, next);
}

// An id out of range still plays the click sound.
void PopupAds::LinkToGooglePlay(int id) {
  if (id >= 0 && id < StoreLinks::kPromotedGameCount) Application::OpenURL(StoreLinks::PromotedGame(id));
  PlayClick();
}

}  // namespace arena
