// "Splash": the logo fades in over a black background, then the main menu opens.
#include "content/scenes/Scenes.h"
#include "content/ui/UiKit.h"
#include "menus/BackgroundLogo.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace arena {

void BuildSplashScene() {
  Node* cameraNode = Node::Create("Camera");
  auto* camera = cameraNode->AddComponent<Camera>();
  camera->backgroundColor = {0, 0, 0, 1};
  camera->allowPostProcessing = false;

  Node* canvas = ui::MakeCanvas("Canvas");
  Node* background = ui::Fill("Background", canvas);
  Image* backgroundImage = ui::AddPanel(background, {1, 1, 1, 1}, false);

  Node* logo = ui::Rect("Logo", canvas, ui::Anchor::Center, {0, -40}, {900, 520});
  Image* logoImage = ui::AddIcon(logo, IconAtlas::Icon::Shield, {1, 1, 1, 0});
  logo->AddComponent<CanvasGroup>()->SetAlpha(0);
  Node* sword = ui::Rect("Sword", logo, ui::Anchor::Center, {0, -10}, {300, 300});
  ui::AddIcon(sword, IconAtlas::Icon::Sword, ui::palette::kAccent);
  Node* title = ui::Rect("Title", logo, ui::Anchor::Bottom, {0, 150}, {1200, 160});
  Label* titleLabel = ui::AddLabel(title, "ARENA", 150.0f, ui::palette::kWhite);
  titleLabel->SetOutline(ui::palette::kAccentDark, 6.0f);
  Node* subtitle = ui::Rect("Subtitle", logo, ui::Anchor::Bottom, {0, 230}, {1200, 70});
  ui::AddLabel(subtitle, "FIGHTERS  -  ZOMBIES  -  GLORY", 44.0f, ui::palette::kMuted);

  auto* splash = canvas->AddComponent<BackgroundLogo>();
  splash->background = backgroundImage;
  splash->logo = logoImage;
}

}  // namespace arena
