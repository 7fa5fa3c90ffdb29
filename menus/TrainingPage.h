#pragma once
// The training page of the main menu: the player's character, and the choice of an arena,
// an opponent character and a difficulty for a practice fight. Each choice is stored at
// once ("CurrentMap", "IDEnemyTraining", "LevelAI"); opening the page always starts from
// arena 0, opponent 0 and difficulty 0.
//
// Layout (children of parent): 8 player portrait block, 10 opponent portrait block (child
// 2 picture, its child 0, child 0 the title), 12 stage block (child 0 stage picture,
// child 2 stage label). Child 0 of a listEnemy entry and of a difficulty button is its
// highlight. Child 13 of parent is the fight button (a duel with the chosen settings).
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Button;

class TrainingPage : public Component {
 public:
  Ref<Node> parent;
  Ref<Node> listEnemy;
  int idEnemy = 0;
  int idStage = 0;
  std::vector<uint32_t> listStageSprite;  // one picture per arena
  std::vector<Ref<Button>> listButtonLevel;

  void Refresh();
  void ButtonSelectStage();
  void ButtonSelectEnemy(int value);
  void ButtonSelectLevelAI(int id);
  void ButtonFight();

 protected:
  void OnActivate() override { Refresh(); }

 private:
  void ShowStage();
};

}  // namespace arena
