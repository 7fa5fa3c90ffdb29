// "MainMenu": the profile, the selected character on its stage with its ratings, the six
// modes, play/try/buy, and the menu's panels.
#include <cctype>
#include <cmath>
#include <string>

#include "content/ads/AdsContent.h"
#include "content/characters/CharacterModels.h"
#include "content/characters/PortraitStudio.h"
#include "content/fighters/FighterAnimation.h"
#include "content/menus/GameDatabase.h"
#include "content/menus/ProgressionPages.h"
#include "content/scenes/CharacterScreenContent.h"
#include "content/scenes/Scenes.h"
#include "content/settings/SettingsContent.h"
#include "content/ui/UiKit.h"
#include "menus/CharacterScreen.h"
#include "menus/CreatorPlayername.h"
#include "menus/MainMenu.h"
#include "menus/UIPanel.h"
#include "platform/anim/Animator.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Textures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "settings/SoundManager.h"

namespace arena {
namespace {
using namespace ui;
namespace pal = ui::palette;

// Ids run from 0 to 11. The stage models and the lists of names and descriptions are each filled
// by a loop up to this count, so one id indexes all three.
constexpr int kCharacters = 12;
// The portrait studio sits far from the stage, out of the main camera's view.
const glm::vec3 kStudio{500.0f, 0.0f, 500.0f};

Node* CharacterModel(int id, Node* parent) { return BuildCharacterModel(id, parent); }

// Sets the colour alone and leaves the rest of the material at its defaults. A caller that wants a
// glow sets emissive on the copy it gets back.
Material Solid(const glm::vec4& color) {
  Material m;
  m.color = color;
  return m;
}

// Builds the lit set, then the hidden character models, then the portrait studio. No model is
// showing when this returns, so the selected one has to be switched on through
// menu->listCharacterGO.
void BuildStage(MainMenu* menu) {
  RenderSettings::ambientColor = {0.50f, 0.52f, 0.66f};
  RenderSettings::fog = false;
  Node* cameraNode = Node::Create("Main Camera");
  cameraNode->SetTag("MainCamera");
  // The camera stands on the negative z side, a little above the point it aims at (2.1 against
  // 1.45), so it looks slightly down at the character.
  cameraNode->SetPosition({0.0f, 2.1f, -7.4f});
  cameraNode->LookAt({0.0f, 1.45f, 0.0f});
  auto* camera = cameraNode->AddComponent<Camera>();
  camera->fieldOfView = 42.0f;
  camera->backgroundColor = {0.08f, 0.10f, 0.20f, 1.0f};

  Node* sun = Node::Create("Sun");
  sun->SetEulerAngles({50.0f, 30.0f, 0.0f});
  sun->AddComponent<Light>()->intensity = 1.25f;

  Node* stage = Node::Create("Stage");
  // The platform: a dark disc with a glowing rim.
  Node* rim = Node::Create("Rim", stage);
  // With cylinders centred on their nodes, the rim's top lies at -0.17 + 0.13 = -0.04 and the
  // disc's at -0.14 + 0.15 = 0.01. The rim is also 0.1 wider, so it shows as a ring around the
  // disc and does not cover it.
  rim->SetLocalPosition({0, -0.17f, 0});
  Material glow = Solid({1.0f, 0.62f, 0.12f, 1});
  glow.emissive = {0.9f, 0.45f, 0.08f};
  rim->AddComponent<MeshRenderer>(Mesh::Cylinder(1.72f, 0.26f, 48), glow);
  Node* disc = Node::Create("Platform", stage);
  disc->SetLocalPosition({0, -0.14f, 0});
  disc->AddComponent<MeshRenderer>(Mesh::Cylinder(1.62f, 0.3f, 48), Solid({0.20f, 0.23f, 0.36f, 1}));
  Node* floor = Node::Create("Floor", stage);
  floor->SetLocalPosition({0, -0.3f, 0});
  floor->AddComponent<MeshRenderer>(Mesh::Plane({40.0f, 40.0f}), Solid({0.12f, 0.14f, 0.24f, 1}));
  // A ring of dark standing stones behind the stage, lit at their tops.
  for (int i = 0; i < 9; ++i) {
    // The nine stones run from -70 to +70 degrees in steps of 17.5. Stone 4 gets angle 0 and
    // stands at z = 9, straight behind the stage as the camera sees it.
    const float angle = glm::radians(-70.0f + i * 17.5f);
    Node* stone = Node::Create("Stone", stage);
    stone->SetLocalPosition({std::sin(angle) * 9.0f, 1.2f, std::cos(angle) * 9.0f});
    // Turning the stone by its own angle on the ring points its negative z face at the stage,
    // which is the side that carries the lamp.
    stone->SetLocalEulerAngles({0, glm::degrees(angle), 0});
    // The heights repeat as 3.0, 3.8 and 4.6. All stones share the centre height 1.2, so the
    // shortest ends at the floor (1.2 - 1.5 = -0.3) and the taller ones reach below it.
    stone->AddComponent<MeshRenderer>(Mesh::Box({1.4f, 3.0f + (i % 3) * 0.8f, 0.6f}), Solid({0.16f, 0.18f, 0.30f, 1}));
    Node* cap = Node::Create("Glow", stone);
    // The lamp follows the stone's height: half of it plus 0.1, so 1.6 for the 3.0 stone and 2.4
    // for the 4.6 one. The -0.32 puts it just in front of the face, which lies at -0.3. A change
    // to the box above needs the same change here.
    cap->SetLocalPosition({0, 1.6f + (i % 3) * 0.4f, -0.32f});
    Material lamp = Solid({0.3f, 0.6f, 1.0f, 1});
    lamp.emissive = {0.25f, 0.55f, 1.0f};
    cap->AddComponent<MeshRenderer>(Mesh::Box({0.8f, 0.12f, 0.05f}), lamp);
  }

  // One model per character on the stage; only the selected one shows.
  Node* characters = Node::Create("ListCharacter", stage);
  for (int id = 0; id < kCharacters; ++id) {
    Node* slot = Node::Create("Character" + std::to_string(id), characters);
    slot->SetEulerAngles({0, 180.0f, 0});  // facing the camera
    CharacterModel(id, slot);
    // At rest as in a match (the weapon raised, breathing), not in the rig's straight-armed
    // pose, where the weapon points at the camera and a long haft shows only its end.
    slot->AddComponent<Animator>(FighterAnimation::Controller(id));
    slot->SetActive(false);
    // Pushed in id order, so the position in the list is the character's id.
    menu->listCharacterGO.push_back(slot);
  }

  // The portrait studio: each model in front of its own camera, drawing into its picture.
  Node* studio = Node::Create("ListAvatar");
  studio->SetPosition(kStudio);
  menu->listRenderTextureAvatar = PortraitStudio::Build(studio);
  menu->listAvatarGO = studio;
}

// Adds the action to those the button already has. The actions in this scene capture plain
// pointers, so a button must not outlive the component its action calls.
void OnClick(Button* button, std::function<void()> action) { button->onClick.AddListener(std::move(action)); }

// Builds the top bar and hands the menu its name, ELO, money and gem labels. Their texts here are
// only starting values.
void BuildProfile(MainMenu* menu, Node* canvas) {
  Node* profile = Rect("Profile", canvas, Anchor::TopLeft, {30, 24}, {560, 130});
  AddPanel(profile, pal::kPanel, true, 32);
  Node* avatar = Rect("Avatar", profile, Anchor::Left, {20, 0}, {96, 96});
  AddIcon(avatar, IconAtlas::Icon::Circle, pal::kBlue);
  Node* star = Rect("Star", avatar, Anchor::Center, {0, 0}, {60, 60});
  AddIcon(star, IconAtlas::Icon::Star, pal::kGold);
  Node* name = Rect("Name", profile, Anchor::TopLeft, {136, 14}, {400, 60});
  menu->namePlayerText = AddLabel(name, "", 44.0f, pal::kWhite, Label::Alignment::MiddleLeft);
  Node* elo = Rect("Elo", profile, Anchor::TopLeft, {136, 70}, {400, 46});
  menu->eloText = AddLabel(elo, "ELO: 0", 34.0f, pal::kGold, Label::Alignment::MiddleLeft);
  auto* rename = name->AddComponent<Button>();
  // The name has no panel or image of its own, so the label itself must take the touches for the
  // rename button to work.
  name->GetComponent<Label>()->SetRaycastTarget(true);
  OnClick(rename, [menu] { menu->PanelNamePlayer(); });

  // Returns the label on the Value node, whose parent is the box. The moves at the end of this
  // function climb that nesting to reach the box, so another level in between would make them move
  // the wrong node.
  auto currency = [&](const std::string& nodeName, glm::vec2 offset, IconAtlas::Icon icon, const glm::vec4& color) {
    Node* box = Rect(nodeName, canvas, Anchor::TopRight, offset, {300, 84});
    AddPanel(box, pal::kPanel, true, 32);
    Node* iconNode = Rect("Icon", box, Anchor::Left, {14, 0}, {60, 60});
    AddIcon(iconNode, icon, color);
    Node* value = Rect("Value", box, Anchor::Left, {86, 0}, {200, 70});
    return AddLabel(value, "0", 40.0f, pal::kWhite, Label::Alignment::MiddleLeft);
  };
  menu->moneyText = currency("Money", {-470, 34}, IconAtlas::Icon::Coin, pal::kGold);
  menu->gemText = currency("Gem", {-150, 34}, IconAtlas::Icon::Gem, pal::kPurple);
  // The +800 is a caption and sets no amount, so it has to be kept in step by hand with what the
  // reward pays.
  Button* freeMoney =
      MakeButton("FreeMoney", canvas, Anchor::TopRight, {-790, 34}, {300, 84}, "+800", pal::kGreen, 36.0f);
  Node* play = Rect("Play", freeMoney->GetNode(), Anchor::Left, {14, 0}, {48, 48});
  AddIcon(play, IconAtlas::Icon::Play, pal::kWhite);
  OnClick(freeMoney, [menu] { menu->OnClickWatchAdToReciveMoney(); });
  AdsContent::MarkVideoOffer(freeMoney);
  Button* settings = MakeButton("Setting", canvas, Anchor::TopRight, {-30, 34}, {96, 84}, "", pal::kPanelLight);
  Node* gear = Rect("Gear", settings->GetNode(), Anchor::Center, {0, 0}, {60, 60});
  AddIcon(gear, IconAtlas::Icon::Gear, pal::kWhite);
  OnClick(settings, [menu] { menu->PanelSetting(); });
  // The settings button sits right of the gem box.
  settings->GetNode()->GetComponent<RectTransform>()->SetAnchoredPosition({-30, 34});
  // These offsets replace the ones passed to currency above, so the spacing of the row is decided
  // here. With each box hung by its right edge, the settings button covers 30 to 126 from the
  // right, the gem box 146 to 446 and the money box 466 to 766, which leaves 20 between
  // neighbours.
  menu->gemText.Get()->GetNode()->Parent()->GetComponent<RectTransform>()->SetAnchoredPosition({-146, 34});
  menu->moneyText.Get()->GetNode()->Parent()->GetComponent<RectTransform>()->SetAnchoredPosition({-466, 34});
}

// The child numbers noted below come purely from the order in which nodes are created. A new node
// belongs after the last one, or code that looks up a child by its number gets a different one.
void BuildInformation(MainMenu* menu, CharacterScreen* screen, Node* canvas) {
  // Hung from the top, under the CHARACTERS tab, so that a bottom inset cannot push it up.
  Node* group = Rect("GroupInformation", canvas, Anchor::TopLeft, {30, 260}, {600, 640});
  AddPanel(group, pal::kPanel, true, 36);
  menu->groupInformation = group;

  // Child 0: the portrait, holding the title label at its child 0.
  Node* portrait = Rect("Portrait", group, Anchor::Top, {0, 20}, {200, 200});
  AddPanel(portrait, {1, 1, 1, 1}, false);
  Node* titleHolder = Rect("TitleBar", portrait, Anchor::Bottom, {0, 52}, {560, 52});
  AddLabel(titleHolder, "CHARACTER #1", 44.0f, pal::kGold);
  // Children 1-3: the rating rows.
  const char* names[] = {"ATTACK", "SKILL", "SPEED"};
  const IconAtlas::Icon icons[] = {IconAtlas::Icon::Sword, IconAtlas::Icon::Star, IconAtlas::Icon::Arrow};
  for (int row = 0; row < 3; ++row) {
    // The rows start at 318, 422 and 526. Each is 92 high, which leaves 12 between them, and the
    // last ends at 618, inside the panel's 640.
    Node* r = Rect(std::string("Row") + names[row], group, Anchor::TopLeft, {24, 318.0f + row * 104.0f}, {552, 92});
    AddPanel(r, pal::kPanelLight, true, 24);
    Node* title = Rect("Name", r, Anchor::TopLeft, {76, 6}, {200, 40});  // child 0
    AddLabel(title, names[row], 30.0f, pal::kMuted, Label::Alignment::MiddleLeft);
    const glm::vec4 barColors[] = {{0.30f, 0.34f, 0.50f, 1}, pal::kAccent, pal::kGold};
    const char* barNames[] = {"BarMax", "BarCurrent", "BarStart"};
    // The three bars lie on the same spot at the same full width of 240, and later ones draw over
    // earlier ones. Until their widths are set, BarStart covers the other two.
    for (int bar = 0; bar < 3; ++bar) {  // children 1-3
      Node* b = Rect(barNames[bar], r, Anchor::TopLeft, {76, 58}, {240, 14});
      AddPanel(b, barColors[bar], true, 7);
    }
    Node* icon = Rect("Icon", r, Anchor::Left, {14, 0}, {50, 50});  // child 4
    AddIcon(icon, icons[row], pal::kWhite);
    Node* level = Rect("Level", r, Anchor::Right, {-112, 0}, {110, 60});  // child 5
    AddLabel(level, "LV.1", 34.0f, pal::kWhite);
    Button* upgrade = MakeButton("Upgrade", r, Anchor::Right, {-16, 0}, {84, 72}, "", pal::kGreen);  // child 6
    Node* plus = Rect("Plus", upgrade->GetNode(), Anchor::Center, {0, 0}, {46, 46});
    AddIcon(plus, IconAtlas::Icon::Plus, pal::kWhite);
    // The row number tells the screen which rating is meant: 0 attack, 1 skill, 2 speed. The order
    // of names and icons must therefore stay the same as the order the screen uses.
    OnClick(upgrade, [screen, row] { screen->PanelUpgrade(row); });
  }
  // Child 4, under the name: what the character fights with and what its skill does.
  Node* description = Rect("Description", group, Anchor::Top, {0, 274}, {570, 36});
  menu->descriptionText = AddLabel(description, "", 25.0f, pal::kMuted, Label::Alignment::MiddleCenter, false);
  for (int id = 0; id < kCharacters; ++id) {
    std::string name = CharacterModels::Name(id);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold. It works byte by byte, so it suits names in plain ASCII.
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // Names and descriptions are pushed together, one of each per id, which keeps both lists in
    // step with the models on the stage.
    menu->characterNames.push_back(name);
    menu->characterDescriptions.push_back(CharacterModels::Description(id));
  }
}

// Arrows and the buy button call the character screen, while play and try call the menu. The menu
// keeps the play, try, buy and selected nodes so that it can show or hide them.
void BuildCharacterControls(MainMenu* menu, CharacterScreen* screen, Node* canvas) {
  Button* previous =
      MakeButton("Previous", canvas, Anchor::Center, {-215, 40}, {100, 130}, "\u25C0", pal::kPanelLight, 56.0f);
  OnClick(previous, [screen] { screen->OnClickPreviousCharacter(); });
  Button* next = MakeButton("Next", canvas, Anchor::Center, {215, 40}, {100, 130}, "\u25B6", pal::kPanelLight, 56.0f);
  OnClick(next, [screen] { screen->OnClickNextCharacter(); });

  // Play: the object holds its button at child 0.
  Node* playHolder = Rect("PlayButton", canvas, Anchor::BottomRight, {-40, -40}, {420, 150});
  Button* play = MakeButton("Button", playHolder, Anchor::Center, {0, 0}, {420, 150}, "PLAY", pal::kGreen, 72.0f);
  OnClick(play, [menu] { menu->OnClickPlay(); });
  menu->playButtonGO = playHolder;

  // Try: the button itself, its label at child 0.
  Button* tryButton =
      MakeButton("TryButton", canvas, Anchor::BottomRight, {-500, -60}, {290, 110}, "TRY", pal::kBlue, 44.0f);
  OnClick(tryButton, [menu] { menu->OnClickWatchAdToTryCharacter(); });
  menu->tryButtonGO = tryButton->GetNode();

  // Buy: the object holds its button at child 0.
  Node* buyHolder = Rect("BuyButton", canvas, Anchor::Bottom, {-60, -60}, {360, 110});
  Button* buy = MakeButton("Button", buyHolder, Anchor::Center, {0, 0}, {360, 110}, "BUY  10000", pal::kAccent, 40.0f);
  OnClick(buy, [screen] { screen->OnClickBuyCharacter(); });
  menu->buyButtonGO = buyHolder;

  // This badge has exactly the place and size of the buy button, and both are left active here.
  // Showing one therefore means hiding the other.
  Node* selected = Rect("Selected", canvas, Anchor::Bottom, {-60, -60}, {360, 110});
  AddPanel(selected, {0.10f, 0.35f, 0.18f, 0.85f}, true, 30);
  Node* check = Rect("Check", selected, Anchor::Left, {24, 0}, {60, 60});
  AddIcon(check, IconAtlas::Icon::Check, pal::kGreen);
  Node* selectedText = Rect("Text", selected, Anchor::Right, {-20, 0}, {260, 90});
  AddLabel(selectedText, "SELECTED", 40.0f, pal::kWhite);
  menu->selectedButtonGO = selected;
}

// Builds the button with a hidden gold ring behind its label. The highlight draws over the
// button's own panel, so the Face repaints the colour on top and leaves only the edge gold: 290 x
// 120 grows by 8 a side to 306 x 136, and the Face shrinks back to 290 x 120.
Button* ModeButton(Node* parent, const std::string& name, const std::string& text, glm::vec2 offset,
                   const glm::vec4& color) {
  Node* node = Rect(name, parent, Anchor::TopLeft, offset, {290, 120});
  AddPanel(node, color, true, 30);
  auto* button = node->AddComponent<Button>();
  Node* highlight = Fill("Highlight", node, -8.0f);  // child 0: the selected highlight
  Image* ring = AddPanel(highlight, pal::kGold, true, 34);
  // Neither the ring nor the face takes touches, so the touch area stays that of the button's own
  // panel, selected or not.
  ring->SetRaycastTarget(false);
  highlight->SetSiblingIndex(0);
  Node* inner = Fill("Face", highlight, 8.0f);
  Image* face = AddPanel(inner, color, true, 30);
  face->SetRaycastTarget(false);
  highlight->SetActive(false);
  // Created after the highlight, which makes it child 1 and draws it over the Face.
  TextChild("Label", node, text, 31.0f);  // child 1: the label
  return button;
}

// The position of a mode in the table is also the number passed to ButtonModeGame. Moving an entry
// changes both its place on the panel and the mode it starts.
void BuildModes(MainMenu* menu, Node* canvas) {
  Node* panel = Rect("Modes", canvas, Anchor::Right, {-30, 40}, {660, 560});
  AddPanel(panel, pal::kPanel, true, 36);
  Node* title = Rect("Title", panel, Anchor::Top, {0, 14}, {600, 70});
  AddLabel(title, "CHOOSE A MODE", 44.0f, pal::kGold);
  struct Mode {
    const char* name;
    const char* text;
    // A pointer to a member lets one loop store each button in its own field of the menu.
    Ref<Button> MainMenu::*field;
    glm::vec4 color;
  };
  const Mode modes[] = {
      {"IO", "IO", &MainMenu::ioButton, {0.20f, 0.46f, 0.85f, 1}},
      {"Deathmatch", "DEATHMATCH", &MainMenu::deathmatchButton, {0.78f, 0.25f, 0.25f, 1}},
      {"Solo", "SOLO", &MainMenu::soloButton, {0.55f, 0.30f, 0.80f, 1}},
      {"BattleRoyale", "BATTLE ROYALE", &MainMenu::battleRoyaleButton, {0.85f, 0.50f, 0.12f, 1}},
      {"Level", "LEVEL 1", &MainMenu::levelButton, {0.18f, 0.62f, 0.38f, 1}},
      {"Survival", "SURVIVAL", &MainMenu::survivalButton, {0.45f, 0.50f, 0.20f, 1}},
  };
  for (int i = 0; i < 6; ++i) {
    // Two columns and three rows, filled from left to right. Mode 3 falls in column 1 of row 1, at
    // {340, 248}. Mode 5 sits at {340, 396} and ends at 516, inside the panel's 560.
    const glm::vec2 offset{30.0f + (i % 2) * 310.0f, 100.0f + (i / 2) * 148.0f};
    Button* b = ModeButton(panel, modes[i].name, modes[i].text, offset, modes[i].color);
    menu->*(modes[i].field) = b;
    // The index is captured by value, because the click comes long after the loop has ended.
    OnClick(b, [menu, i] { menu->ButtonModeGame(i); });
  }
}

void BuildBottomLeft(MainMenu* menu, Node* canvas) {
  struct Small {
    const char* name;
    const char* text;
    std::function<void()> action;
  };
  const Small buttons[] = {
      {"MoreGame", "MORE GAMES", [menu] { menu->PanelMoreGame(); }},
      {"Ranking", "RANKING", [menu] { menu->Ranking(); }},
      {"Exit", "EXIT", [menu] { menu->ExitGame(); }},
  };
  // The buttons start at 30, 260 and 490 and are 210 wide, which leaves 20 between them.
  for (int i = 0; i < 3; ++i) {
    Button* b = MakeButton(buttons[i].name, canvas, Anchor::BottomLeft, {30.0f + i * 230.0f, -40}, {210, 90},
                           buttons[i].text, pal::kPanelLight, 25.0f);
    OnClick(b, buttons[i].action);
  }
}

// Makes a hidden message window with one close button, used for the three league panels. The
// UIPanel sits on the outer node, the same node that is returned, so whoever opens the panel and
// the close button work on one object.
Node* SimplePanel(Node* canvas, const std::string& name, const std::string& title, const std::string& message) {
  Node* panel = MakeModal(name, canvas, {980, 560}, title);
  // MakeModal puts the window at child 0; the contents go in there rather than on the outer node.
  Node* window = panel->GetChild(0);
  Node* text = Rect("Message", window, Anchor::Center, {0, -10}, {860, 220});
  Label* label = AddLabel(text, message, 40.0f, pal::kWhite);
  label->SetWrap(true);
  auto* closer = panel->AddComponent<UIPanel>();
  Button* close = MakeButton("Close", window, Anchor::Bottom, {0, -40}, {320, 100}, "CLOSE", pal::kAccent);
  OnClick(close, [closer] { closer->ClosePanel(); });
  panel->SetActive(false);
  return panel;
}

// The pop-ups put together here are wired first and made inactive last. Their nodes go to the
// menu, except the upgrade panel, which goes to the character screen.
void BuildPanels(MainMenu* menu, CharacterScreen* screen, Node* canvas) {
  // Rating prompt.
  Node* rate = MakeModal("RateGamePanel", canvas, {1000, 560}, "ENJOYING THE ARENA?");
  Node* rateWindow = rate->GetChild(0);
  Node* rateText = Rect("Message", rateWindow, Anchor::Center, {0, -40}, {880, 160});
  AddLabel(rateText, "Tell other fighters what you think of the game.", 40.0f)->SetWrap(true);
  OnClick(MakeButton("Rate", rateWindow, Anchor::Bottom, {-310, -40}, {280, 100}, "RATE NOW", pal::kGreen, 36.0f),
          [menu] { menu->RateGame(); });
  OnClick(MakeButton("Later", rateWindow, Anchor::Bottom, {0, -40}, {280, 100}, "LATER", pal::kBlue, 36.0f),
          [menu] { menu->LaterRateGame(); });
  OnClick(MakeButton("Never", rateWindow, Anchor::Bottom, {310, -40}, {280, 100}, "NEVER", pal::kPanelLight, 36.0f),
          [menu] { menu->NeverRateGame(); });
  rate->SetActive(false);
  menu->rateGamePanel = rate;

  // Name entry.
  Node* namePanel = MakeModal("NamePlayerPanel", canvas, {1000, 560}, "WHAT IS YOUR NAME?");
  Node* nameWindow = namePanel->GetChild(0);
  Node* fieldNode = Rect("InputField", nameWindow, Anchor::Center, {0, -20}, {760, 110});
  AddPanel(fieldNode, {0.92f, 0.94f, 1.0f, 1}, true, 24);
  auto* field = fieldNode->AddComponent<InputField>();
  // The limit comes from CreatorPlayername, the component that handles OK and Cancel, so the field
  // and its handler share one number.
  field->SetCharacterLimit(CreatorPlayername::kFieldLimit);
  Node* fieldText = Fill("Text", fieldNode, 24);
  Label* typed = AddLabel(fieldText, "", 48.0f, {0.08f, 0.10f, 0.2f, 1}, Label::Alignment::MiddleLeft, false);
  // These letters are dark on a light field, unlike the light text elsewhere, so the text effect
  // is cleared from both the typed text and the placeholder.
  typed->ClearEffect();
  Node* placeholderNode = Fill("Placeholder", fieldNode, 24);
  Label* placeholder = AddLabel(placeholderNode, "3 to 12 characters", 44.0f, {0.45f, 0.48f, 0.6f, 1},
                                Label::Alignment::MiddleLeft, false);
  placeholder->ClearEffect();
  field->SetTextLabel(typed);
  field->SetPlaceholder(placeholder);
  auto* creator = namePanel->AddComponent<CreatorPlayername>();
  creator->inputField = field;
  // Empty and red, placed above the field for the creator to write its complaint about a name
  // into.
  creator->messageText = AddLabel(Rect("Message", nameWindow, Anchor::Center, {0, 80}, {760, 60}), "", 36.0f,
                                  {0.95f, 0.35f, 0.3f, 1}, Label::Alignment::MiddleCenter, false);
  OnClick(MakeButton("Ok", nameWindow, Anchor::Bottom, {-170, -40}, {300, 100}, "OK", pal::kGreen),
          [creator] { creator->OnSubmit(); });
  OnClick(MakeButton("Cancel", nameWindow, Anchor::Bottom, {170, -40}, {300, 100}, "CANCEL", pal::kPanelLight),
          [creator] { creator->OnCancel(); });
  namePanel->SetActive(false);
  menu->namePlayerPanel = namePanel;

  menu->failedLeaguePanel =
      SimplePanel(canvas, "FailedLeaguePanel", "LEAGUE", "You lost this round. Train and try again!");
  menu->winningLeaguePanel = SimplePanel(canvas, "WinningLeaguePanel", "LEAGUE", "You won this round!");
  menu->rewardsLeaguePanel = SimplePanel(canvas, "RewardsLeaguePanel", "REWARDS", "Your league rewards are waiting.");
  menu->settingPanel = SettingsContent::BuildSettingsPanel(canvas);

  // More games: one promoted game at a time.
  menu->moreGamePanel = AdsContent::BuildPromotionPanel(canvas);

  // Upgrade panel: child 1 is the body (child 1 title, child 2 level text, child 3 the
  // buy button at 0 and the five level marks at 1-5).
  Node* upgrade = Fill("UpgradePanel", canvas);
  Node* dim = Fill("Dimmer", upgrade);  // child 0
  AddPanel(dim, {0, 0, 0, 0.6f}, false);
  Node* body = Rect("Body", upgrade, Anchor::Center, {0, 0}, {900, 600});  // child 1
  AddPanel(body, pal::kPanel, true, 36);
  auto* upgradeCloser = upgrade->AddComponent<UIPanel>();
  Button* close = MakeButton("Close", body, Anchor::TopRight, {-20, 20}, {80, 80}, "", pal::kRed);  // child 0
  Node* x = Rect("X", close->GetNode(), Anchor::Center, {0, 0}, {44, 44});
  AddIcon(x, IconAtlas::Icon::Close, pal::kWhite);
  OnClick(close, [upgradeCloser] { upgradeCloser->ClosePanel(); });
  Node* upgradeTitle = Rect("Title", body, Anchor::Top, {0, 30}, {600, 80});  // child 1
  // One panel serves all three ratings, so this title and the level text below are only starting
  // values.
  AddLabel(upgradeTitle, "ATTACK", 60.0f, pal::kGold);
  Node* levelText = Rect("LevelText", body, Anchor::Top, {0, 130}, {700, 80});  // child 2
  AddLabel(levelText, "LV.1 -> LV.2", 48.0f);
  Node* controls = Rect("Controls", body, Anchor::Bottom, {0, -40}, {820, 300});  // child 3
  // Created before the marks so that it takes index 0. Mark i then sits at child i, and no
  // subtraction is needed to find it.
  Button* buyUpgrade = MakeButton("Buy", controls, Anchor::Bottom, {0, 0}, {360, 110}, "UPGRADE", pal::kGreen);
  OnClick(buyUpgrade, [screen] { screen->OnClickUpgrade(); });
  // Each mark is a full row of five stars of which the first i are gold: mark 3 has stars 0 to 2
  // in gold and stars 3 and 4 in grey. All five marks lie on the same spot and start hidden, so
  // only one should be shown at a time.
  for (int i = 1; i <= 5; ++i) {
    Node* mark = Rect("Mark" + std::to_string(i), controls, Anchor::Top, {0, 10}, {820, 120});
    for (int s = 0; s < 5; ++s) {
      Node* starNode = Rect("Star" + std::to_string(s), mark, Anchor::Left, {40.0f + s * 150.0f, 0}, {100, 100});
      AddIcon(starNode, IconAtlas::Icon::Star, s < i ? pal::kGold : glm::vec4(0.3f, 0.32f, 0.45f, 1));
    }
    mark->SetActive(false);
  }
  // Comes after the marks, at child 6, so that their numbers hold. Like the price on the buy
  // button, the text is fixed and calculates nothing.
  Node* cost = Rect("Cost", controls, Anchor::Bottom, {0, -120}, {600, 50});
  AddLabel(cost, "500 x LEVEL", 32.0f, pal::kMuted);
  upgrade->SetActive(false);
  screen->upgradePanel = upgrade;
}

}  // namespace

// The menu component comes first because the builders store their nodes in it. Within the canvas,
// later children draw over earlier ones, so the order of the calls is also the order of the
// layers: the bars and buttons come before the pop-ups and pages.
void BuildMainMenuScene() {
  Node* managers = Node::Create("MainMenu");
  MainMenu* menu = managers->AddComponent<MainMenu>();
  SettingsContent::AddSoundManager();
  SettingsContent::AddSceneSettings();
  SettingsContent::AddMenuMusic();
  BuildGameDatabase();
  AdsContent::BuildAdManager();

  BuildStage(menu);
  Node* canvas = MakeCanvas("Canvas");
  BuildProfile(menu, canvas);
  CharacterPageButton(canvas);
  // Has to exist before the information panel, the character controls and the upgrade panel are
  // built, as their buttons capture this pointer.
  CharacterScreen* screen = AddCharacterScreen(menu);
  BuildInformation(menu, screen, canvas);
  BuildCharacterControls(menu, screen, canvas);
  BuildModes(menu, canvas);
  BuildBottomLeft(menu, canvas);
  BuildPanels(menu, screen, canvas);
  BuildProgressionPages(menu, canvas);
  BuildCharacterPage(menu, canvas);
  // Buttons of the menu draw (and take touches) under its pop-ups.
  if (Node* bar = canvas->FindChild("Progression"))
    if (Node* characters = canvas->FindChild("Characters")) bar->SetSiblingIndex(characters->SiblingIndex() + 1);

  // The high order puts this canvas over the menu and its pop-ups. The sheet starts as opaque
  // black, so the scene stays covered until the menu fades it through bgTranstation.
  Node* overlayCanvas = MakeCanvas("Overlay", 100);
  Node* overlay = Fill("BgTranstation", overlayCanvas);
  menu->bgTranstation = AddPanel(overlay, {0, 0, 0, 1}, false);
}

}  // namespace arena
