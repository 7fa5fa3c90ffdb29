/*
 * Builds the match's interface in code: the banner, pause panel, fade and portrait studio used by
 * every match, the two offline result windows, the online result card, and the hit spark template.
 * The builders store what they make in GameManager's fields, and the buttons call back into
 * GameManager through weak handles. The screens share one canvas, created by whichever builder
 * runs first and found by name afterwards, while the fade has its own canvas above it. Result and
 * pause screens are left inactive until something shows them. BuildCommon looks for a node named
 * "Sun", so the light has to be in the scene before it runs.
 */
#include "content/match/MatchScreens.h"

#include "content/characters/PortraitStudio.h"
#include "content/match/HudLayout.h"
#include "content/settings/SettingsContent.h"
#include "content/ui/UiKit.h"
#include "match/EndGamePanel.h"
#include "match/GameManager.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "save/PrefsKeys.h"
#include "settings/SoundManager.h"

namespace arena {

namespace {

using ui::Anchor;
namespace palette = ui::palette;
using PS = ParticleSystem;

// --- tuning ---
constexpr int kMatchCanvasOrder = 20;  // over the offline panel (5) and the thumb controls (10)
constexpr int kFadeCanvasOrder = 100;
constexpr glm::vec2 kResultWindow{1040, 860};
constexpr glm::vec2 kPauseWindow{760, 700};
constexpr glm::vec2 kWideButton{420, 120};
constexpr glm::vec2 kFooterButton{300, 120};  // three in a row under a result
// Buttons 300 wide at steps of 330 leave gaps of 30, and three of them span 960, which fits the
// 1040 window.
constexpr float kFooterStep = 330;

// Finds the canvas or creates it, so the builders can run in any order and still share one.
// Renaming the node in just one of the two calls would give each builder a canvas of its own.
Node* MatchCanvas() {
  if (Node* existing = Scene::Find("MatchCanvas")) return existing;
  Node* canvas = ui::MakeCanvas("MatchCanvas", kMatchCanvasOrder);
  canvas->AddComponent<RectTransform>();
  return canvas;
}

Ref<GameManager> Handle(GameManager& gm) { return Ref<GameManager>(&gm); }

// A click listener that calls a controller operation if the controller still exists.
template <class F>
void OnClick(Button* button, Ref<GameManager> gm, F call) {
  // The handle and the operation are captured by copy, because the listener outlives this call.
  button->onClick.AddListener([gm, call] {
    if (GameManager* g = gm.Get()) call(*g);
  });
}

// The basis of a one-shot effect: it plays as soon as it wakes, emits nothing over time and
// releases count particles at time 0. World space keeps them where the hit happened even if the
// node moves. Callers add shape, speed and colour.
PS* Burst(Node* node, float duration, int count) {
  PS* p = node->AddComponent<PS>();
  p->playOnAwake = true;
  p->looping = false;
  p->rateOverTime = 0.0f;
  p->duration = duration;
  p->bursts = {{0.0f, count, 1, 0.0f}};
  p->simulationSpace = PS::Space::World;
  return p;
}

// A caption on the left and a value on the right of one row of a result window.
Label* ResultRow(Node* window, const std::string& name, float y, const std::string& caption, IconAtlas::Icon icon,
                 const glm::vec4& iconColor) {
  // The row is 880 wide, which leaves 80 free on each side of the window.
  Node* row = ui::Rect(name, window, Anchor::Top, {0, y}, {kResultWindow.x - 160, 96});
  ui::AddPanel(row, palette::kPanelLight, true, 30.0f);
  Node* mark = ui::Rect("Icon", row, Anchor::Left, {28, 0}, {64, 64});
  ui::AddIcon(mark, icon, iconColor);
  Node* left = ui::Rect("Caption", row, Anchor::Left, {120, 0}, {400, 80});
  ui::AddLabel(left, caption, 44.0f, palette::kMuted, Label::Alignment::MiddleLeft);
  Node* right = ui::Rect("Value", row, Anchor::Right, {-36, 0}, {400, 80});
  // The value starts empty; the returned label is the handle through which the result panel gets
  // to fill it.
  return ui::AddLabel(right, "", 54.0f, palette::kWhite, Label::Alignment::MiddleRight);
}

// The money line, then one row of buttons: the tripled-money offer, HOME, and the way on
// (NEXT LEVEL after a win, RETRY after a loss or a Survival run), shared by both windows.
void ResultFooter(Node* window, EndGamePanel* panel, GameManager& gm, float y, bool level) {
  // y is where the money line begins, measured from the window's top, while the buttons hang from
  // its bottom edge. A change of y therefore moves the money line alone.
  Node* money = ui::Rect("Money", window, Anchor::Top, {0, y}, {kResultWindow.x - 160, 100});
  Node* coin = ui::Rect("Coin", money, Anchor::Left, {70, 0}, {80, 80});
  ui::AddIcon(coin, IconAtlas::Icon::Coin, palette::kGold);
  panel->moneyText = ui::TextChild("Label", money, "MONEY: +0$", 60.0f, palette::kGold);
  Button* extra =
      ui::MakeButton("ExtraMoney", window, Anchor::Bottom, {-kFooterStep, -60}, kFooterButton, "", palette::kPurple);
  Node* play = ui::Rect("Icon", extra->GetNode(), Anchor::Left, {22, 0}, {50, 50});
  ui::AddIcon(play, IconAtlas::Icon::Play, palette::kWhite);
  Node* offer = ui::Rect("Offer", extra->GetNode(), Anchor::Center, {28, -14}, {220, 60});
  panel->extraMoneyText = ui::AddLabel(offer, "+0$", 48.0f);
  Node* hint = ui::Rect("Hint", extra->GetNode(), Anchor::Center, {28, 32}, {220, 36});
  ui::AddLabel(hint, "x3 WITH A VIDEO", 24.0f, palette::kMuted);
  OnClick(extra, Handle(gm), [](GameManager& g) { g.ButtonWathAdsToClaimX3Offline(); });
  Button* home = ui::MakeButton("Home", window, Anchor::Bottom, {0, -60}, kFooterButton, "HOME", palette::kBlue, 50);
  OnClick(home, Handle(gm), [](GameManager& g) { g.ButtonReturnHome(); });
  Button* retry =
      ui::MakeButton("Retry", window, Anchor::Bottom, {kFooterStep, -60}, kFooterButton, "RETRY", palette::kGreen, 50);
  OnClick(retry, Handle(gm), [](GameManager& g) { g.ButtonRetry(); });
  // The panel receives the button nodes and their spacing, so it can hide some and rearrange the
  // rest without repeating the numbers used here.
  panel->retryButton = retry->GetNode();
  panel->homeButton = home->GetNode();
  panel->footerStep = kFooterStep;
  // A Survival run has no next level, so its window ends here with RETRY as the way on and
  // nextButton stays unset.
  if (!level) return;
  // NEXT LEVEL is built exactly where RETRY already stands. Both exist in a level window, so the
  // panel has to show one and hide the other.
  Button* next = ui::MakeButton("Next", window, Anchor::Bottom, {kFooterStep, -60}, kFooterButton, "NEXT LEVEL",
                                palette::kGreen, 44);
  OnClick(next, Handle(gm), [](GameManager& g) { g.ButtonNextLevel(); });
  panel->nextButton = next->GetNode();
}

// Returns the whole modal screen, which is what gets shown and hidden, and passes its window out
// through the second pointer for the callers to fill. The window is taken as the modal's child 0,
// so that order must hold.
Node* ResultWindow(const std::string& name, const std::string& title, Node** window) {
  Node* screen = ui::MakeModal(name, MatchCanvas(), kResultWindow, title);
  *window = screen->GetChild(0);
  Node* ribbon = ui::Rect("Ribbon", *window, Anchor::Top, {0, -40}, {560, 70});
  ui::AddPanel(ribbon, palette::kAccentDark, true, 35.0f);
  // The node name also picks the ribbon text: "LevelResult" reads MISSION REPORT and any other
  // name reads RUN REPORT, so renaming the level screen changes what the player sees.
  ui::TextChild("Label", ribbon, name == "LevelResult" ? "MISSION REPORT" : "RUN REPORT", 36.0f);
  screen->SetActive(false);
  return screen;
}

}  // namespace

void MatchScreens::RegisterHitSpark() {
  // A repeated call changes nothing, so each scene can ask for the template without checking
  // first.
  if (Scene::HasTemplate(kHitSpark)) return;
  Scene::RegisterTemplate(kHitSpark, [] {
    Node* root = Node::Create(kHitSpark);
    PS* sparks = Burst(root, 0.1f, 30);
    sparks->shape = PS::Shape::Sphere;
    sparks->radius = 0.05f;
    sparks->startSpeed = {4.0f, 9.0f};
    // Sparks live from 0.2 s up to kHitSparkSeconds, so that constant bounds how long the effect
    // stays visible.
    sparks->startLifetime = {0.2f, kHitSparkSeconds};
    sparks->startSize = {0.06f, 0.14f};
    sparks->gravity = {0, -14, 0};
    sparks->drag = 3.0f;
    sparks->startColor = {1.0f, 0.96f, 0.78f, 1};
    sparks->startColorAlt = {1.0f, 0.76f, 0.28f, 1};
    // The sparks cool as they age: white at birth, orange at 60 percent of their life, then dark
    // red with alpha 0 at the end.
    sparks->colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {0.6f, {1, 0.54f, 0.16f, 1}}, {1.0f, {1, 0.25f, 0.06f, 0}}};
    sparks->sizeOverLifetime = {{0.0f, 1.0f}, {1.0f, 0.3f}};
    sparks->stopAction = PS::StopAction::Disable;  // back into the pool
    PS* flash = Burst(Node::Create("Flash", root), 0.05f, 2);
    flash->shape = PS::Shape::Point;
    // With zero speed from a single point the two flash particles stay on the spot, a brief glow
    // in the middle of the flying sparks.
    flash->startSpeed = {0.0f, 0.0f};
    // The flash is gone after 0.14 s, before the shortest spark ends at 0.2 s, so disabling the
    // root does not cut it short.
    flash->startLifetime = {0.14f, 0.14f};
    flash->startSize = {1.0f, 1.3f};
    flash->colorOverLifetime = {{0.0f, {1, 1, 0.9f, 1}}, {1.0f, {1, 0.7f, 0.3f, 0}}};
    return root;
  });
}

