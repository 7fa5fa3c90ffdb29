#pragma once
// Builders of the game's scenes. Each lays out its scene's nodes and components.
namespace arena {
void BuildSplashScene();
void BuildMainMenuScene();
void BuildGameplayScene();         // the online modes
void BuildGameplayOfflineScene();  // Level and Survival
void BuildDuelScene();             // one fight against a bot from the progression pages
void RegisterGameScenes();
}  // namespace arena
