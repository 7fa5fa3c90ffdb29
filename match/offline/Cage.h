#pragma once
// The cage of a captive (a child of the captive's node). A fighter walking into it frees the
// captive, and the cage shrinks away over 0.04 s of physics steps, then hides.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Captive;

class Cage : public Component {
 public:
  static constexpr float kShrinkSeconds = 0.04f;

  Ref<Captive> captive;

  // The fighter reached the cage.
  void Break();

 protected:
  void OnCreate() override;
  void OnCollisionEnter(Collider& other) override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Routine Shrink();
  bool broken_ = false;
};

}  // namespace arena