Node* MatchScreens::BuildCommon(GameManager& gm) {
  // The canvas is fetched first because the children made below draw in the order they are
  // created.
  Node* canvas = MatchCanvas();
  // The big centre banner ("READY!", "END GAME!"); hidden until a moment of the match
  // shows it. Narrow enough to pass beside the objective panel at the top left.
  Node* banner = ui::Rect("Banner", canvas, Anchor::Center, {0, -180}, {740, 180});
  ui::AddPanel(banner, palette::kPanel, true, 50.0f);
  gm.statusNetworkText = ui::TextChild("Text", banner, "", 96.0f, palette::kGold);
  // The whole banner is hidden, though the controller is given just its label. Showing a message
  // therefore takes activating the label's parent as well as setting the text.
  banner->SetActive(false);
  // Pause: a button top right, and its panel.
  Button* pause = ui::MakeButton("PauseButton", canvas, Anchor::TopRight, HudLayout::kPauseOffset,
                                 HudLayout::kPauseSize, "", palette::kPanel);  // left of the mini-map
  ui::AddIcon(ui::Fill("Icon", pause->GetNode(), 28), IconAtlas::Icon::Pause, palette::kWhite);
  OnClick(pause, Handle(gm), [](GameManager& g) { g.PanelSetting(); });
  Node* popup = ui::MakeModal("PausePanel", canvas, kPauseWindow, "PAUSED");
  // Child 0 of the modal is its window; the buttons go there so that their positions count from
  // the window's centre.
  Node* window = popup->GetChild(0);
  // Buttons 120 high at steps of 150 leave 30 between them. This one gets its listener further
  // down, once the settings panel it opens exists.
  Button* settings =
      ui::MakeButton("Settings", window, Anchor::Center, {0, -150}, kWideButton, "SETTINGS", palette::kBlue, 50);
  Button* resume = ui::MakeButton("Resume", window, Anchor::Center, {0, 0}, kWideButton, "RESUME", palette::kGreen, 50);
  OnClick(resume, Handle(gm), [](GameManager& g) { g.ButtonResume(); });
  Button* home = ui::MakeButton("Home", window, Anchor::Center, {0, 150}, kWideButton, "HOME", palette::kRed, 50);
  OnClick(home, Handle(gm), [](GameManager& g) { g.ButtonReturnHome(); });
  popup->SetActive(false);
  gm.popupPauseGame = popup;
  // The settings panel over the pause panel, and what applies the stored settings here.
  SettingsContent::AddSceneSettings();
  SettingsContent::AddGameplaySounds();
  // Built after the pause panel on the same canvas, so it draws on top when opened from there.
  Ref<Node> settingPanel = SettingsContent::BuildSettingsPanel(canvas);
  // This click bypasses the controller and opens the panel directly. If the panel has been
  // destroyed the click sound still plays and nothing opens.
  settings->onClick.AddListener([settingPanel] {
    if (Node* p = settingPanel.Get()) p->SetActive(true);
    PlayClick();
  });
  // The black overlay of the fades, over everything; it takes touches while it shows.
  Node* fade = ui::MakeCanvas("FadeCanvas", kFadeCanvasOrder);
  fade->AddComponent<RectTransform>();
  // The overlay starts fully opaque, so the scene is covered in black until the controller fades
  // it through bgTranstation.
  Image* black = ui::AddPanel(ui::Fill("Overlay", fade), {0, 0, 0, 1}, false);
  gm.bgTranstation = black;
  // The avatar group: the portrait studio, shown while the scene opens (its cameras draw each
  // character's picture for the avatar slots and the result card), hidden 0.2 s in; then the
  // sun comes on. It stands far from every arena, out of the follow camera's view.
  Node* studio = Node::Create("ListAvatar");
  studio->SetPosition({500.0f, 0.0f, 500.0f});
  auto* pictures = studio->AddComponent<OwnedPictures>();
  // The pictures are kept in a component on the studio node, which ties their storage to that
  // node: hiding it keeps them, whereas destroying it takes the component away. The controller's
  // list is filled from there.
  pictures->pictures = PortraitStudio::Build(studio);
  gm.listAvatarTexture.assign(pictures->pictures.begin(), pictures->pictures.end());
  gm.listAvatarGO = studio;
  // Without a node named "Sun" the controller's light field stays as it was.
  if (Node* sun = Scene::Find("Sun")) gm.mainDirectionLight = sun;
  return canvas;
}

