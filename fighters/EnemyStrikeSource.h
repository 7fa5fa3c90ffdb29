#pragma once
// Implemented by a zombie or boss component: the damage its strike volumes (tagged
// "AttackBox", children of the object that carries it) deal to the fighter they enter.
namespace arena {

class EnemyStrikeSource {
 public:
  virtual ~EnemyStrikeSource() = default;
  virtual float StrikeDamage() const = 0;
};

}  // namespace arena
