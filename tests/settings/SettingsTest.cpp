// The settings panel and the interface sounds in the real menu scene, the quality levels,
// the control layout editor and the combat sound rotation.
#include <map>
#include <set>
#include <sstream>

#include "../menus/MenuTestScene.h"
#include "fighters/SoundGameplayManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Slider.h"
#include "settings/ControlPlacement.h"
#include "settings/ControlPositions.h"
#include "settings/QualityLevels.h"
#include "settings/QualityProbe.h"
#include "settings/Setting.h"
#include "settings/SoundManager.h"
#include "settings/UIDrag.h"

namespace arena::test {
namespace {

// Checks that a player's choices, made by clicking buttons found by their scene path, reach three
// places: the stored prefs, the static render and audio state, and the nodes on screen. Most tests
// load the menu, open the panel and click; prefs written before the load stand in for an earlier
// run, so they have to be set first. The layout tests carry on into the match scene to see the
// stored positions applied there. A second, smaller fixture runs the combat sound rotation on a
// bare engine, with templates that count how often they are created.
struct SettingsTest : MenuTest {
  void TearDown() override {
    MenuTest::TearDown();
    // Render settings and listener volume are static and would otherwise carry over: a test that
    // ends at quality 5 or with the sound off would change the starting state of the next one.
    RenderSettings::Reset();
    AudioListener::SetVolume(1.0f);
  }
  // Opens the menu's settings panel with the gear button.
  Setting* OpenPanel() {
    ButtonAt("Canvas/Setting")->Click();
    Frames(1);
    Node* panel = Scene::Find("Canvas/SettingPanel");
    // Null when the panel node is not found, so a test that uses the pointer can assert on it
    // first.
    return panel ? panel->GetComponent<Setting>() : nullptr;
  }
  // Looked up afresh on each call, so no pointer is held across a scene load. The panel has to be
  // in the scene, because the result of Find is used directly.
  static Slider* VolumeSlider() { return Scene::Find("Canvas/SettingPanel/Window/Volume")->GetComponent<Slider>(); }
  // The volume sits on the scene's own "Setting" node, not on the panel. That node carries a
  // Setting component too, so the menu holds two of them once the panel exists.
  static PostProcessVolume* Volume() { return Scene::Find("Setting")->GetComponent<PostProcessVolume>(); }
};

TEST_F(SettingsTest, FirstRun_SoundOnFullVolumeQualityZero) {
  LoadMenu();
  EXPECT_EQ(Prefs::GetString("Sound"), "OK");
  EXPECT_EQ(Prefs::GetString("FirstSound"), "OK");
  EXPECT_FLOAT_EQ(Prefs::GetFloat("SoundSlider"), 1.0f);
  EXPECT_EQ(Prefs::GetString("FirstSoundSlider"), "OK");
  EXPECT_EQ(Prefs::GetInt("Quality"), 0);
  EXPECT_EQ(Prefs::GetString("FirstQuality"), "OK");  // headless: nothing to measure, level 0 stays
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
  // Level 0: no post-processing, no anti-aliasing, no shadows.
  EXPECT_FALSE(Volume()->Enabled());
  EXPECT_EQ(RenderSettings::antiAliasing, 0);
  EXPECT_EQ(RenderSettings::shadows, RenderSettings::Shadows::Off);
  // Level 0 also draws the 3D view below full resolution, which is separate from the effects that
  // are switched off above.
  EXPECT_LT(RenderSettings::renderScale, 1.0f);
  // The menu plays its music.
  EXPECT_TRUE(Scene::Find("MenuMusic")->GetComponent<AudioSource>()->IsPlaying());
  // The panel shows the stored state.
  OpenPanel();
  EXPECT_TRUE(Active("Canvas/SettingPanel/Window/SoundSwitch/On"));
  EXPECT_FALSE(Active("Canvas/SettingPanel/Window/SoundSwitch/Off"));
  EXPECT_TRUE(Active("Canvas/SettingPanel/Window/QualityButtons/Quality0/Mark"));
  EXPECT_FALSE(Active("Canvas/SettingPanel/Window/QualityButtons/Quality3/Mark"));
  EXPECT_FLOAT_EQ(VolumeSlider()->Value(), 1.0f);
  EXPECT_EQ(Text("Canvas/SettingPanel/Window/Value"), "100%");
}

TEST_F(SettingsTest, FirstLaunchProbe_StoresTheHighestLevelThatKeepsSixtyFramesASecond) {
  struct Case {
    float frameSeconds;
    int level;
  };
  // A steady 60 passes at once; 45 frames a second fails every level down to 0.
  for (const Case c : {Case{1.0f / 60.0f, 5}, Case{1.0f / 45.0f, 0}}) {
    // Each case has to look like a first launch. Without this, the "FirstQuality" mark left by the
    // 60 frames case would keep the probe from starting in the 45 frames case.
    Prefs::DeleteAll();
    // The flag only matters while the scene loads: the probe created there goes on running after
    // it is cleared. Clearing it at once keeps later loads from starting another probe.
    QualityProbe::allowed = true;
    LoadMenu();
    QualityProbe::allowed = false;
    ASSERT_NE(QualityProbe::Instance, nullptr);
    EXPECT_EQ(Prefs::GetString("FirstQuality"), "");
    // The bound turns a probe that never finishes into a failed expectation below instead of a
    // hang. 1000 frames are about 16.7 simulated seconds at 1/60 and 22.2 at 1/45.
    for (int i = 0; i < 1000 && QualityProbe::Instance; ++i) engine.RunFrame(c.frameSeconds);
    EXPECT_EQ(QualityProbe::Instance, nullptr);
    EXPECT_EQ(Prefs::GetString("FirstQuality"), "OK");
    EXPECT_EQ(Prefs::GetInt("Quality"), c.level) << c.frameSeconds;
    // The level must be applied as well as stored, so the live setting is compared with the table
    // row of the expected level.
    EXPECT_EQ(RenderSettings::antiAliasing, QualityLevels::Row(c.level).antiAliasing);
  }
  // The player's own choice while it measures wins.
  Prefs::DeleteAll();
  QualityProbe::allowed = true;
  LoadMenu();
  QualityProbe::allowed = false;
  OpenPanel();
  ButtonAt("Canvas/SettingPanel/Window/QualityButtons/Quality2")->Click();
  // Enough frames for a probe that was still running to overwrite the choice, which would show as
  // a level other than 2.
  Frames(200);
  EXPECT_EQ(QualityProbe::Instance, nullptr);
  EXPECT_EQ(Prefs::GetInt("Quality"), 2);
  // Once set, a later start measures nothing.
  QualityProbe::allowed = true;
  // The prefs are not cleared this time, so what the earlier start stored is what prevents a
  // probe, even though the flag allows one.
  LoadMenu();
  QualityProbe::allowed = false;
  EXPECT_EQ(QualityProbe::Instance, nullptr);
}

TEST_F(SettingsTest, StoredChoicesAreKeptAndReapplied) {
  // These three marks are what a first run leaves behind. They make the load treat the values
  // below as the player's own instead of writing the defaults of sound on, volume 1 and quality 0.
  Prefs::SetString("FirstSound", "OK");
  Prefs::SetString("FirstSoundSlider", "OK");
  Prefs::SetString("FirstQuality", "OK");
  Prefs::SetString("Sound", "");
  Prefs::SetFloat("SoundSlider", 0.4f);
  Prefs::SetInt("Quality", 3);
  LoadMenu();
  EXPECT_EQ(Prefs::GetString("Sound"), "");
  // The silence comes from the sound switch, not from the slider: the stored 0.4 is untouched and
  // still shows on the slider at the end.
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);
  EXPECT_EQ(RenderSettings::antiAliasing, 2);
  EXPECT_EQ(RenderSettings::shadows, RenderSettings::Shadows::HardOnly);
  EXPECT_TRUE(Volume()->Enabled());
  EXPECT_TRUE(Volume()->vignette.enabled);
  OpenPanel();
  EXPECT_TRUE(Active("Canvas/SettingPanel/Window/SoundSwitch/Off"));
  EXPECT_TRUE(Active("Canvas/SettingPanel/Window/QualityButtons/Quality3/Mark"));
  EXPECT_FLOAT_EQ(VolumeSlider()->Value(), 0.4f);
}

TEST_F(SettingsTest, SoundOffThenSlider_StoresButStaysSilentUntilSoundIsOn) {
  LoadMenu();
  Setting* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  // Each half of the switch is named after the state it shows, so clicking the visible "On" turns
  // the sound off and brings up "Off".
  ButtonAt("Canvas/SettingPanel/Window/SoundSwitch/On")->Click();  // tap: off
  EXPECT_EQ(Prefs::GetString("Sound"), "");
  EXPECT_TRUE(Active("Canvas/SettingPanel/Window/SoundSwitch/Off"));
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);
  // This value is stored straight away, unlike in the next test. Opening the panel moved the
  // slider from its built position to the stored 1.0, and that notification used up the one that
  // is ignored.
  VolumeSlider()->SetValue(0.3f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("SoundSlider"), 0.3f);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);
  ButtonAt("Canvas/SettingPanel/Window/SoundSwitch/Off")->Click();  // tap: on
  EXPECT_EQ(Prefs::GetString("Sound"), "OK");
  // Switching the sound on applies the slider value chosen while it was off, 0.3, and not the 1.0
  // from before.
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.3f);
}

