// The fighter's own bar, the overhead boards and the follow camera in a real offline match:
// the bar follows the zombies' strikes on armor and health; boards fade with distance and
// leave the fighter's figure clear; the camera keeps the fighter out of the thumb zones at
// 1280x720 and 2400x1080 with either left-thumb layout.
#include <algorithm>
#include <cstdio>

#include "RealScene.h"
#include "content/offline/OfflineArena.h"
#include "fighters/CameraFollow.h"
#include "fighters/OverheadFade.h"
#include "fighters/Player.h"
#include "fighters/PlayerHud.h"
#include "match/offline/Enemy.h"
#include "platform/core/Screen.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "save/TouchLayout.h"
#include "settings/ControlPositions.h"

namespace arena::test {
namespace {

// Plays real offline matches frame by frame and compares what the screen shows with the state of
// the fighter and the scene. Most tests start a level, let frames run or send pointer events, then
// read widths, texts, opacities or projected points back through scene paths. Two table tests need
// no scene and call the reading and distance functions directly. Levels have to be started before
// any path is looked up, and screen size and stored controls are set before the level that is to
// use them.
class MatchHudTest : public RealSceneTest {
 protected:
  // The screen size is static state that outlives a test. GoogleTest calls TearDown even after an
  // ASSERT has left the body early, so a 1280x720 run cannot leak into the next test.
  void TearDown() override {
    Screen::SetSize(1920, 1080);
    RealSceneTest::TearDown();
  }
  // The path must lead to a node that exists and has a RectTransform, since neither lookup is
  // checked; the same holds for Text and CentreOf with their components.
  static float Width(const char* path) { return Scene::Find(path)->GetComponent<RectTransform>()->Width(); }
  static std::string Text(const char* path) { return Scene::Find(path)->GetComponent<Label>()->Text(); }
  static Camera* FollowCamera() { return CameraFollow::Instance->GetNode()->GetComponent<Camera>(); }
  // The id stands for one finger: a Move or Up continues the Down sent earlier with the same id,
  // and a finger with no Up stays held while frames run.
  void Touch(int id, UiService::Pointer::Phase phase, glm::vec2 at) {
    UiService::Pointer p;
    p.id = id;
    p.phase = phase;
    p.position = at;
    ui.HandlePointer(p);
  }
  static glm::vec2 CentreOf(const char* path) {
    return Scene::Find(path)->GetComponent<RectTransform>()->ScreenRect().Center();
  }
};

constexpr const char* kHealthFill = "PlayerHud/PlayerBar/Health/Track/Fill";
constexpr const char* kArmorFill = "PlayerHud/PlayerBar/Armor/Track/Fill";
constexpr const char* kHealthText = "PlayerHud/PlayerBar/Health/Track/Value";
constexpr const char* kArmorText = "PlayerHud/PlayerBar/Armor/Track/Value";

// Zombies strike a fighter nobody plays; after every strike the bar shows what is left.
TEST_F(MatchHudTest, PlayerBar_FollowsTheZombiesStrikesOnArmorAndHealth) {
  GameManager* gm = StartLevel(0);
  ASSERT_NE(gm, nullptr);
  Player* fighter = gm->mainPlayer.Get();
  ASSERT_NE(fighter, nullptr);
  Frames(2);
  EXPECT_TRUE(Scene::Find("PlayerHud/PlayerBar")->ActiveInHierarchy());
  // The width at full health is the yardstick for both fills. With full at 320, a fighter on 75 of
  // 100 health must show 320 * 75 / 100 = 240.
  const float full = Width(kHealthFill);
  EXPECT_GT(full, 300.0f);
  EXPECT_FLOAT_EQ(Width(kArmorFill), full);
  // This one string serves the health and the armor text, so the test also relies on both maxima
  // being the same whole number.
  const std::string max = std::to_string(static_cast<int>(fighter->maxHP));
  EXPECT_EQ(Text(kHealthText), max + "/" + max);
  EXPECT_EQ(Text(kArmorText), max + "/" + max);

  int checks = 0;
  float lastHp = fighter->hp;
  // Gives up after 90 * 60 frames, 90 s at 60 frames a second, or as soon as the fighter is dead.
  for (int frame = 0; frame < 90 * 60 && !fighter->isDeath; ++frame) {
    Frames(1);
    // A change of health marks a strike. Two blows landing in one frame count as a single check,
    // and a frame that alters armor alone is passed over.
    if (fighter->hp == lastHp) continue;
    lastHp = fighter->hp;
    ++checks;
    SCOPED_TRACE("hp " + std::to_string(fighter->hp) + " armor " + std::to_string(fighter->armor));
    // The last pass may be the killing blow, which can take health below zero; the bar must then
    // be empty and read 0, not a negative figure.
    const float hp = std::max(0.0f, fighter->hp), armor = std::max(0.0f, fighter->armor);
    EXPECT_NEAR(Width(kHealthFill), full * hp / fighter->maxHP, 0.01f);
    EXPECT_NEAR(Width(kArmorFill), full * armor / fighter->maxArmor, 0.01f);
    // The cast drops the fraction, so 62.7 health must read as 62.
    EXPECT_EQ(Text(kHealthText), std::to_string(static_cast<int>(hp)) + "/" + max);
    EXPECT_EQ(Text(kArmorText), std::to_string(static_cast<int>(armor)) + "/" + max);
  }
  // Without this the test would pass when no zombie ever struck, because the comparisons in the
  // loop would never run.
  EXPECT_GE(checks, 3) << "the zombies reached the fighter and struck it";
  EXPECT_LT(Width(kArmorFill), full * 0.9f) << "armor was worn";
  EXPECT_LT(Width(kHealthFill), full) << "health was worn";
}

// Online one hit kills: the bar reads the fighter's state, not health figures.
TEST(PlayerHudReading, OnlineShowsOneHitAndTheProtectionLeft) {
  struct Case {
    const char* what;
    bool dead, immortal, shield;
    float timeImmortal, timeShield;
    float health, armor;
    const char* healthText;
    const char* caption;
  };
  // The timers hold time already spent: an immortal fighter at 0 has full armor and at 3.0 has
  // 0.5, which fits 1 - 3 / 6. A shield at 1.5 gives 0.5, which fits 1 - 1.5 / 3. Health is only
  // ever 1 or 0 here, and the caption is SAFE just for the immortal rows.
  const Case cases[] = {
      {"just spawned", false, true, false, 0.0f, 0.0f, 1.0f, 1.0f, "ONE HIT", "SAFE"},
      {"protection half gone", false, true, false, 3.0f, 0.0f, 1.0f, 0.5f, "ONE HIT", "SAFE"},
      {"shield up for 1.5 s", false, false, true, 0.0f, 1.5f, 1.0f, 0.5f, "ONE HIT", "SHIELD"},
      {"open to a hit", false, false, false, 0.0f, 0.0f, 1.0f, 0.0f, "ONE HIT", "SHIELD"},
      {"down", true, false, false, 0.0f, 0.0f, 0.0f, 0.0f, "DOWN", "SHIELD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh Player for every row keeps flags from carrying over. It hangs on no node, so Read
    // has to manage with the fields set below.
    Player p;
    p.isDeath = c.dead;
    p.isImmortal = c.immortal;
    p.isDefenseEffect = c.shield;
    p.timeImmortal = c.timeImmortal;
    p.timeDefenseEffect = c.timeShield;
    const PlayerHud::Reading r = PlayerHud::Read(p, true);
    EXPECT_FLOAT_EQ(r.health, c.health);
    EXPECT_FLOAT_EQ(r.armor, c.armor);
    EXPECT_EQ(r.healthText, c.healthText);
    EXPECT_EQ(r.armorCaption, c.caption);
  }
}

TEST(OverheadFadeDistance, FullInTheMiddleGoneAtTheLensAndFarOff) {
  OverheadFade fade;
  // The points fit two straight ramps around a flat middle: 3 m gives (3 - 2) / (4 - 2) = 0.5 and
  // 30 m gives (36 - 30) / (36 - 24) = 0.5. The values at 2, 4, 24 and 36 m pin the corners.
  const std::pair<float, float> table[] = {{0.5f, 0.0f},  {2.0f, 0.0f},  {3.0f, 0.5f},  {4.0f, 1.0f}, {12.0f, 1.0f},
                                           {24.0f, 1.0f}, {30.0f, 0.5f}, {36.0f, 0.0f}, {80.0f, 0.0f}};
  for (auto [metres, expected] : table) EXPECT_NEAR(fade.DistanceFactor(metres), expected, 1e-4f) << metres << " m";
}

// A zombie's board on the real template: clear beside the fighter, taken away where it would
// cover the fighter's figure, faded far off; the fighter's own board never fades.
TEST_F(MatchHudTest, Boards_FadeFarOffAndNeverCoverTheFighter) {
  Screen::SetSize(1280, 720);
  GameManager* gm = StartLevel(0);
  ASSERT_NE(gm, nullptr);
  Player* fighter = gm->mainPlayer.Get();
  ASSERT_NE(fighter, nullptr);
  Seconds(1.0f);  // the camera settles behind the fighter
  Node* zombie = Scene::Instantiate("Zombie", {0, 0, 60}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(zombie, nullptr);
  auto* fade = zombie->FindChild("Canvas")->GetComponent<OverheadFade>();
  ASSERT_NE(fade, nullptr);
  // This has to be read before any frame runs, or the board would already have taken its first
  // step.
  EXPECT_EQ(CanvasGroup::AlphaAt(zombie->FindChild("Canvas")), 0.0f) << "not drawn before its first step";
  const glm::vec3 at = fighter->GetNode()->Position();
  const glm::vec3 forward = fighter->GetNode()->Forward();
  // Up crossed with forward gives a level unit vector to one side: for forward (0, 0, 1) it is (1,
  // 0, 0).
  const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
  const glm::vec3 camera = CameraFollow::Instance->GetNode()->Position();
  const glm::vec3 towardCamera = glm::normalize(glm::vec3(camera.x - at.x, 0, camera.z - at.z));
  struct Case {
    const char* where;
    glm::vec3 position;
    float low, high;
  };
  // Low and high bound the opacity. The 30 m row lies about 30.3 m from the camera along the
  // ground, sqrt(30² + 4²), where the far ramp tested above gives roughly 0.48, so it accepts a
  // partly faded board. At 45 m the ramp has ended and the opacity must be exactly 0.
  const Case cases[] = {
      {"beside the fighter", at + side * 6.0f + forward * 4.0f, 0.99f, 1.0f},
      {"between the camera and the fighter", at + towardCamera * 2.5f, 0.0f, 0.01f},
      {"just behind the fighter", at - towardCamera * 1.5f, 0.0f, 0.01f},
      {"30 m off the camera", camera + glm::normalize(forward) * 30.0f * glm::vec3(1, 0, 1) + side * 4.0f, 0.2f, 0.8f},
      {"far across the arena", camera + forward * 45.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // Warp moves the agent at once instead of letting it walk. Height is set to 0 because the rows
    // measured from the camera carry the camera's height.
    ASSERT_TRUE(zombie->GetComponent<NavMeshAgent>()->Warp({c.position.x, 0, c.position.z}));
    Seconds(0.3f);
    EXPECT_GE(fade->Opacity(), c.low);
    EXPECT_LE(fade->Opacity(), c.high);
  }
  auto* own = fighter->GetNode()->FindChild("Canvas")->GetComponent<OverheadFade>();
  ASSERT_NE(own, nullptr);
  EXPECT_FLOAT_EQ(own->Opacity(), 1.0f) << "the fighter's own board";
}

// The fighter turns on the spot and while running, held by the on-screen controls; in every
// frame its centre, head and feet lie outside every shown thumb control. A stored layout that
// pulled RUN towards the middle makes the camera turn to keep it so.
TEST_F(MatchHudTest, Camera_KeepsTheFighterOutOfTheThumbZones) {
  struct Size {
    int w, h;
  };
  for (Size size : {Size{1280, 720}, Size{2400, 1080}}) {
    for (auto layout : {TouchLayout::Layout::Buttons, TouchLayout::Layout::Stick}) {
      for (bool runPulledIn : {false, true}) {
        const std::string what = std::to_string(size.w) + "x" + std::to_string(size.h) + " " +
                                 TouchLayout::Name(layout) + (runPulledIn ? " RUN pulled in" : "");
        SCOPED_TRACE(what);
        // Each of the eight combinations starts from an empty scene and empty preferences, so a
        // layout or RUN place from the previous round cannot decide this one. Size, layout and
        // stored place come before StartLevel so that the match opens with them.
        Scene::DestroyEverything();
        Prefs::DeleteAll();
        Screen::SetSize(size.w, size.h);
        TouchLayout::Set(layout);
        // The layout editor stores canvas units of the RUN control's pivot (bottom left).
        if (runPulledIn) ControlPositions::StoreCurrent(static_cast<int>(ControlPositions::Type::Run), {760, -380});
        GameManager* gm = StartLevel(0);
        ASSERT_NE(gm, nullptr);
        Player* fighter = gm->mainPlayer.Get();
        ASSERT_NE(fighter, nullptr);
        const bool stick = layout == TouchLayout::Layout::Stick;
        std::vector<const char*> controls = {"FighterControls/Attack1", "FighterControls/Attack2",
                                             "FighterControls/Defense"};
        if (stick)
          controls.push_back("FighterControls/MoveStick");
        else
          for (const char* c : {"FighterControls/Run", "FighterControls/RotateLeft", "FighterControls/RotateRight"})
            controls.push_back(c);
        Seconds(0.5f);
        const glm::vec3 start = fighter->GetNode()->Position();
        // Turn left on the spot for 2 s, then run and turn right for 3 s.
        const glm::vec2 stickCentre = stick ? CentreOf("FighterControls/MoveStick") : glm::vec2(0.0f);
        // Half the stick's width is the distance from its centre to its rim, so a move by reach is
        // a full push.
        const float reach =
            stick ? Scene::Find("FighterControls/MoveStick")->GetComponent<RectTransform>()->ScreenRect().width * 0.5f
                  : 0.0f;
        if (stick) {
          Touch(1, UiService::Pointer::Phase::Down, stickCentre);
          Touch(1, UiService::Pointer::Phase::Move, stickCentre + glm::vec2(-reach, 0));
        } else {
          Touch(1, UiService::Pointer::Phase::Down, CentreOf("FighterControls/RotateLeft"));
        }
        int frames = 0, clear = 0;
        float closest = 1e9f;
        // Runs after every frame: projects feet, centre and head to the screen, tests them against
        // the rectangle of every listed control, and counts the frame as clear only if no point
        // falls inside any.
        auto check = [&] {
          const Camera* cam = FollowCamera();
          const glm::vec3 feet = fighter->GetNode()->Position();
          const glm::vec3 points[] = {feet + glm::vec3(0, 0.1f, 0), feet + glm::vec3(0, 1.2f, 0),
                                      feet + glm::vec3(0, 2.2f, 0)};
          bool inside = false;
          for (const char* c : controls) {
            const UiRect r = Scene::Find(c)->GetComponent<RectTransform>()->ScreenRect();
            for (const glm::vec3& p : points) {
              const glm::vec2 s(cam->WorldToScreenPoint(p));
              // The flag is raised only after this print, so a bad frame reports its first overlap
              // and not one line for every point and control.
              if (r.Contains(s) && !inside)
                std::printf("frame %d %s at %.0f,%.0f in %.0f,%.0f %.0fx%.0f\n", frames, c, s.x, s.y, r.x, r.y, r.width,
                            r.height);
              inside = inside || r.Contains(s);
              // The gap along x, or 0 when the point is level with the control: for a control from
              // 100 to 300, a point at 350 gives 50. The larger of the x and y gaps is the
              // distance kept, so closest is 0 once a point is inside.
              const float dx = std::max({r.x - s.x, s.x - (r.x + r.width), 0.0f});
              const float dy = std::max({r.y - s.y, s.y - (r.y + r.height), 0.0f});
              closest = std::min(closest, std::max(dx, dy));
            }
          }
          ++frames;
          clear += !inside;
        };
        for (int i = 0; i < 120; ++i) {
          Frames(1);
          check();
        }
        // The stick goes 0.7 of reach each way, about 0.99 of it in length, so it stays just
        // within the rim while it both runs and turns. With buttons, finger 1 lifts before it
        // presses RotateRight, and finger 2 holds RUN at the same time.
        if (stick) {
          Touch(1, UiService::Pointer::Phase::Move, stickCentre + glm::vec2(reach * 0.7f, -reach * 0.7f));
        } else {
          Touch(1, UiService::Pointer::Phase::Up, CentreOf("FighterControls/RotateLeft"));
          Touch(2, UiService::Pointer::Phase::Down, CentreOf("FighterControls/Run"));
          Touch(1, UiService::Pointer::Phase::Down, CentreOf("FighterControls/RotateRight"));
        }
        for (int i = 0; i < 180; ++i) {
          Frames(1);
          check();
        }
        std::printf("%s: closest %.1f px\n", what.c_str(), closest);
        EXPECT_EQ(clear, frames) << "frames with the fighter inside a thumb control";
        // A fighter that ignored the controls could stay clear of them by standing still, so the
        // distance covered is checked too.
        EXPECT_GT(glm::length(fighter->GetNode()->Position() - start), 3.0f) << "it did run";
      }
    }
  }
}

// The fighter stands with its back to the arena's south wall: the camera's trail lies beyond
// the wall, so the camera comes in front of it and sees the fighter; out in the open it goes
// back to its full distance.
TEST_F(MatchHudTest, Camera_ComesInFrontOfAWallBehindTheFighter) {
  GameManager* gm = StartLevel(0);
  ASSERT_NE(gm, nullptr);
  Player* fighter = gm->mainPlayer.Get();
  ASSERT_NE(fighter, nullptr);
  Node* camera = CameraFollow::Instance->GetNode();
  struct Case {
    const char* where;
    glm::vec3 place;
    bool wallBehind;
  };
  const float south = -OfflineArena::kSize * 0.5f;
  // The order matters: the camera is first forced in close by the wall, so the open case shows
  // that it moves back out again.
  const Case cases[] = {
      {"back to the wall", {6, 0, south + 1.5f}, true},
      {"in the open", {6, 0, south + 16.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // The place is set again before each of the 90 frames, so nothing can push the fighter off it
    // while the camera settles.
    for (int i = 0; i < 90; ++i) {
      fighter->GetNode()->SetPositionAndRotation(c.place, glm::quat(1, 0, 0, 0));  // it stands, facing north
      Frames(1);
    }
    const glm::vec3 chest = fighter->GetNode()->Position() + glm::vec3(0, 1.4f, 0);
    const glm::vec3 eye = camera->Position();
    RaycastHit hit;
    // The ray stops 0.6 m short of the chest to keep from hitting the fighter itself, and a hit
    // that has a rigidbody is not counted as a wall.
    const bool hidden = Physics::Raycast(eye, chest - eye, glm::length(chest - eye) - 0.6f, hit) && !hit.rigidbody;
    EXPECT_FALSE(hidden) << "a wall between the camera (z " << eye.z << ") and the fighter";
    EXPECT_GT(eye.z, south) << "the camera stays inside the arena";
    // With the fighter 1.5 m from the wall, a camera inside the arena can be at most 1.5 m behind
    // it, which is within the 2 m allowed.
    const float behind = c.place.z - eye.z;
    if (c.wallBehind)
      EXPECT_LT(behind, 2.0f);
    else
      EXPECT_GT(behind, 6.0f) << "full distance in the open";
  }
}

}  // namespace
}  // namespace arena::test
