/*
 * Builds the settings window with its touch-layout editor, and sets up the sounds and screen
 * effects that scenes share. The window's controls are stored in the fields of a Setting component
 * and their taps call back into it, while the left-thumb switch works on TouchLayout directly.
 * Sounds are registered as named templates, and both sound managers receive the names, so
 * registration has to come before a sound is played. The editor lives on a canvas of its own and
 * shares its controls with the window's edit button through a holder that is filled after the
 * button is made.
 */
#include "content/settings/SettingsContent.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "content/fighters/TouchControls.h"
#include "content/ui/UiKit.h"
#include "fighters/AutoDestroyObject.h"
#include "fighters/SoundGameplayManager.h"
#include "menus/UIPanel.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "save/TouchLayout.h"
#include "settings/ControlPlacement.h"
#include "settings/ControlPositions.h"
#include "settings/Setting.h"
#include "settings/SoundManager.h"
#include "settings/UIDrag.h"

namespace arena {
namespace {
using namespace ui;
namespace pal = ui::palette;

constexpr int kEditorCanvasOrder = 60;  // over the match screens (20) and the thumb controls (10)
constexpr glm::vec2 kWindow{1640, 940};
constexpr float kRowX = 70.0f;       // left edge of the captions
constexpr float kControlX = 450.0f;  // left edge of the switches and the slider

// Every sound of the game that plays as an object: template name = clip name.
const char* const kSoundObjects[] = {"whoosh",     "whoosh2",  "whoosh3",      "punch",     "jump_start",
                                     "landing",    "teleport", "magic_whoosh", "skill",     "explosion1",
                                     "explosion2", "arcane",   "shield",       "death",     "zombie_groan",
                                     "boss_roar",  "coin",     "gun_hit",      "win_sting", "lose_sting"};
// The punches of the hits: one clip, three templates, so the rotation has something to rotate.
const char* const kPunchTemplates[] = {"punch", "punch2", "punch3"};

// Registration and the managers both get their names here, so the two cannot drift apart: "coin"
// becomes "Sound_coin" on either side.
std::string SoundTemplate(const std::string& clip) { return "Sound_" + clip; }

void RegisterSoundTemplate(const std::string& name, const std::string& clip) {
  // The whole list is registered each time a sound manager is added, and "punch" stands in both
  // lists, so a name that is already there is skipped.
  if (Scene::HasTemplate(name)) return;
  // The builder runs later, whenever the sound is played, so it keeps its own copies of both
  // strings.
  Scene::RegisterTemplate(name, [name, clip] {
    Node* root = Node::Create(name);
    // The source may end up without a clip. The length then counts as 0 and the object goes after
    // 0.1 seconds; a clip of 1.5 seconds gives 1.6.
    auto* source = root->AddComponent<AudioSource>(clip, true);
    // Gone once its clip has played (SoundManager may remove it earlier).
    root->AddComponent<AutoDestroyObject>()->timeDelay = (source->clip ? source->clip->Seconds() : 0.0f) + 0.1f;
    return root;
  });
}

void OnClick(Button* button, std::function<void()> action) { button->onClick.AddListener(std::move(action)); }

// Wires a button to a Setting through a Ref, so a tap after the Setting is gone does nothing. The
// callable is copied into the listener and must not hold references to locals of the function that
// wires it.
template <class F>
void OnClickSetting(Button* button, Setting* setting, F call) {
  Ref<Setting> ref(setting);
  button->onClick.AddListener([ref, call] {
    if (Setting* s = ref.Get()) call(*s);
  });
}

Label* Caption(Node* window, const std::string& name, float y, const std::string& text) {
  Node* n = Rect(name + "Caption", window, Anchor::TopLeft, {kRowX, y}, {380, 80});
  return AddLabel(n, text, 38.0f, pal::kMuted, Label::Alignment::MiddleLeft);
}

// An on/off switch: a holder with child "Off" (tap: on) and child "On" (tap: off).
void Switch(Node* window, const std::string& name, float y, Setting* setting, void (Setting::*click)(int),
            Ref<Node> Setting::*off, Ref<Node> Setting::*on) {
  // Both buttons lie on the same spot in the holder and only one is meant to show. The visible one
  // names the current state, and a tap on it asks for the opposite.
  Node* holder = Rect(name, window, Anchor::TopLeft, {kControlX, y}, {220, 80});
  Button* offButton = MakeButton("Off", holder, Anchor::Center, {0, 0}, {220, 80}, "OFF", pal::kPanelLight, 36.0f);
  Button* onButton = MakeButton("On", holder, Anchor::Center, {0, 0}, {220, 80}, "ON", pal::kGreen, 36.0f);
  OnClickSetting(offButton, setting, [click](Setting& s) { (s.*click)(1); });
  OnClickSetting(onButton, setting, [click](Setting& s) { (s.*click)(0); });
  // The member pointers say which two fields of the Setting receive this switch's nodes, so one
  // function serves sound, auto-aim and colour-blind alike.
  setting->*off = offButton->GetNode();
  setting->*on = onButton->GetNode();
  // The switch reads OFF until the Setting shows the stored state.
  onButton->GetNode()->SetActive(false);
}

// The left-thumb layout: RUN and the turn buttons, or a thumb stick in their place. The
// match reads the choice when it starts.
void LayoutSwitch(Node* window, float y) {
  Node* caption = Rect("LayoutCaption", window, Anchor::TopLeft, {690, y}, {186, 80});
  AddLabel(caption, "LEFT THUMB", 25.0f, pal::kMuted, Label::Alignment::MiddleLeft);
  Node* holder = Rect("LayoutSwitch", window, Anchor::TopLeft, {880, y}, {200, 80});
  Button* buttons = MakeButton("Buttons", holder, Anchor::Center, {0, 0}, {200, 80}, "BUTTONS", pal::kBlue, 30.0f);
  Button* stick = MakeButton("Stick", holder, Anchor::Center, {0, 0}, {200, 80}, "STICK", pal::kPurple, 30.0f);
  // The listeners outlive this function, so they hold Refs and not plain pointers.
  Ref<Node> buttonsNode = buttons->GetNode(), stickNode = stick->GetNode();
  auto show = [buttonsNode, stickNode](TouchLayout::Layout layout) {
    if (Node* n = buttonsNode.Get()) n->SetActive(layout == TouchLayout::Layout::Buttons);
    if (Node* n = stickNode.Get()) n->SetActive(layout == TouchLayout::Layout::Stick);
  };
  // Without this first call both buttons would show, one on top of the other.
  show(TouchLayout::Get());
  // The button names the layout in use, so a tap on BUTTONS picks the stick, and a tap on STICK
  // picks the buttons. The choice is stored first and the display follows.
  OnClick(buttons, [show] {
    TouchLayout::Set(TouchLayout::Layout::Stick);
    show(TouchLayout::Layout::Stick);
    PlayClick();
  });
  OnClick(stick, [show] {
    TouchLayout::Set(TouchLayout::Layout::Buttons);
    show(TouchLayout::Layout::Buttons);
    PlayClick();
  });
}

// Puts the slider together from a touch area, a track, a fill and a knob, with a percentage label
// to its right. The slider is returned without a value being set; that is left to the Setting that
// receives it.
Slider* VolumeSlider(Node* window, float y) {
  Node* node = Rect("Volume", window, Anchor::TopLeft, {kControlX, y}, {480, 80});
  auto* touch = node->AddComponent<Image>();
  touch->SetColor(glm::vec4(0.0f));  // the whole height takes touches; the track is drawn below
  Node* track = Rect("Track", node, Anchor::Center, {0, 0}, {480, 18});
  // The track stretches across the parent's width and stays centred in its height. The size then
  // counts as an addition to the parent's width, so {0, 18} means the full 480 wide and 18 high.
  track->GetComponent<RectTransform>()->SetAnchors({0, 0.5f}, {1, 0.5f});
  track->GetComponent<RectTransform>()->SetSizeDelta({0, 18});
  AddPanel(track, {0.25f, 0.28f, 0.42f, 1}, true, 9)->SetRaycastTarget(false);
  Node* area = Node::Create("FillArea", node);
  // An inset of 26 on each side, half the knob's width of 52, leaves 428 for the knob's centre to
  // travel. The knob therefore stays inside the node at both ends.
  area->AddComponent<RectTransform>()->Stretch(26, 0, 26, 0);
  Node* fill = Node::Create("Fill", area);
  auto* fillRect = fill->AddComponent<RectTransform>();
  // Where the fill is anchored over the full height, 80 - 62 = 18 matches the track. The extra
  // width of 26, the pivot on the right edge and the shift of 13 let it reach 13 past both of its
  // anchors, so its rounded end lies under the knob.
  fillRect->SetSizeDelta({26, -62});
  fillRect->SetPivot({1, 0.5f});
  fillRect->SetAnchoredPosition({13, 0});
  AddPanel(fill, pal::kAccent, true, 9)->SetRaycastTarget(false);
  Node* handle = Node::Create("Handle", area);
  auto* handleRect = handle->AddComponent<RectTransform>();
  handleRect->SetSizeDelta({52, 0});
  Image* knob = AddIcon(handle, IconAtlas::Icon::Circle, pal::kWhite);
  knob->SetRaycastTarget(false);
  auto* slider = node->AddComponent<Slider>();
  slider->SetFillRect(fillRect);
  slider->SetHandleRect(handleRect);
  slider->SetTargetGraphic(knob);
  Node* valueNode = Rect("Value", window, Anchor::TopLeft, {kControlX + 500, y}, {130, 80});
  Label* value = AddLabel(valueNode, "100%", 36.0f, pal::kWhite, Label::Alignment::MiddleLeft);
  Ref<Label> valueRef(value);
  // Rounds to the nearest whole percentage, so 0.456 shows as 46%. The label keeps its first text,
  // 100%, until the value changes for the first time.
  slider->onValueChanged.AddListener([valueRef](float v) {
    if (Label* l = valueRef.Get()) l->SetText(std::to_string(static_cast<int>(std::lround(v * 100))) + "%");
  });
  return slider;
}

// A quality button: child 0 its selection ring, child 1 its label.
Button* QualityButton(Node* parent, int level, glm::vec2 offset) {
  // The level is used as an index here, so it must be 0 to 5.
  static const char* const kNames[] = {"LOWEST", "LOW", "MEDIUM", "HIGH", "HIGHER", "ULTRA"};
  Node* node = Rect("Quality" + std::to_string(level), parent, Anchor::TopLeft, offset, {150, 96});
  AddPanel(node, pal::kPanelLight, true, 26);
  auto* button = node->AddComponent<Button>();
  // The gold mark is 7 larger than the button on each side, and the face inside it is 7 smaller
  // again, back at 150 x 96. When the mark shows, the button turns blue with a gold edge, because
  // the face covers the button's own panel.
  Node* mark = Fill("Mark", node, -7.0f);
  AddPanel(mark, pal::kGold, true, 30)->SetRaycastTarget(false);
  Node* face = Fill("Face", mark, 7.0f);
  AddPanel(face, pal::kBlue, true, 26)->SetRaycastTarget(false);
  // Keeps the ring at child 0 and under the label, which is added after it.
  mark->SetSiblingIndex(0);
  mark->SetActive(false);
  TextChild("Label", node, kNames[level], 25.0f);
  return button;
}

// The keys and controller buttons of the fighter and the match, beside the touch layout.
void Bindings(Node* window) {
  Node* box = Rect("Bindings", window, Anchor::TopRight, {-50, 130}, {500, 620});
  AddPanel(box, pal::kPanelLight, true, 30);
  Node* title = Rect("Title", box, Anchor::Top, {0, 18}, {460, 60});
  AddLabel(title, "KEYS AND CONTROLLER", 32.0f, pal::kGold);
  struct Row {
    const char* action;
    const char* keyboard;
    const char* controller;
  };
  // The fighter reads these keys and controller buttons (Player::HandleMainPlayerInput).
  const Row rows[] = {{"ATTACK", "H", "1 / 5"},      {"SKILL", "J", "2 / 4"},        {"SHIELD", "F", "3"},
                      {"RUN", "W / UP", "STICK UP"}, {"TURN", "A D / < >", "STICK"}, {"PAUSE", "ESC", ""}};
  Node* head = Rect("Head", box, Anchor::TopLeft, {24, 92}, {452, 50});
  // The columns at 160 and 300 are repeated in each row below, so the headings only line up if
  // both places change together.
  AddLabel(Rect("Key", head, Anchor::Left, {160, 0}, {140, 50}), "KEY", 22.0f, pal::kMuted);
  AddLabel(Rect("Pad", head, Anchor::Left, {300, 0}, {150, 50}), "CONTROLLER", 22.0f, pal::kMuted);
  // Rows start at 146 and repeat every 76. The sixth starts at 526 and ends at 594, inside the
  // box's 620.
  for (int i = 0; i < 6; ++i) {
    Node* row = Rect(std::string("Row") + rows[i].action, box, Anchor::TopLeft, {24, 146.0f + i * 76.0f}, {452, 68});
    AddPanel(row, pal::kPanel, true, 20);
    AddLabel(Rect("Action", row, Anchor::Left, {18, 0}, {140, 70}), rows[i].action, 28.0f, pal::kWhite,
             Label::Alignment::MiddleLeft);
    AddLabel(Rect("Key", row, Anchor::Left, {160, 0}, {140, 70}), rows[i].keyboard, 28.0f, pal::kAccent);
    AddLabel(Rect("Pad", row, Anchor::Left, {300, 0}, {150, 70}), rows[i].controller, 28.0f, pal::kAccent);
  }
}

// The editor: the thumb controls over the dimmed screen, each dragged by a finger.
Node* BuildEditor(Setting* setting, TouchControls* shown) {
  // A separate canvas, not a child of the settings window, so the editor can cover the window and
  // does not depend on the window being active.
  Node* canvas = MakeCanvas("EditControlCanvas", kEditorCanvasOrder);
  Node* panel = Fill("EditControlPanel", canvas);
  AddPanel(panel, {0.02f, 0.03f, 0.08f, 0.9f}, false);
  Node* hint = Rect("Hint", panel, Anchor::Top, {0, 40}, {1200, 70});
  AddLabel(hint, "DRAG THE CONTROLS WHERE YOUR THUMBS WANT THEM", 40.0f, pal::kGold);
  Node* area = Fill("Controls", panel);
  area->GetComponent<RectTransform>()->SetKeepsInSafeArea(true);  // where the match puts them
  const TouchControls controls = TouchControls::Build(area);
  struct Drag {
    Node* node;
    ControlPositions::Type type;
  };
  // The pairing decides under which key a control's place is kept, whatever the key is called: the
  // shield goes under Jump and the turn pair under Aim. Changing a pair here would make a control
  // take up another one's stored place.
  const Drag drags[] = {{controls.attack2, ControlPositions::Type::Fire},
                        {controls.attack1, ControlPositions::Type::Reload},
                        {controls.run, ControlPositions::Type::Run},
                        {controls.rotateLeft, ControlPositions::Type::Aim},
                        {controls.defense, ControlPositions::Type::Jump}};
  for (const Drag& d : drags) {
    auto* drag = d.node->AddComponent<UIDrag>();
    drag->type = d.type;
    // Recorded straight after the build, while the control still stands where TouchControls put
    // it. Read any later, the position could be one the player has dragged it to.
    ControlPositions::RecordDefault(static_cast<int>(d.type),
                                    d.node->GetComponent<RectTransform>()->AnchoredPosition());
  }
  // The turn pair moves as one, whichever of its buttons the finger holds.
  auto* left = controls.rotateLeft->GetComponent<UIDrag>();
  left->followers.push_back(controls.rotateRight->GetComponent<RectTransform>());
  auto* right = controls.rotateRight->AddComponent<UIDrag>();
  right->type = ControlPositions::Type::Aim;
  right->followers.push_back(controls.rotateLeft->GetComponent<RectTransform>());
  // The Aim key stands for the left button's place, so the right one notes how far it is from it.
  // With the left at x 100 and the right at 260, the offset is 160. For the same reason no default
  // is recorded for the right button.
  right->keyOffset = controls.rotateRight->GetComponent<RectTransform>()->AnchoredPosition() -
                     controls.rotateLeft->GetComponent<RectTransform>()->AnchoredPosition();

  // The stick of the other layout moves with RUN's place, keeping its own distance from it.
  auto* stick = controls.stick->AddComponent<UIDrag>();
  stick->type = ControlPositions::Type::Run;
  // RUN and the stick share one key in the same way, so moving either also moves the place of the
  // other layout's control.
  stick->keyOffset = controls.stick->GetComponent<RectTransform>()->AnchoredPosition() -
                     controls.run->GetComponent<RectTransform>()->AnchoredPosition();
  *shown = controls;

  Button* reset = MakeButton("Default", panel, Anchor::Top, {-190, 130}, {340, 96}, "DEFAULT", pal::kBlue, 38.0f);
  OnClickSetting(reset, setting, [](Setting& s) { s.OnClickDefaultControl(); });
  Button* done = MakeButton("Done", panel, Anchor::Top, {190, 130}, {340, 96}, "DONE", pal::kGreen, 38.0f);
  Ref<Node> panelRef(panel);
  OnClick(done, [panelRef] {
    if (Node* p = panelRef.Get()) p->SetActive(false);
    for (ControlPlacement* c : FindAll<ControlPlacement>()) c->Apply();  // the match's own controls follow
    PlayClick();
  });
  // Only the panel is hidden. Its canvas stays active, so switching the panel on is enough to open
  // the editor.
  panel->SetActive(false);
  return panel;
}

}  // namespace

void SettingsContent::RegisterSoundTemplates() {
  for (const char* clip : kSoundObjects) RegisterSoundTemplate(SoundTemplate(clip), clip);
  // Three names play the same clip. "punch" was registered by the line above and is skipped here;
  // "punch2" and "punch3" are new.
  for (const char* name : kPunchTemplates) RegisterSoundTemplate(SoundTemplate(name), "punch");
}

// Clicks are held as clips next to the manager's one AudioSource. The other sounds are held as
// template names, so each playing makes an object of its own and several can overlap.
void SettingsContent::AddSoundManager() {
  RegisterSoundTemplates();
  Node* node = Node::Create("SoundManager");
  auto* source = node->AddComponent<AudioSource>();
  auto* manager = node->AddComponent<SoundManager>();
  manager->audioSource = source;
  manager->clickRight = AudioLibrary::Find(kClickRight);
  manager->clickWrong = AudioLibrary::Find(kClickWrong);
  manager->soundJump = SoundTemplate("jump_start");
  manager->soundGunHit = SoundTemplate("gun_hit");
  manager->soundCoin = SoundTemplate("coin");
  manager->soundWin = SoundTemplate("win_sting");
  manager->soundLose = SoundTemplate("lose_sting");
}

void SettingsContent::AddMenuMusic() {
  Node* node = Node::Create("MenuMusic");
  auto* music = node->AddComponent<AudioSource>();
  music->loop = true;
  music->volume = 0.7f;
  music->playOnAwake = true;
  // The menu shows at once; the music starts a moment later, once it is synthesised.
  music->SetClipWhenReady("menu_music");
  music->Play();
}

// Registers the templates itself, so it works whether or not AddSoundManager has run before it.
void SettingsContent::AddGameplaySounds() {
  RegisterSoundTemplates();
  auto* s = Node::Create("SoundGameplayManager")->AddComponent<SoundGameplayManager>();
  // Three different clips, where the punches below are three names for one clip.
  s->listWhooshSound = {SoundTemplate("whoosh"), SoundTemplate("whoosh2"), SoundTemplate("whoosh3")};
  for (const char* name : kPunchTemplates) s->listPunchSound.push_back(SoundTemplate(name));
  s->startJumpSound = SoundTemplate("jump_start");
  s->endJumpSound = SoundTemplate("landing");
  s->teleportSound = SoundTemplate("teleport");
  s->magicWhooshSound = SoundTemplate("magic_whoosh");
  s->activeSkillSound = SoundTemplate("skill");
  s->arcaneSound = SoundTemplate("arcane");
  s->explosionSound1 = SoundTemplate("explosion1");
  s->explosionSound2 = SoundTemplate("explosion2");
  s->deathSound = SoundTemplate("death");
  s->shieldSound = SoundTemplate("shield");
  s->zombieSound = SoundTemplate("zombie_groan");
  s->bossSound = SoundTemplate("boss_roar");
}

// The volume gets all its values before the Setting joins the same node, so it is complete by the
// time the Setting starts. Unlike the one on the settings panel, this Setting does not have
// isForSettingPanel set.
void SettingsContent::AddSceneSettings() {
  Node* node = Node::Create("Setting");
  auto* volume = node->AddComponent<PostProcessVolume>();
  volume->vignette.intensity = 0.38f;
  volume->ambientOcclusion.intensity = 1.2f;
  volume->ambientOcclusion.radius = 0.7f;
  volume->bloom.intensity = 0.7f;
  volume->bloom.threshold = 0.78f;
  volume->motionBlur.strength = 0.5f;
  volume->chromaticAberration.intensity = 0.3f;
  node->AddComponent<Setting>();
}

// Builds the window row by row, each caption sharing its y with the control beside it. The rows
// from SOUND to GRAPHICS are 110 apart. The panel is hidden at the very end, once the editor and
// all controls are wired to its Setting.
Node* SettingsContent::BuildSettingsPanel(Node* canvas) {
  Node* panel = MakeModal("SettingPanel", canvas, kWindow, "SETTINGS");
  Node* window = panel->GetChild(0);
  auto* setting = panel->AddComponent<Setting>();
  // Marks this Setting as the one that owns the switches, the slider and the buttons filled in
  // below.
  setting->isForSettingPanel = true;

  Caption(window, "Sound", 140, "SOUND");
  Switch(window, "SoundSwitch", 140, setting, &Setting::OnClickSound, &Setting::switchOffSound,
         &Setting::switchOnSound);
  Caption(window, "Volume", 250, "VOLUME");
  setting->volumeSlider = VolumeSlider(window, 250);
  Caption(window, "AutoAim", 360, "AUTO-AIM");
  Switch(window, "AutoAimSwitch", 360, setting, &Setting::OnClickAutoAim, &Setting::switchOffAutoAim,
         &Setting::switchOnAutoAim);
  Caption(window, "ColorBlind", 470, "COLOUR-BLIND");
  Switch(window, "ColorBlindSwitch", 470, setting, &Setting::OnClickColorBlind, &Setting::switchOffColorBlind,
         &Setting::switchOnColorBlind);
  Caption(window, "Graphics", 580, "GRAPHICS");
  Node* levels = Rect("QualityButtons", window, Anchor::TopLeft, {kRowX, 670}, {1060, 110});
  for (int i = 0; i < 6; ++i) {
    // Buttons 150 wide every 160 leave 10 between them, and the last one covers 808 to 958 of the
    // strip's 1060.
    Button* b = QualityButton(levels, i, {8.0f + i * 160.0f, 6});
    OnClickSetting(b, setting, [i](Setting& s) { s.OnClickQuality(i); });
    // Pushed in order, so the position in the list is the quality level.
    setting->listButton.push_back(b);
  }
  Caption(window, "Controls", 810, "TOUCH LAYOUT");
  Button* edit =
      MakeButton("EditControl", window, Anchor::TopLeft, {kControlX, 800}, {300, 96}, "EDIT", pal::kBlue, 36.0f);
  // The edit button is wired before the editor exists, so its listener gets a shared holder that
  // is still empty. BuildEditor fills it further down, and the listener keeps it alive after this
  // function returns.
  auto editorControls = std::make_shared<TouchControls>();
  OnClickSetting(edit, setting, [editorControls](Setting& s) {
    editorControls->ShowLayout(TouchLayout::Get());  // the editor shows the layout the match will use
    s.OnClickEditControl();
  });
  Button* reset = MakeButton("DefaultControl", window, Anchor::TopLeft, {kControlX + 320, 800}, {300, 96}, "DEFAULT",
                             pal::kPanelLight, 36.0f);
  // Makes the same call as the DEFAULT button inside the editor, so the layout can be reset
  // without opening it.
  OnClickSetting(reset, setting, [](Setting& s) { s.OnClickDefaultControl(); });
  Bindings(window);

  auto* closer = panel->AddComponent<UIPanel>();
  Button* close = MakeButton("Close", window, Anchor::BottomRight, {-50, -50}, {300, 100}, "CLOSE", pal::kAccent);
  OnClick(close, [closer] { closer->ClosePanel(); });
  // Fills the shared holder that the edit button reads. Without this call, a tap on it would work
  // on empty controls.
  setting->editControlPanel = BuildEditor(setting, editorControls.get());
  // Shares the row of the auto-aim switch, which ends at 450 + 220 = 670. The caption starts at
  // 690 and the switch ends at 1080, just short of the bindings box, whose left edge is at 1640 -
  // 50 - 500 = 1090.
  LayoutSwitch(window, 360);
  panel->SetActive(false);
  return panel;
}

}  // namespace arena