TEST_F(SettingsTest, FirstSliderNotificationAfterThePanelOpensStoresNothing) {
  Prefs::SetString("FirstSoundSlider", "OK");
  Prefs::SetFloat("SoundSlider", 0.0f);  // the slider starts where it is built: no notification at start
  LoadMenu();
  Setting* panel = OpenPanel();
  // True means the next slider notification is still to be ignored. That one resets the slider to
  // the stored value and clears the flag; the ones after it are stored.
  EXPECT_TRUE(panel->isReady1);
  VolumeSlider()->SetValue(0.8f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("SoundSlider"), 0.0f);
  EXPECT_FLOAT_EQ(VolumeSlider()->Value(), 0.0f);  // set back
  EXPECT_FALSE(panel->isReady1);
  VolumeSlider()->SetValue(0.8f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("SoundSlider"), 0.8f);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.8f);
  // The scene's own Setting never stores the slider.
  Scene::Find("Setting")->GetComponent<Setting>()->OnValueChangedVolume();
  EXPECT_FLOAT_EQ(Prefs::GetFloat("SoundSlider"), 0.8f);
}

TEST_F(SettingsTest, QualityLevels_SwitchTheRendererAndTheVolume) {
  LoadMenu();
  Setting* panel = OpenPanel();
  // The expected state after a click on one level: the stored number, the two renderer settings,
  // then the switches of the volume.
  struct Row {
    int level;
    bool post;
    int aa;
    RenderSettings::Shadows shadows;
    bool vignette, ao, bloom, motion, chroma;
  };
  using S = RenderSettings::Shadows;
  const Row rows[] = {{0, false, 0, S::Off, false, false, false, false, false},
                      {1, true, 0, S::Off, false, false, false, false, false},
                      {2, true, 0, S::Off, true, false, false, false, false},
                      {3, true, 2, S::HardOnly, true, false, false, false, false},
                      {4, true, 2, S::HardOnly, true, true, true, false, false},
                      {5, true, 4, S::HardOnly, true, true, true, true, true},
                      {1, true, 0, S::Off, false, false, false, false, false}};  // 4 -> 5 -> 1 turns them off
  // All rows run on the same loaded scene, so each level starts from what the previous one left. A
  // level that only switched effects on, and never off, would pass the climb to 5 and fail in the
  // last row.
  for (const Row& r : rows) {
    ButtonAt(("Canvas/SettingPanel/Window/QualityButtons/Quality" + std::to_string(r.level)).c_str())->Click();
    EXPECT_EQ(Prefs::GetInt("Quality"), r.level);
    // Exactly one mark may be lit: the clicked level's, with the other five dark.
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(Active(("Canvas/SettingPanel/Window/QualityButtons/Quality" + std::to_string(i) + "/Mark").c_str()),
                i == r.level);
    PostProcessVolume* v = Volume();
    EXPECT_EQ(v->Enabled(), r.post) << r.level;
    EXPECT_EQ(RenderSettings::antiAliasing, r.aa) << r.level;
    EXPECT_EQ(RenderSettings::shadows, r.shadows) << r.level;
    EXPECT_EQ(v->vignette.enabled, r.vignette) << r.level;
    EXPECT_EQ(v->ambientOcclusion.enabled, r.ao) << r.level;
    EXPECT_EQ(v->bloom.enabled, r.bloom) << r.level;
    EXPECT_EQ(v->motionBlur.enabled, r.motion) << r.level;
    EXPECT_EQ(v->chromaticAberration.enabled, r.chroma) << r.level;
    EXPECT_FALSE(v->depthOfField.enabled);
  }
  // A level outside 0-5 is stored but changes nothing.
  panel->OnClickQuality(9);
  EXPECT_EQ(Prefs::GetInt("Quality"), 9);
  EXPECT_TRUE(Volume()->Enabled());
  EXPECT_EQ(RenderSettings::shadows, S::Off);
}