void MatchScreens::BuildOfflineResults(GameManager& gm) {
  Node* window = nullptr;
  // The stored level counts from zero, so a stored 0 reads LEVEL 1. The text is made once, at
  // build time, and does not follow a later change of the stored value.
  const std::string level = "LEVEL " + std::to_string(Prefs::GetInt(PrefsKeys::Level) + 1);
  Node* levelScreen = ResultWindow("LevelResult", level, &window);
  auto* levelPanel = levelScreen->AddComponent<EndGamePanel>();
  // The title is found by name inside the window and used without a check, so the modal must
  // provide a "Title" node with a Label.
  levelPanel->titleEndGameText = window->FindChild("Title")->GetComponent<Label>();
  Node* stars = ui::Rect("Stars", window, Anchor::Top, {0, 130}, {420, 110});
  levelPanel->stars = stars;
  for (int i = 0; i < 3; ++i) {
    // The stars start at x 20, 160 and 300. The middle one is 120 wide instead of 96 and sits 14
    // above the line while the others sit 8 below it, which gives the row its arch. The last ends
    // at 396, inside the 420 row.
    Node* star = ui::Rect("Star" + std::to_string(i), stars, Anchor::Left, {20.0f + 140.0f * i, i == 1 ? -14.0f : 8.0f},
                          {i == 1 ? 120.0f : 96.0f, i == 1 ? 120.0f : 96.0f});
    ui::AddIcon(star, IconAtlas::Icon::Star, palette::kGold);
  }
  Node* status = ui::Rect("Status", window, Anchor::Top, {0, 250}, {800, 190});
  levelPanel->statusEndGameText = ui::AddLabel(status, "", 170.0f, palette::kAccent);
  ResultFooter(window, levelPanel, gm, 470, true);
  gm.endGameLevelMode = levelScreen;

  // From here window points into the Survival screen; the level window is finished and no longer
  // reachable through this variable.
  Node* survivalScreen = ResultWindow("SurvivalResult", "SURVIVAL", &window);
  auto* survivalPanel = survivalScreen->AddComponent<EndGamePanel>();
  // Marks the panel as a Survival result; the level panel keeps the field's default.
  survivalPanel->statusEndGame = EndGamePanel::StatusEndGame::Survival;
  survivalPanel->titleEndGameText = window->FindChild("Title")->GetComponent<Label>();
  // The rows are 96 high and start 100 apart, so 4 units separate them.
  survivalPanel->timeText = ResultRow(window, "Time", 128, "TIME", IconAtlas::Icon::Play, palette::kBlue);
  survivalPanel->bestTimeText = ResultRow(window, "Best", 228, "BEST", IconAtlas::Icon::Star, palette::kGold);
  survivalPanel->zombieText = ResultRow(window, "Zombies", 328, "ZOMBIES", IconAtlas::Icon::Sword, palette::kGreen);
  survivalPanel->bossText = ResultRow(window, "Bosses", 428, "BOSSES", IconAtlas::Icon::Shield, palette::kRed);
  // The fourth row ends at 428 + 96 = 524, so the money line starts just below, at 540. The level
  // window has less above it and starts its line at 470.
  ResultFooter(window, survivalPanel, gm, 540, false);
  gm.endGameSurvivalMode = survivalScreen;
}

