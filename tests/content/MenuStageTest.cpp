// The main menu's stage on the real content: each character stands there at rest as it does
// in a match, its weapon raised where the camera sees it (in the rig's straight-armed pose
// the weapon pointed at the camera, and a long haft showed only its end).
#include "RealScene.h"
#include "content/characters/CharacterModels.h"
#include "menus/MainMenu.h"
#include "platform/anim/Animator.h"

namespace arena::test {
namespace {

class MenuStageTest : public RealSceneTest {};

TEST_F(MenuStageTest, EveryCharacterHoldsItsWeaponRaisedAtRest) {
  Load("MainMenu");
  MainMenu* menu = MainMenu::Instance;
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->listCharacterGO.size(), static_cast<size_t>(CharacterModels::kCount));
  for (size_t id = 0; id < menu->listCharacterGO.size(); ++id) {
    SCOPED_TRACE(CharacterModels::Name(static_cast<int>(id)));
    for (const Ref<Node>& other : menu->listCharacterGO) other->SetActive(other == menu->listCharacterGO[id]);
    Node* slot = menu->listCharacterGO[id].Get();
    Seconds(0.5f);
    const Animator* animator = slot->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");
    const Node* weapon = CharacterModels::FindWeapon(slot);
    ASSERT_NE(weapon, nullptr);
    EXPECT_GT(weapon->Forward().y, 0.5f) << "the haft rises from the fist";
  }
}

}  // namespace
}  // namespace arena::test