TEST_F(SettingsTest, AutoAimAndColourBlindSwitches) {
  LoadMenu();
  OpenPanel();
  // The switch starts on its "Off" half, and clicking that half turns the option on.
  ButtonAt("Canvas/SettingPanel/Window/AutoAimSwitch/Off")->Click();
  EXPECT_EQ(Prefs::GetString("AutoAim"), "OK");
  EXPECT_TRUE(Active("Canvas/SettingPanel/Window/AutoAimSwitch/On"));
  ButtonAt("Canvas/SettingPanel/Window/AutoAimSwitch/On")->Click();
  EXPECT_EQ(Prefs::GetString("AutoAim"), "");
  ButtonAt("Canvas/SettingPanel/Window/ColorBlindSwitch/Off")->Click();
  EXPECT_EQ(Prefs::GetString("ColorBlindPalette"), "OK");
}

TEST_F(SettingsTest, MutedJumpSound_IsSilentAndGoneAfterASecond) {
  LoadMenu();
  SoundManager* sounds = SoundManager::Instance;
  ASSERT_NE(sounds, nullptr);
  sounds->Mute();
  // Muting does not skip the sound: a copy is still created and runs its course, only with its
  // source muted. That is why the node can be found below.
  sounds->PlaySoundJump();
  Node* copy = Scene::Find("Sound_jump_start");
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->GetComponent<AudioSource>()->mute);
  EXPECT_FLOAT_EQ(copy->GetComponent<AudioSource>()->EffectiveVolume(), 0.0f);
  // 62 frames are just over one second at sixty frames a second, which leaves a small margin past
  // the copy's lifetime.
  Frames(62);
  EXPECT_EQ(Scene::Find("Sound_jump_start"), nullptr);
  // Lifts the mute for sounds played from here on, as the coin copy shows.
  sounds->Normal();
  sounds->PlaySoundCoin();
  ASSERT_NE(Scene::Find("Sound_coin"), nullptr);
  EXPECT_FALSE(Scene::Find("Sound_coin")->GetComponent<AudioSource>()->mute);
}

