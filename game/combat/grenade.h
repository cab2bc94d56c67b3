#pragma once
// The player's thrown bomb. It flies as a rigid body; on the way up it ignores what it touches, and
// at its first contact while falling it bursts: every receiver within radius takes makeDamage once,
// the grenade named as instigator. Contacts with trigger areas (ladders, water, checkpoints, pickups,
// detectors) never set it off, so it bursts on ground, walls and enemies, not in mid-air. It needs a
// trigger collider for its contacts (a solid one beside it makes it bounce). One that never lands
// removes itself after lifeTime seconds, without a burst.

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class Grenade final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "Grenade";

  engine::SoundRef soundDestroy;
  // The explosion; optional.
  engine::TemplateRef DestroyFX;
  // Layers the blast can damage.
  engine::LayerMask collisionLayer = 0;
  float makeDamage = 100.0f;
  // Blast radius, world units.
  float radius = 3.0f;
  // Seconds before a grenade that never landed is removed.
  float lifeTime = 10.0f;

  void Fields(engine::FieldVisitor& v) override;
  std::string Validate() override;
  void OnCreate() override;
  void OnStart() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Explode();

  engine::Rigidbody2D* rig = nullptr;
};

}  // namespace game
