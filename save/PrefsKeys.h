#pragma once
// Every key the game keeps in the preferences store: the save format. Key texts are
// case-sensitive and binding (stored progress must stay readable). Composite keys join
// fixed words and decimal numbers with no separator and no padding:
//   CharacterLevelWeapon(3) == "Character3LevelWeapon", ChapterStageClear(2, 7) == "Chapter2Stage7Clear".
// Flags are strings: "OK" when set, absent or "" when not.
#include <string>

namespace arena::PrefsKeys {

inline constexpr const char* kFlagSet = "OK";

// --- profile and currencies ---
inline constexpr const char* Money = "Money";
inline constexpr const char* Gem = "Gem";
inline constexpr const char* Elo = "Elo";
inline constexpr const char* NamePlayer = "NamePlayer";
inline constexpr const char* FirstPlayername = "FirstPlayername";
inline constexpr const char* FirstElo = "FirstElo";
inline constexpr const char* FirstMoney = "FirstMoney";
inline constexpr const char* FirstGem = "FirstGem";

// --- characters (ids 0-11; trial keys are swept for ids 0-21) ---
inline constexpr const char* CurrentCharacter = "CurrentCharacter";
inline constexpr const char* IDCharacterTry = "IDCharacterTry";
std::string CharacterIsOwned(int c);
std::string CharacterIsMustBuy(int c);
std::string TimeIDTry(int c);
std::string CharacterWeapon(int c);
std::string CharacterJump(int c);
std::string CharacterSpeed(int c);
std::string CharacterLevelWeapon(int c);
std::string CharacterLevelJump(int c);
std::string CharacterLevelSpeed(int c);

// --- mode selection and match set-up ---
inline constexpr const char* IDTypeGame = "IDTypeGame";
inline constexpr const char* TypeGame = "TypeGame";
inline constexpr const char* OfflineMode = "OfflineMode";
inline constexpr const char* SizeRoom = "SizeRoom";
inline constexpr const char* ModeGame2 = "ModeGame2";
inline constexpr const char* Level = "Level";
inline constexpr const char* Score1 = "Score1";
inline constexpr const char* Score2 = "Score2";

// --- match results and the rating prompt ---
inline constexpr const char* MoneyResult = "MoneyResult";
inline constexpr const char* CountRateGame = "CountRateGame";
inline constexpr const char* RateGame = "RateGame";

// --- progression screens ---
inline constexpr const char* CurrentChapter = "CurrentChapter";
inline constexpr const char* CurrentStage = "CurrentStage";
inline constexpr const char* CurrentRound = "CurrentRound";
inline constexpr const char* CurrentMap = "CurrentMap";
inline constexpr const char* LevelAI = "LevelAI";
inline constexpr const char* IDEnemyTraining = "IDEnemyTraining";

// --- game database ---
// field: "Level", "Exp", "HP", "Attack", "Defense", "Skill", "ExtraHP", "ExtraAttack",
// "ExtraDefense", "ExtraSkill".
std::string CharacterRecord(int c, const std::string& field);
// slotKind "Inventory" or "Rune"; suffix "Owned", "Unlock", "Value", "ExtraValue", "Level", "Rank".
std::string CharacterSlot(int c, const std::string& slotKind, int k, const std::string& suffix);
// list: "Chapter"+ch+"Stage"+s or "League"+i.
std::string StoredEnemy(const std::string& list, int n, const std::string& field);
std::string StoredEnemySlot(const std::string& list, int n, const std::string& slotKind, int k,
                            const std::string& suffix);
std::string ChapterStageList(int ch, int s);
std::string LeagueList(int i);
inline constexpr const char* FirstCreateDatabaseCampaign = "FirstCreateDatabaseCampaign";
inline constexpr const char* FirstCreateDatabaseLeague = "FirstCreateDatabaseLeague";
std::string Reward(int r);
std::string ChapterStageClear(int ch, int s);
std::string ChapterClear(int ch);
std::string CharacterRoundOfLeagueClear(int c, int r);

// --- settings and control layout ---
inline constexpr const char* Sound = "Sound";
inline constexpr const char* SoundSlider = "SoundSlider";
inline constexpr const char* Quality = "Quality";
inline constexpr const char* AutoAim = "AutoAim";
inline constexpr const char* FirstSound = "FirstSound";
inline constexpr const char* FirstSoundSlider = "FirstSoundSlider";
inline constexpr const char* FirstQuality = "FirstQuality";
// Flag: team colours and health bars use the colour-blind-safe palette.
inline constexpr const char* ColorBlindPalette = "ColorBlindPalette";
// Touch controls: 0 (absent) the RUN and turn buttons, 1 the thumb stick (see TouchLayout.h).
inline constexpr const char* TouchLayout = "TouchLayout";
// Longest Survival run so far, in seconds (float).
inline constexpr const char* BestSurvivalTime = "BestSurvivalTime";
// control: "Fire", "Reload", "Run", "Aim", "Jump"; axis: "X" or "Y".
std::string CurrentControl(const std::string& control, const std::string& axis);
std::string DefaultControl(const std::string& control, const std::string& axis);

// --- ads and promotion ---
inline constexpr const char* RequestRewardAds = "RequestRewardAds";
inline constexpr const char* SuccessLoadAds = "SuccessLoadAds";
inline constexpr const char* VideoAdRewarded = "VideoAdRewarded";
inline constexpr const char* IDGamePopupAds = "IDGamePopupAds";
inline constexpr const char* FirstIDGamePopupAds = "FirstIDGamePopupAds";

}  // namespace arena::PrefsKeys