TEST_F(SettingsTest, EveryButtonOfThePanelClicks) {
  LoadMenu();
  // Read before the gear is pressed, so that the gear counts too. The seven clicks are gear, sound
  // switch, Quality2, EditControl, Done, DefaultControl and Close; those after the second still
  // count although the sound is then off.
  const int before = SoundManager::Instance->clicksPlayed;
  OpenPanel();  // the gear
  ButtonAt("Canvas/SettingPanel/Window/SoundSwitch/On")->Click();
  ButtonAt("Canvas/SettingPanel/Window/QualityButtons/Quality2")->Click();
  ButtonAt("Canvas/SettingPanel/Window/EditControl")->Click();
  EXPECT_TRUE(Active("EditControlCanvas/EditControlPanel"));
  ButtonAt("EditControlCanvas/EditControlPanel/Done")->Click();
  EXPECT_FALSE(Active("EditControlCanvas/EditControlPanel"));
  ButtonAt("Canvas/SettingPanel/Window/DefaultControl")->Click();
  ButtonAt("Canvas/SettingPanel/Window/Close")->Click();
  EXPECT_FALSE(Active("Canvas/SettingPanel"));
  EXPECT_EQ(SoundManager::Instance->clicksPlayed, before + 7);
  // The manager's own source played the positive click.
  EXPECT_EQ(SoundManager::Instance->audioSource->clip->Name(), "click_positive");
}

// Takes the whole store as text so that the drag test can also notice keys it does not name. The
// comparison there goes line by line and so relies on each key having its own line.
std::string Dump() {
  std::ostringstream out;
  Prefs::Current().DumpJson(out);
  return out.str();
}

