// "Splash": the logo fades in over a black background, then the main menu opens.
#include "content/scenes/Scenes.h"
#include "content/ui/UiKit.h"
#include "menus/BackgroundLogo.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/Textures.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace arena {
namespace {

constexpr glm::vec4 kCrestNavy{0.10f, 0.14f, 0.30f, 1.0f};

// The logo's shield: a navy crest with an orange rim, drawn into a texture once, so that
// the logo keeps its colours when the splash tints it white.
uint32_t LogoTexture() {
  static uint32_t texture = 0;
  if (texture && Textures::Exists(texture)) return texture;
  constexpr int kW = 360, kH = 420;
  std::vector<uint8_t> pixels(static_cast<size_t>(kW) * kH * 4, 0);
  auto inside = [](float x, float y) {  // signed margin inside the shield, in 0-1 units
    const float half = y < 0.55f ? 0.5f : 0.5f * (1.0f - (y - 0.55f) / 0.45f);
    return std::min({half - std::abs(x - 0.5f), y, 1.0f - y});
  };
  for (int py = 0; py < kH; ++py) {
    for (int px = 0; px < kW; ++px) {
      const float x = (px + 0.5f) / kW, y = (py + 0.5f) / kH;
      const float d = inside(x, y);
      const float coverage = std::clamp(d * 300.0f, 0.0f, 1.0f);
      const bool rim = d < 0.045f;
      const float shade = 0.8f + 0.2f * (1.0f - y);
      const float r = rim ? 1.0f : 0.12f * shade, g = rim ? 0.62f : 0.16f * shade, b = rim ? 0.12f : 0.32f * shade;
      uint8_t* out = &pixels[(static_cast<size_t>(py) * kW + px) * 4];
      out[0] = static_cast<uint8_t>(r * 255);
      out[1] = static_cast<uint8_t>(g * 255);
      out[2] = static_cast<uint8_t>(b * 255);
      out[3] = static_cast<uint8_t>(coverage * 255);
    }
  }
  texture = Textures::Create(kW, kH, pixels.data());
  return texture;
}

}  // namespace

void BuildSplashScene() {
  Node* cameraNode = Node::Create("Camera");
  auto* camera = cameraNode->AddComponent<Camera>();
  camera->backgroundColor = {0, 0, 0, 1};
  camera->allowPostProcessing = false;

  Node* canvas = ui::MakeCanvas("Canvas");
  Node* background = ui::Fill("Background", canvas);
  Image* backgroundImage = ui::AddPanel(background, {1, 1, 1, 1}, false);

  Node* logo = ui::Rect("Logo", canvas, ui::Anchor::Center, {0, -60}, {900, 520});
  Image* logoImage = logo->AddComponent<Image>();
  logoImage->SetTexture(LogoTexture());
  logoImage->SetPreserveAspect(true);
  logoImage->SetColor({1, 1, 1, 0});
  logo->AddComponent<CanvasGroup>()->SetAlpha(0);
  Node* sword = ui::Rect("Sword", logo, ui::Anchor::Center, {0, -10}, {300, 300});
  ui::AddIcon(sword, IconAtlas::Icon::Sword, ui::palette::kAccent);
  Node* title = ui::Rect("Title", logo, ui::Anchor::Bottom, {0, 170}, {1200, 160});
  // The background ends white: the title is the crest's navy with its orange rim, so it
  // reads on the grey of the fade and on the white after it.
  Label* titleLabel = ui::AddLabel(title, "ARENA", 150.0f, kCrestNavy);
  titleLabel->SetOutline(ui::palette::kAccent, 6.0f);
  Node* subtitle = ui::Rect("Subtitle", logo, ui::Anchor::Bottom, {0, 250}, {1200, 70});
  Label* subtitleLabel = ui::AddLabel(subtitle, "FIGHTERS  -  ZOMBIES  -  GLORY", 44.0f, kCrestNavy);
  subtitleLabel->ClearEffect();

  auto* splash = canvas->AddComponent<BackgroundLogo>();
  splash->background = backgroundImage;
  splash->logo = logoImage;
}

}  // namespace arena
