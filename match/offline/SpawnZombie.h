#pragma once
// A zombie spawn point's progress bar: full while all of its zombies are still to come,
// empty once it has created its share (Level modes; Survival leaves the authored look).
// Child 0 is its progress display, child 1 the portal that may stand there, child 2 the
// point where its zombies appear.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class RectTransform;

class SpawnZombie : public Component {
 public:
  Ref<RectTransform> bar;
  float zombieSpawned = 0;  // zombies created here so far
  float maxSize = 0;        // zombies this point creates in the match

  // Redraws the bar: width from 1215 down to 0 by zombieSpawned / maxSize.
  void UpdateUI();

 protected:
  void OnCreate() override;
  void OnStart() override;
};

}  // namespace arena
