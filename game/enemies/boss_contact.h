#pragma once
// The contact rule of the bosses that touch the player (the walker and the flyer): at most once
// every rateDamage seconds, a player landing on the boss's head bounces off and may hurt it; any
// other touch throws the player back and may hurt them.

#include "engine/core/field_visitor.h"
#include "engine/core/math.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

struct BossContact {
  // Health taken from the player by a touch; 0 only throws them back.
  int DamageToPlayer = 0;
  // Seconds between two applications of the rule.
  float rateDamage = 0.2f;
  // Units per second given to a player that lands on the boss.
  engine::Vec2 pushPlayer{0.0f, 10.0f};
  // Whether landing on the boss costs it a hit.
  bool canBeKillOnHead = false;
  // Game time of the last application.
  float nextDamage = 0.0f;

  void Fields(engine::FieldVisitor& v);
  // Applies the rule to a collider that stays in the boss's trigger area at game time now.
  void Apply(engine::Collider& other, engine::GameObject& boss, float damagePerHit, float now);
};

}  // namespace game
