// The touch layouts of a real offline match: the RUN and turn buttons by default; with the
// stick layout chosen, a thumb stick in their place runs the fighter forward and turns it.
#include "RealScene.h"
#include "fighters/Player.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "save/TouchLayout.h"

namespace arena::test {
namespace {

class TouchControlsTest : public RealSceneTest {
 protected:
  void Touch(UiService::Pointer::Phase phase, glm::vec2 at) {
    UiService::Pointer p;
    p.id = 7;
    p.phase = phase;
    p.position = at;
    ui.HandlePointer(p);
  }
};

TEST_F(TouchControlsTest, Layouts_ButtonsByDefaultTheStickWhenChosen) {
  for (auto layout : {TouchLayout::Layout::Buttons, TouchLayout::Layout::Stick}) {
    SCOPED_TRACE(TouchLayout::Name(layout));
    TouchLayout::Set(layout);
    StartLevel(0);
    const bool stick = layout == TouchLayout::Layout::Stick;
    EXPECT_EQ(Scene::Find("FighterControls/MoveStick")->ActiveInHierarchy(), stick);
    for (const char* button : {"FighterControls/Run", "FighterControls/RotateLeft", "FighterControls/RotateRight"})
      EXPECT_EQ(Scene::Find(button)->ActiveInHierarchy(), !stick) << button;
    for (const char* button : {"FighterControls/Attack1", "FighterControls/Attack2", "FighterControls/Defense"})
      EXPECT_TRUE(Scene::Find(button)->ActiveInHierarchy()) << button;
  }
}

// The interface draws in tree order, so the caption of each thumb control must come after
// the control's other pictures (its disc, the recharge fill, the ready star): otherwise the
// fill tints it and a bright thing behind the button (a health pack) washes it out. A
// recharging button stays mostly opaque, so the world does not seem to lie on top of it.
TEST_F(TouchControlsTest, Captions_DrawOnTopAndARechargingButtonKeepsItsCover) {
  StartLevel(0);
  for (const char* path : {"FighterControls/Attack1", "FighterControls/Attack2", "FighterControls/Defense",
                           "FighterControls/Run", "FighterControls/RotateLeft", "FighterControls/RotateRight"}) {
    SCOPED_TRACE(path);
    Node* control = Scene::Find(path);
    ASSERT_NE(control, nullptr);
    const std::vector<Graphic*> drawn = control->GetComponentsInChildren<Graphic>(true);
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_NE(dynamic_cast<Label*>(drawn.back()), nullptr) << drawn.back()->GetNode()->Name() << " draws last";
  }
  // The fighter's cool-down still finds the fill and its star where it always did.
  Node* fill = Scene::Find("FighterControls/Attack1")->GetChild(1);
  EXPECT_EQ(fill->Name(), "Fill");
  EXPECT_EQ(fill->GetChild(0)->Name(), "Ready");
  // SHIELD recharges from the start: greyed, but it keeps most of its cover.
  Seconds(0.2f);
  Button* shield = Scene::Find("FighterControls/Defense")->GetComponent<Button>();
  ASSERT_NE(shield, nullptr);
  EXPECT_FALSE(shield->IsInteractable());
  EXPECT_GE(shield->RefreshLook(), 0.8f) << "the drawn opacity of the whole control";
}

TEST_F(TouchControlsTest, Stick_ForwardRunsSidewaysTurnsCentredStops) {
  TouchLayout::Set(TouchLayout::Layout::Stick);
  GameManager* gm = StartLevel(0);
  ASSERT_NE(gm, nullptr);
  Player* fighter = gm->mainPlayer.Get();
  ASSERT_NE(fighter, nullptr);
  Node* stick = Scene::Find("FighterControls/MoveStick");
  const UiRect base = stick->GetComponent<RectTransform>()->ScreenRect();
  const glm::vec2 centre = base.Center();
  const float radius = base.width * 0.5f;
  const glm::vec3 start = fighter->GetNode()->Position();

  Touch(UiService::Pointer::Phase::Down, centre);
  Touch(UiService::Pointer::Phase::Move, centre + glm::vec2(0, -radius));  // thumb up: forward
  Seconds(1.0f);
  EXPECT_NEAR(stick->GetComponent<Joystick>()->Value().y, 1.0f, 1e-3f);
  EXPECT_GT(fighter->GetNode()->Position().z, start.z + 4) << "forward runs";
  const glm::vec3 heading = fighter->GetNode()->Forward();
  EXPECT_NEAR(heading.x, 0.0f, 0.05f) << "straight ahead: no turn";

  Touch(UiService::Pointer::Phase::Move, centre + glm::vec2(radius * 0.9f, -radius * 0.2f));  // right
  Seconds(0.5f);
  EXPECT_GT(fighter->GetNode()->Forward().x, 0.3f) << "sideways turns clockwise seen from above";

  Touch(UiService::Pointer::Phase::Up, centre + glm::vec2(radius, 0));
  Seconds(1.5f);
  EXPECT_EQ(stick->GetComponent<Joystick>()->Value(), glm::vec2(0.0f));
  const glm::vec3 stopped = fighter->GetNode()->Position();
  Seconds(0.5f);
  EXPECT_LT(glm::distance(fighter->GetNode()->Position(), stopped), 0.2f) << "let go, the fighter stops";
}

}  // namespace
}  // namespace arena::test
