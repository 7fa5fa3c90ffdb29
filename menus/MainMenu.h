#pragma once
// The controller of the "MainMenu" scene: seeds the save on first run, shows the profile
// and the selected character with its ratings, lets the player pick one of six modes and
// starts a match by fading to black and loading the gameplay scene of that mode. It also
// runs the once-a-second expiry sweep of character trials, the rating prompt, the name
// panel and the menu's panels. Other screens call UpdateMainMenuUI after changing money,
// gems, ownership or the selected character.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/World.h"

namespace arena {

class Image;
class Label;
class Button;

class MainMenu : public Component, public SceneSingleton<MainMenu> {
 public:
  static constexpr int kTrialSweepIds = 22;  // trial keys 0-21 are swept (ids 12-21 have no character)

  // --- scene references ---
  Ref<Image> bgTranstation;  // full-screen black overlay for fades
  Ref<Label> eloText, namePlayerText, moneyText, gemText;
  glm::vec4 moneyBuyColor{1.0f, 0.62f, 0.12f, 1.0f};
  glm::vec4 gemBuyColor{0.62f, 0.34f, 0.95f, 1.0f};
  glm::vec4 tryButtonColor{0.22f, 0.52f, 0.95f, 1.0f};
  glm::vec4 unavailableColor{0.45f, 0.45f, 0.5f, 1.0f};
  Ref<Node> rateGamePanel, namePlayerPanel, failedLeaguePanel, winningLeaguePanel, rewardsLeaguePanel, settingPanel,
      moreGamePanel;
  // Mode buttons; child 0 of each is its selected highlight, child 1 of the level button a label.
  Ref<Button> ioButton, deathmatchButton, soloButton, battleRoyaleButton, levelButton, survivalButton;
  int maxTimeTry = 120;  // seconds of a character trial
  // Child 0: portrait (its child 0 holds the title label); children 1-3: rating rows for
  // weapon, jump and speed (child 1 max bar, 2 current bar, 3 starting bar, 5 level label,
  // 6 upgrade button).
  Ref<Node> groupInformation;
  // Each character's name (the portrait's title) and its line on weapon and skill, in
  // character order; a character without an entry shows "CHARACTER #n".
  std::vector<std::string> characterNames, characterDescriptions;
  Ref<Label> descriptionText;
  Ref<Node> listAvatarGO;                         // the models that render the portraits; hidden 0.2 s after start once all are drawn
  std::vector<Ref<Node>> listCharacterGO;         // one model per character; only the selected one shows
  std::vector<uint32_t> listRenderTextureAvatar;  // portrait texture per character, released with the menu
  std::vector<uint32_t> listRankSlot;             // rank badge per item rank
  // Character action buttons: the try button's child 0 is its label; the buy and play
  // objects hold their button at child 0.
  Ref<Node> tryButtonGO, buyButtonGO, selectedButtonGO, playButtonGO;

  float time = 0;
  int tempIDCharacter = -1;

  // --- button handlers ---
  void ButtonModeGame(int type);
  void OnClickPlay();
  void OnClickWatchAdToReciveMoney();
  void OnClickWatchAdToTryCharacter();
  void PanelNamePlayer();
  void PanelFailedLeague();
  void PanelWinningLeague();
  void PanelRewardsLeague();
  void PanelSetting();
  void PanelMoreGame();
  void RateGame();
  void LaterRateGame();
  void NeverRateGame();
  void LinkToGooglePlay(int idGame);
  void ExitGame();
  void Ranking();
  // Character selection, purchase and upgrades: see CharacterScreen.

  // --- other operations ---
  void UpdateMainMenuUI();
  // Second of the local day: hour * 3600 + minute * 60 + second (0-86399).
  static int ReturnNowTimeBySecond();
  void SetupDatabase();
  // "MM:SS" of a trial's remaining seconds.
  static std::string FormatRemaining(int seconds);
  int CharacterCount() const;
  // Closes the panel or page on top (as its close, back or cancel button would); false when
  // none is open. Escape calls it.
  bool CloseTopPanel();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void SetCharacterActionButtons(int c);
  void ApplyModeRow(int type);
  void SetProfileLabels();
  void SetRatingRow(int row, int rating, int level);
  Routine HidePortraitModels();
  bool fadingOut_ = false;
  RoutineHandle fadeIn_;
};

}  // namespace arena