TEST_F(SettingsTest, DraggingRun_MovesItUnderTheFingerAndWritesOnlyItsTwoKeys) {
  LoadMenu();
  OpenPanel();
  ButtonAt("Canvas/SettingPanel/Window/EditControl")->Click();
  Frames(1);
  Node* run = Scene::Find("EditControlCanvas/EditControlPanel/Controls/Run");
  ASSERT_NE(run, nullptr);
  auto* drag = run->GetComponent<UIDrag>();
  auto* rect = run->GetComponent<RectTransform>();
  const glm::vec2 start = rect->ScreenPosition();
  const glm::vec2 grip = start + glm::vec2(30, -20);  // off-centre
  PointerEventData e;
  e.position = e.pressPosition = grip;
  drag->BeginDrag(e);
  // The offset is the control's position minus the finger's: start - (start + (30, -20)) = (-30,
  // 20). Keeping it stops the control from jumping to centre itself under the finger.
  EXPECT_FLOAT_EQ(drag->OffsetX, -30.0f);
  EXPECT_FLOAT_EQ(drag->OffsetY, 20.0f);
  // Taken after BeginDrag, so the comparison covers just what the Drag calls write.
  const std::string before = Dump();
  // Both fingers are measured from the grip, not from each other. The first puts the control at
  // grip + (100, -50) + (-30, 20), which is start + (100, -50).
  for (glm::vec2 finger : {grip + glm::vec2(100, -50), grip + glm::vec2(240, -130)}) {
    e.position = finger;
    drag->Drag(e);
    const glm::vec2 at = rect->ScreenPosition();
    EXPECT_NEAR(at.x - finger.x, -30.0f, 0.01f);
    EXPECT_NEAR(at.y - finger.y, 20.0f, 0.01f);
    // The keys hold the anchored position, not the screen position the finger is given in.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("CurrentRunX"), rect->AnchoredPosition().x);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("CurrentRunY"), rect->AnchoredPosition().y);
  }
  // Only the two keys of Run changed.
  std::string after = Dump();
  // Collects the lines of the new dump that the old one lacks, so a key with a new value and an
  // added key both count as changed.
  std::istringstream a(before), b(after);
  std::string la, lb;
  std::vector<std::string> changed;
  std::set<std::string> oldLines;
  while (std::getline(a, la)) oldLines.insert(la);
  while (std::getline(b, lb))
    if (!oldLines.count(lb)) changed.push_back(lb);
  ASSERT_EQ(changed.size(), 2u) << after;
  EXPECT_NE(changed[0].find("\"CurrentRun"), std::string::npos);
  EXPECT_NE(changed[1].find("\"CurrentRun"), std::string::npos);

  // Dragging the right turn button moves the pair and keys it by the left one.
  Node* left = Scene::Find("EditControlCanvas/EditControlPanel/Controls/RotateLeft");
  Node* right = Scene::Find("EditControlCanvas/EditControlPanel/Controls/RotateRight");
  // Measured before the drag as the reference: the two turn buttons share one pair of keys, so the
  // distance between them must survive both the drag and the return to the default.
  const glm::vec2 gap = right->GetComponent<RectTransform>()->AnchoredPosition() -
                        left->GetComponent<RectTransform>()->AnchoredPosition();
  auto* turn = right->GetComponent<UIDrag>();
  // This press is right on the button's centre, so the grip offset is zero. The event is reused,
  // which is why both of its positions are set again.
  e.position = e.pressPosition = right->GetComponent<RectTransform>()->ScreenPosition();
  turn->BeginDrag(e);
  e.position += glm::vec2(60, -40);
  turn->Drag(e);
  const glm::vec2 leftNow = left->GetComponent<RectTransform>()->AnchoredPosition();
  EXPECT_FLOAT_EQ(Prefs::GetFloat("CurrentAimX"), leftNow.x);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("CurrentAimY"), leftNow.y);
  EXPECT_EQ(right->GetComponent<RectTransform>()->AnchoredPosition() - leftNow, gap);

  // The default layout puts both back where the editor was built.
  ButtonAt("EditControlCanvas/EditControlPanel/Default")->Click();
  // The editor control itself remembers where it was built, and the default layout writes that
  // position to the keys as well as moving the control.
  EXPECT_EQ(rect->AnchoredPosition(), drag->AuthoredPosition());
  EXPECT_FLOAT_EQ(Prefs::GetFloat("CurrentRunX"), drag->AuthoredPosition().x);
  EXPECT_EQ(right->GetComponent<RectTransform>()->AnchoredPosition() -
                left->GetComponent<RectTransform>()->AnchoredPosition(),
            gap);
}