Node* MatchScreens::BuildOnlineResult(GameManager& gm) {
  Node* screen = ui::Fill("EndGameUI", MatchCanvas());
  ui::AddPanel(ui::Fill("Dim", screen), {0, 0, 0, 0.6f}, false);
  Node* frame = ui::Rect("Frame", screen, Anchor::Center, {0, 0}, {1100, 940});
  Node* scroll = ui::Fill("Scroll", frame);
  Node* content = ui::Fill("Content", scroll);
  // The numbers noted beside the pieces below are child positions on this card. A new piece
  // belongs at the end, since one inserted earlier would shift the numbers of those after it.
  Node* card = ui::Fill("Card", content);
  ui::AddPanel(card, glm::vec4(glm::vec3(palette::kPanel), 1.0f), true, 40.0f);
  // 0-2 badges
  const std::pair<const char*, glm::vec4> badges[] = {
      {"WIN", palette::kGreen}, {"LOSE", palette::kRed}, {"RESULT", palette::kBlue}};
  // The three badges are stacked in the same place as alternatives, so one should be left visible
  // for the outcome.
  for (const auto& [text, color] : badges) {
    Node* badge = ui::Rect(std::string(text) + "Badge", card, Anchor::Top, {0, -50}, {440, 100});
    ui::AddPanel(badge, color, true, 50.0f);
    ui::TextChild("Label", badge, text, 64.0f);
  }
  // 3 avatar with its name
  Node* avatar = ui::Rect("Avatar", card, Anchor::TopLeft, {60, 90}, {220, 220});
  ui::AddPanel(avatar, palette::kPanelLight, true, 30.0f);
  Node* nameBar = ui::Rect("NameBar", avatar, Anchor::Bottom, {0, 70}, {300, 60});
  ui::TextChild("Label", nameBar, "", 40.0f);
  ui::AddPanel(ui::Rect("Divider", card, Anchor::Top, {0, 400}, {980, 4}), palette::kPanelLight, false);  // 4
  Node* title = ui::Rect("Title", card, Anchor::TopRight, {-60, 120}, {660, 100});                        // 5
  Node* titleBar = ui::Fill("Bar", title);
  ui::TextChild("Label", titleBar, "", 70.0f, palette::kGold, Label::Alignment::MiddleRight);
  // Builds a captioned number with a fixed inner order: the caption is child 0 and the value child
  // 1, which the rating code further down relies on.
  auto stat = [card](const std::string& name, float x, float y, const std::string& caption) {
    Node* n = ui::Rect(name, card, Anchor::TopLeft, {x, y}, {300, 150});
    ui::TextChild("Caption", n, caption, 36.0f, palette::kMuted, Label::Alignment::UpperCenter);
    Node* value = ui::Rect("Value", n, Anchor::Bottom, {0, 0}, {300, 90});
    ui::AddLabel(value, "", 70.0f);
    return n;
  };
  stat("Place", 500, 240, "PLACE");  // 6
  stat("Kills", 780, 240, "KILLS");  // 7
  // Two empty nodes hold positions 8 and 9, so that Money lands on 10 and the pieces after it keep
  // their numbers.
  Node::Create("Spacer8", card)->AddComponent<RectTransform>();
  Node::Create("Spacer9", card)->AddComponent<RectTransform>();
  Node* money = ui::Rect("Money", card, Anchor::Top, {0, 440}, {600, 150});  // 10
  ui::TextChild("Caption", money, "MONEY", 36.0f, palette::kMuted, Label::Alignment::UpperCenter);
  Node* moneyRow = ui::Rect("Row", money, Anchor::Bottom, {0, 0}, {600, 100});
  Node* box = ui::Fill("Box", moneyRow);
  ui::AddIcon(ui::Rect("Coin", box, Anchor::Left, {120, 0}, {80, 80}), IconAtlas::Icon::Coin, palette::kGold);
  Node* bonus = ui::Rect("Bonus", box, Anchor::Right, {-60, 0}, {120, 70});
  ui::AddPanel(bonus, palette::kPurple, true, 35.0f);
  ui::TextChild("Label", bonus, "x2", 44.0f);
  // The amount fills the whole box and is added last, after the coin and the x2 bonus mark.
  ui::AddLabel(ui::Fill("Amount", box), "", 76.0f, palette::kGold);
  Node* buttons = ui::Rect("Buttons", card, Anchor::Bottom, {0, -40}, {1000, 130});  // 11
  Button* home = ui::MakeButton("Home", buttons, Anchor::Left, {0, 0}, {300, 120}, "HOME", palette::kGreen, 46);
  OnClick(home, Handle(gm), [](GameManager& g) { g.ButtonReturnHome(); });
  Button* again = ui::MakeButton("Restart", buttons, Anchor::Center, {0, 0}, {300, 120}, "AGAIN", palette::kBlue, 46);
  OnClick(again, Handle(gm), [](GameManager& g) { g.ButtonRestart(); });
  Button* x2 =
      ui::MakeButton("DoubleMoney", buttons, Anchor::Right, {0, 0}, {300, 120}, "x2 VIDEO", palette::kPurple, 46);
  // The button starts greyed out: its listener is attached, but clicks have no effect until
  // something makes it interactable.
  x2->SetInteractable(false);
  OnClick(x2, Handle(gm), [](GameManager& g) { g.ButtonWathAdsToClaimX2(); });
  Node* rating = stat("Rating", 240, 620, "ELO");  // 12
  rating->GetChild(1)->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
  // The rating change has no caption, so it is built by hand instead of through stat, to the right
  // of the ELO value.
  Node* change = ui::Rect("Change", card, Anchor::TopLeft, {560, 660}, {300, 110});  // 13
  ui::AddLabel(ui::Fill("Label", change), "", 70.0f, palette::kAccent);
  screen->SetActive(false);
  // The controller is given just the screen's root, so the badges, values and buttons have to be
  // reached from it through the tree. That is why the nesting and the child order matter.
  gm.endGameUI = screen;
  return screen;
}

}  // namespace arena
