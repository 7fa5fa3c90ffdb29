// "Duel": one fight in the offline arena between the player's fighter and a bot, started
// from the campaign, league or training page (see menus/OfflineDuel.h).
#include "content/scenes/Scenes.h"

#include "content/fighters/FighterStage.h"
#include "content/fighters/FighterTemplates.h"
#include "content/match/MatchScreens.h"
#include "content/offline/OfflineArena.h"
#include "content/ui/UiKit.h"
#include "fighters/CameraFollow.h"
#include "match/AutoplayBrain.h"
#include "match/GameManager.h"
#include "menus/OfflineDuel.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"

namespace arena {
namespace {
using namespace ui;

// The light of each training arena: ambient colour and sky.
struct ArenaLight {
  // Goes to the global render settings, while sky becomes the camera's background.
  glm::vec3 ambient;
  glm::vec3 sky;
};
constexpr ArenaLight kArenaLights[] = {
    {{0.55f, 0.58f, 0.62f}, {0.70f, 0.80f, 0.92f}},  // daylight
    {{0.62f, 0.50f, 0.38f}, {0.95f, 0.78f, 0.50f}},  // desert
    {{0.30f, 0.30f, 0.48f}, {0.22f, 0.20f, 0.38f}},  // night
    {{0.66f, 0.70f, 0.78f}, {0.90f, 0.94f, 1.00f}},  // snow
};
}  // namespace

// Sets the scene up in dependency order: the game manager comes first because camera, light and
// controls are attached to it, and the pending request is read before the light and the title that
// depend on it.
void BuildDuelScene() {
  Node* managers = Node::Create("GameManager");
  GameManager* gm = managers->AddComponent<GameManager>();
  gm->statusNetwork = GameManager::StatusNetwork::Offline;
  gm->statusGame = GameManager::StatusGame::Playing;
  FighterStage::AddCameraAndLight(*gm);
  FighterStage::AddControls(*gm);

  auto* duel = Node::Create("OfflineDuel")->AddComponent<OfflineDuel>();
  const OfflineDuel::Request request = OfflineDuel::Pending();
  // Only training chooses an arena light, and the remainder wraps its number over the four rows,
  // so arena 5 gets the desert. Campaign and league duels take row 0, daylight.
  const ArenaLight& light = kArenaLights[request.kind == OfflineDuel::Kind::Training ? request.arena % 4 : 0];
  RenderSettings::ambientColor = light.ambient;
  // Without a follow camera, or a Camera on its node, the background colour is left as it was.
  if (Camera* camera = gm->cameraFollow ? gm->cameraFollow->GetNode()->GetComponent<Camera>() : nullptr)
    camera->backgroundColor = glm::vec4(light.sky, 1.0f);
  Node* arena = OfflineArena::BuildArena();
  // Only the floor, the walls and the rocks: no objectives, no props.
  for (int i : {0, 1, 2, 6, 7}) arena->GetChild(i)->SetActive(false);
  MatchScreens::RegisterHitSpark();
  gm->effectHitGO = MatchScreens::kHitSpark;
  // Both lists run in the same id order, so one index means the same character for player and bot.
  for (int c = 0; c < 12; ++c) {
    duel->listPlayerGO.push_back(FighterTemplates::PlayerTemplate(c));
    duel->listBotGO.push_back(FighterTemplates::AITemplate(c));
  }
  // The two start 20 apart on the z axis, at equal distances from the centre.
  duel->playerSpawn = {0, 0, -10};
  duel->botSpawn = {0, 0, 10};

  Node* canvas = MakeCanvas("DuelCanvas", 20);
  Node* title = Rect("Title", canvas, Anchor::Top, {0, 30}, {1000, 80});
  // Indexed by the request's kind, so the titles must follow the order of OfflineDuel::Kind, with
  // one for each value.
  const char* kinds[3] = {"CAMPAIGN DUEL", "LEAGUE DUEL", "TRAINING"};
  AddLabel(title, kinds[static_cast<int>(request.kind)], 52.0f, palette::kGold);
  Node* banner = Rect("Result", canvas, Anchor::Center, {0, -120}, {900, 200});
  AddPanel(banner, palette::kPanel, true, 40);
  // The text is only a starting value; the banner is hidden until the duel, which holds both label
  // and banner, has a result to show.
  duel->resultText = TextChild("Text", banner, "YOU WIN!", 110.0f, palette::kGold);
  duel->resultBanner = banner;
  banner->SetActive(false);
  Button* leave =
      MakeButton("Leave", canvas, Anchor::TopLeft, {30, 24}, {210, 90}, "LEAVE", palette::kPanelLight, 36.0f);
  // Captures the bare pointer, so the duel's node has to live as long as this button.
  leave->onClick.AddListener([duel] { duel->ButtonLeave(); });
  // The flag is read once, while the scene is built; setting it later adds no brain to this duel.
  if (AutoplayBrain::enabled) Node::Create("Autoplay")->AddComponent<AutoplayBrain>();
}

}  // namespace arena
