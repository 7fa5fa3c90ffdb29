/*
 * Turns trigger contacts into damage calls on an Enemy or a Portal. The striking node leads to its
 * owning Player, that owner's figures give the size of the blow, and the tag of the struck node
 * picks the receiver.
 */
#include "match/offline/EnemyMeshCollider.h"

#include "fighters/ExplosionEffect.h"
#include "fighters/Player.h"
#include "fighters/Weapon.h"
#include "match/offline/Enemy.h"
#include "match/offline/Portal.h"
#include "platform/physics/Collider.h"

namespace arena {

void EnemyMeshCollider::OnCreate() {
  if (Node* parent = GetNode()->Parent()) enemy = parent->GetComponent<Enemy>();
}

// A dead fighter strikes nothing: its blade (and its skill) pass through.
void EnemyMeshCollider::OnTriggerEnter(Collider& other) {
  Node* from = other.GetNode();
  if (auto* weapon = from->GetComponent<Weapon>())
    if (Player* owner = weapon->player.Get(); owner && !owner->isDeath) ApplyDamage(owner->damageAttack);
  if (auto* explosion = from->GetComponent<ExplosionEffect>())
    if (Player* owner = explosion->player.Get(); owner && !owner->isDeath)
      ApplyDamage(owner->damageSkill * kExplosionFactor);
}

void EnemyMeshCollider::ApplyDamage(float damage) {
  // The portal is looked up on this node itself, unlike the enemy, which was taken from the parent
  // in OnCreate. A node with another tag ignores the blow.
  if (GetNode()->CompareTag("Enemy")) {
    if (Enemy* e = enemy.Get()) e->TakeHit(damage);
  } else if (GetNode()->CompareTag("Portal")) {
    if (auto* portal = GetComponent<Portal>()) portal->TakeDamage(damage);
  }
}

}  // namespace arena
