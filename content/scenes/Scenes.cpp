/*
 * Ties each scene's name to its builder, so a scene can be opened by name; a new scene needs a
 * line here.
 */
#include "content/scenes/Scenes.h"

#include "platform/core/Scene.h"

namespace arena {
void RegisterGameScenes() {
  Scene::RegisterScene("Splash", BuildSplashScene);
  Scene::RegisterScene("MainMenu", BuildMainMenuScene);
  Scene::RegisterScene("Gameplay", BuildGameplayScene);
  Scene::RegisterScene("GameplayOffline", BuildGameplayOfflineScene);
  Scene::RegisterScene("Duel", BuildDuelScene);
}
}  // namespace arena
