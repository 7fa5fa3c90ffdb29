#pragma once
// The character page: a grid of every character, the selected one highlighted. Pressing an
// entry selects that character when it is owned or on trial, and highlights it in any
// case (an unowned one without a trial is shown but not chosen for play). Characters 0-5
// are sold here, for 20000 money or 200 gems.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace arena {

class CharacterInPage;

class CharacterPage : public Component, public SceneSingleton<CharacterPage> {
 public:
  int idCharacter = 0;
  std::vector<Ref<CharacterInPage>> listCharacter;
  bool isDoneStart = false;

  void SetIDCharacter(int id);
  void UpdateCharacterPageUI();

  std::string TypeName() const override { return "CharacterPage"; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;
};

}  // namespace arena
