#pragma once
// The numbers of a fighter that follow from its ratings and the hit rules that need no
// scene: statistics, running speed, skill-effect speed, the jump push and the way armor and
// health absorb an enemy strike. Pure functions, so they can be checked on their own.
namespace arena {

class FighterRules {
 public:
  // Ratings run on a 0-15 scale; speed-like values saturate at level 15.
  static constexpr float kLevelScale = 15.0f;
  // Part of an enemy strike that armor takes, and part that reaches health while armor holds.
  static constexpr float kArmorShare = 0.5f;
  static constexpr float kHealthShare = 0.2f;

  // Effective level = upgrade level (0-4) + base rating - 4.
  static int EffectiveLevel(int upgradeLevel, int baseValue) { return upgradeLevel + baseValue - 4; }
  // Damage of the weapon (from the weapon level) and of the skill (from the jump level).
  static float DamageAttack(int weaponLevel) { return 15.0f * weaponLevel + 60.0f; }
  static float DamageSkill(int jumpLevel) { return 15.0f * jumpLevel + 60.0f; }
  // Health, and equally armor, of an offline fighter.
  static float Vitality(int weaponLevel, int jumpLevel, int speedLevel) {
    return 10.0f * static_cast<float>(weaponLevel + jumpLevel + speedLevel);
  }
  // Top running speed: level 4 runs at about 10.87, level 13 at about 15.07.
  static float RunSpeed(int speedLevel) { return 9.0f + 7.0f * Saturate(speedLevel); }
  // Launch speed of the skill effect: 18 at jump level 4, 36 at level 13.
  static float SkillEffectSpeed(int jumpLevel) { return 10.0f + 30.0f * Saturate(jumpLevel); }
  // The forward push of the heavy swing.
  static float JumpForwardForce(int weaponLevel) { return 1600.0f + 900.0f * Saturate(weaponLevel); }
  static constexpr float kJumpUpForce = 525.0f;

  // One enemy strike of `damage` on an offline fighter: armor takes half, and while it holds a
  // fifth of the strike reaches health; the part armor cannot take reaches health twice over;
  // with no armor left the whole strike does.
  static void AbsorbEnemyStrike(float& armor, float& hp, float damage);

  static float Clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

 private:
  static float Saturate(int level) { return Clamp01(static_cast<float>(level) / kLevelScale); }
};

}  // namespace arena