TEST_F(SettingsTest, StickLayout_ChosenInThePanelShownInTheEditorAndPlacedInTheMatch) {
  LoadMenu();
  OpenPanel();
  EXPECT_TRUE(Active("Canvas/SettingPanel/Window/LayoutSwitch/Buttons"));
  ButtonAt("Canvas/SettingPanel/Window/LayoutSwitch/Buttons")->Click();  // tap: the stick
  // 1 stands for the stick layout; the match scene loaded below picks its controls by this stored
  // choice.
  EXPECT_EQ(Prefs::GetInt("TouchLayout"), 1);
  EXPECT_TRUE(Active("Canvas/SettingPanel/Window/LayoutSwitch/Stick"));
  ButtonAt("Canvas/SettingPanel/Window/EditControl")->Click();
  Frames(1);
  EXPECT_TRUE(Active("EditControlCanvas/EditControlPanel/Controls/MoveStick"));
  EXPECT_FALSE(Active("EditControlCanvas/EditControlPanel/Controls/Run"));
  EXPECT_FALSE(Active("EditControlCanvas/EditControlPanel/Controls/RotateLeft"));
  Node* stick = Scene::Find("EditControlCanvas/EditControlPanel/Controls/MoveStick");
  auto* rect = stick->GetComponent<RectTransform>();
  auto* drag = stick->GetComponent<UIDrag>();
  PointerEventData e;
  e.position = e.pressPosition = rect->ScreenPosition();
  drag->BeginDrag(e);
  e.position += glm::vec2(150, -80);
  drag->Drag(e);
  const glm::vec2 placed = rect->AnchoredPosition();
  const glm::vec2 run{Prefs::GetFloat("CurrentRunX"), Prefs::GetFloat("CurrentRunY")};
  // The stick has no keys of its own but shares those of Run. It stores its position minus
  // keyOffset, so the keys still describe where Run would go.
  EXPECT_EQ(placed - run, drag->keyOffset);
  // The match builds the stick layout and puts the stick where it was dragged.
  engine.LoadSceneNow("GameplayOffline");
  Frames(2);
  EXPECT_TRUE(Active("FighterControls/MoveStick"));
  EXPECT_FALSE(Active("FighterControls/Run"));
  // Equal to the dragged position only if the match adds the same keyOffset back to the stored Run
  // position; otherwise the stick would be off by that amount.
  EXPECT_EQ(Scene::Find("FighterControls/MoveStick")->GetComponent<RectTransform>()->AnchoredPosition(), placed);
}

TEST_F(SettingsTest, DefaultControlWithNoStoredDefaults_SetsAllTenKeysToZero) {
  // A bare node with no menu loaded, so no default layout has been stored by a scene.
  Node* node = Node::Create("Panel");
  Setting* setting = node->AddComponent<Setting>();
  // Five controls with two axes make the ten keys. They start at non-zero values, so a zero
  // afterwards must have been written by the call.
  for (const char* name : {"Fire", "Reload", "Run", "Aim", "Jump"}) {
    Prefs::SetFloat(std::string("Current") + name + "X", 12.5f);
    Prefs::SetFloat(std::string("Current") + name + "Y", -7.0f);
  }
  setting->OnClickDefaultControl();
  for (const char* name : {"Fire", "Reload", "Run", "Aim", "Jump"})
    for (const char* axis : {"X", "Y"}) {
      const std::string key = std::string("Current") + name + axis;
      // Tells a stored zero from a key that was merely deleted.
      EXPECT_TRUE(Prefs::HasKey(key)) << key;
      EXPECT_FLOAT_EQ(Prefs::GetFloat(key), 0.0f) << key;
    }
  // A type outside 0-4 stores nothing.
  ControlPositions::StoreCurrent(7, {5, 5});
  EXPECT_FLOAT_EQ(Prefs::GetFloat("CurrentFireX"), 0.0f);
}

