#pragma once
// A shot of a launcher that glides in a straight line at constant speed to its destination (followed
// live, should it move) and disappears there with its effect. It does no harm by itself: its template
// gives it a damage zone. It is a plain damageable behaviour, not a Projectile, so the player's
// attacks can bring down one set to canBeKill. A destination that is unset or destroyed counts as
// reached.

#include <string_view>

#include "engine/core/component.h"
#include "game/combat/i_can_take_damage.h"

namespace game {

class PathedProjectile final : public engine::Component, public ICanTakeDamage {
 public:
  static constexpr std::string_view kTypeName = "PathedProjectile";

  // Attacks can destroy the shot.
  bool canBeKill = false;
  // Made where the shot ends; optional.
  engine::TemplateRef DestroyEffect;
  // Points for bringing it down with a shot of the player's.
  int pointToGivePlayer = 0;
  engine::SoundRef soundDestroy;
  float soundDestroyVolume = 0.5f;

  // Sets where the shot flies and its speed in world units per second; called right after it is made.
  void Initalize(engine::GameObject* destination, float speed);
  // Any attack on a killable shot ends it (damage and force are not used).
  void TakeDamage(float damage, engine::Vec2 force, engine::GameObject* instigator) override;

  void Fields(engine::FieldVisitor& v) override;
  void OnFrame(float dt) override;

 private:
  void End();

  engine::ObjectRef _destination;
  float _speed = 0.0f;
};

}  // namespace game
