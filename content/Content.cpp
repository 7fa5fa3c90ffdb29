#include "content/Content.h"

#include "platform/core/Node.h"
#include "platform/core/Scene.h"

namespace arena {

void RegisterContent() {
  // The game's scenes. Each builder lays out its scene's nodes and components.
  for (const char* name : {"Splash", "MainMenu", "Gameplay", "GameplayOffline"}) {
    if (!Scene::HasScene(name)) Scene::RegisterScene(name, [name] { Node::Create(name); });
  }
}

}  // namespace arena
