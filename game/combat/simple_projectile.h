#pragma once
// The one kind of shot: flies straight at Speed for timeToLive seconds and ends on the first thing
// in its layer mask that it meets (its owner and everything outside the mask are passed through).
// A receiver takes Damage with no push, the shooter named as instigator. Other attacks can shoot it
// down; shot down by a shot of the player's it awards pointToGivePlayer points.

#include <string_view>

#include "engine/core/field_visitor.h"
#include "game/combat/i_can_take_damage.h"
#include "game/combat/projectile.h"

namespace game {

class SimpleProjectile final : public Projectile, public ICanTakeDamage {
 public:
  static constexpr std::string_view kTypeName = "SimpleProjectile";

  int Damage = 0;
  // Made where the shot ends (optional).
  engine::TemplateRef DestroyEffect;
  int pointToGivePlayer = 0;
  // Seconds of flight left; a shot left at 0 ends in its first frame.
  float timeToLive = 0.0f;
  engine::SoundRef soundHitEnemy;
  float soundHitEnemyVolume = 0.5f;
  engine::SoundRef soundHitNothing;
  float soundHitNothingVolume = 0.5f;

  // Shot down by another attack; damage and force are not used.
  void TakeDamage(float damage, engine::Vec2 force, engine::GameObject* instigator) override;

  void Fields(engine::FieldVisitor& v) override;
  void OnFrame(float dt) override;

 protected:
  void OnCollideTakeDamage(engine::Collider& other, ICanTakeDamage& receiver) override;
  void OnCollideOther(engine::Collider& other) override;

 private:
  // Makes DestroyEffect where the shot is and destroys it (at the end of the frame).
  void DestroyProjectile();
};

}  // namespace game
