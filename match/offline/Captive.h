#pragma once
// A prisoner of a Rescue level. It waits in its cage (a child Cage) until the fighter breaks
// it, then follows the fighter, deciding once a second: within 3 units it stands, farther
// away it walks at speed 5. Brought into the "Helicopter" zone it counts as rescued, pays
// 50, and the last one wins the level. Child 2 holds its "Canvas".
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Animator;
class NavMeshAgent;

class Captive : public Component {
 public:
  static constexpr float kFollowSpeed = 5.0f;
  static constexpr float kStandDistance = 3.0f;
  static constexpr int kRescueMoney = 50;
  static constexpr int kCagedPose = 4;

  Ref<Node> myTransform;
  Ref<Animator> animator;
  Ref<NavMeshAgent> navAgent;
  Ref<Node> target;  // the local fighter, once free
  bool isArrested = true;
  bool onceTime = true;
  float time = 0;
  bool isDisable = false;  // rescued

  // Brought out: counted, paid and standing still from now on.
  void HandleRescued();

 protected:
  void OnStart() override;
  void OnActivate() override;
  void OnUpdate() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void Stop();
};

}  // namespace arena