TEST_F(SettingsTest, StoredLayout_MovesTheMatchControlsWhenTheSceneStarts) {
  // Only Run and Aim are stored, so the same load shows both cases: controls that move and one
  // that stays where it was authored.
  Prefs::SetFloat("CurrentRunX", 640.0f);
  Prefs::SetFloat("CurrentRunY", -300.0f);
  Prefs::SetFloat("CurrentAimX", 400.0f);
  Prefs::SetFloat("CurrentAimY", -600.0f);
  engine.LoadSceneNow("GameplayOffline");
  Frames(2);
  auto anchored = [](const char* path) { return Scene::Find(path)->GetComponent<RectTransform>()->AnchoredPosition(); };
  EXPECT_EQ(anchored("FighterControls/Run"), glm::vec2(640.0f, -300.0f));
  EXPECT_EQ(anchored("FighterControls/RotateLeft"), glm::vec2(400.0f, -600.0f));
  // Only the left button's position is stored; the right one is derived from it: 400 + 240 = 640,
  // at the same height of -600.
  EXPECT_EQ(anchored("FighterControls/RotateRight"), glm::vec2(640.0f, -600.0f));  // keeps its gap of 240
  EXPECT_EQ(anchored("FighterControls/Attack2"), glm::vec2(-90.0f, -200.0f));      // never placed: authored
  // The match scene has its settings too: the pause panel opens the same panel.
  EXPECT_NE(Scene::Find("Setting"), nullptr);
  EXPECT_NE(Scene::Find("MatchCanvas/SettingPanel"), nullptr);
}

// --- combat sounds ---

int& Played(const std::string& name) {
  // Shared by every test in the process and created on first use. A name not seen before starts at
  // 0, and the returned reference stays valid because a map does not move its entries.
  static std::map<std::string, int> counts;
  return counts[name];
}

struct SoundCueTest : ::testing::Test {
  Engine engine;
  void SetUp() override {
    for (const char* name : {"CueA", "CueB", "CueC", "Punch", "Jump0", "Jump1"}) {
      // The counts outlive a single test, so each one starts them from zero again.
      Played(name) = 0;
      // Templates can still be registered from an earlier test. Such a template goes on working,
      // because it looks its counter up by name on each call and so sees the reset.
      if (!Scene::HasTemplate(name))
        Scene::RegisterTemplate(name, [n = std::string(name)] {
          ++Played(n);
          return Node::Create(n);
        });
    }
  }
  // Runs before the engine member is destroyed, so the nodes go while the engine still exists.
  void TearDown() override { Scene::DestroyEverything(); }
};

TEST_F(SoundCueTest, WhooshesRotateAndAnEmptyPoolPlaysNothing) {
  auto* s = Node::Create("Sounds")->AddComponent<SoundGameplayManager>();
  s->listWhooshSound = {"CueA", "CueB", "CueC"};
  std::vector<int> order;
  for (int i = 0; i < 5; ++i) {
    s->PlayWhooshSound();
    // Read after the call, so it is the index of the sound just played. Three sounds over five
    // calls give 0, 1, 2, 0, 1: CueA and CueB twice, CueC once.
    order.push_back(s->idWhooshSound);
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));
  EXPECT_EQ(Played("CueA"), 2);
  EXPECT_EQ(Played("CueB"), 2);
  EXPECT_EQ(Played("CueC"), 1);
  // The copies sit at the origin.
  EXPECT_EQ(Scene::Find("CueC")->Position(), glm::vec3(0.0f));
  // Punches rotate on their own; an empty pool plays nothing and keeps its index.
  s->PlayPunchSound();
  // -1 means nothing has been played yet. The empty pool must return before advancing the index,
  // or the first real punch would not start at entry 0.
  EXPECT_EQ(s->idPunchSound, -1);
  s->listPunchSound = {"Punch"};
  s->PlayPunchSound();
  s->PlayPunchSound();
  EXPECT_EQ(Played("Punch"), 2);
  // With a single entry the index goes from -1 to 0 and then wraps back to 0, so the same sound
  // repeats.
  EXPECT_EQ(s->idPunchSound, 0);
  s->startJumpSound = "Jump0";
  s->endJumpSound = "Jump1";
  s->PlayJumpSound(0);
  // The argument is not an index into a list: 0 picks the start sound, while 3 picks the end
  // sound.
  s->PlayJumpSound(3);
  EXPECT_EQ(Played("Jump0"), 1);
  EXPECT_EQ(Played("Jump1"), 1);
}

}  // namespace
}  // namespace arena::test
