// The combat sounds in a real Level match: the fighter's swing and skill play their cues at
// their animation moments, and enemies struck by the fighter sound their hits and deaths.
#include "RealScene.h"
#include "fighters/Player.h"
#include "fighters/SoundCues.h"
#include "fighters/SoundGameplayManager.h"
#include "match/AutoplayBrain.h"

namespace arena::test {
namespace {

class CombatSoundTest : public RealSceneTest {};

TEST_F(CombatSoundTest, SwingSkillAndHitsSoundInALevelMatch) {
  GameManager* gm = StartLevel(0);
  ASSERT_NE(gm, nullptr);
  Seconds(1.5f);  // past the fade-in
  SoundGameplayManager* sounds = SoundGameplayManager::Instance;
  ASSERT_NE(sounds, nullptr);
  Player* fighter = gm->mainPlayer.Get();
  ASSERT_NE(fighter, nullptr);
  ASSERT_NE(fighter->GetNode()->GetComponent<SoundCues>(), nullptr);
  fighter->ButtonAttack2();  // HIT: the swing
  Seconds(1.0f);
  EXPECT_EQ(sounds->idWhooshSound, 0);
  fighter->ButtonAttack2();
  Seconds(1.0f);
  EXPECT_EQ(sounds->idWhooshSound, 1);  // the next swing in the rotation
  Seconds(12.0f);                       // the skill charges
  fighter->ButtonAttack1();             // SKILL
  bool skillSounded = false;
  for (int i = 0; i < 60 && !skillSounded; ++i) {
    Frames(1);
    skillSounded = Scene::Find("Sound_skill") != nullptr;
  }
  EXPECT_TRUE(skillSounded);
  // Played by the autoplay brain for a while, the fighter's strikes land on zombies.
  Node::Create("Autoplay")->AddComponent<AutoplayBrain>();
  bool groaned = false;
  for (int i = 0; i < 60 * 60 && (sounds->idPunchSound < 0 || !groaned); ++i) {
    Frames(1);
    groaned = groaned || Scene::Find("Sound_zombie_groan") != nullptr;  // a zombie falls
  }
  EXPECT_GE(sounds->idPunchSound, 0);
  EXPECT_TRUE(groaned);
}

}  // namespace
}  // namespace arena::test
