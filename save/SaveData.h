#pragma once
// First-run seeding of the save and small helpers over the preferences store.
#include <string>

namespace arena {

struct BaseRatings {
  int weapon;
  int jump;
  int speed;
};

class SaveData {
 public:
  static constexpr int kCharacterCount = 12;
  // The base ratings every character starts with; each row sums to 24.
  static const BaseRatings& BaseRatingsOf(int characterId);

  // Run every time the main menu is created: resets the two score keys, then SeedFirstRun.
  static void SeedMainMenu();
  // The first-run defaults, whatever scene the game starts in: seeds the profile, mode and
  // base ratings, money and gems under their own first-run flags (a store that has some
  // flags but not others is completed without touching what is there), and marks character
  // 0 as owned. A store that has them all is left as it is.
  static void SeedFirstRun();
  // Writes the base-rating table (for each character: weapon, jump, speed).
  static void WriteBaseRatings();

  static bool IsFlagSet(const std::string& key);
  static void SetFlag(const std::string& key);
};

// "00" number format: at least two digits (5 -> "05", 123 -> "123").
std::string TwoDigits(int value);
// "000" number format: at least three digits.
std::string ThreeDigits(int value);

}  // namespace arena
