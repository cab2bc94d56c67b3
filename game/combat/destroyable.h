#pragma once
// A breakable object with health (a crate). A hit that leaves health above 0 plays soundHit; the
// one that uses it up breaks it for good: soundDestroy, an optional blast (makeDamage to the
// receivers within radius, or only the first with multiDamage off, itself never among them), the
// break effect, and its object destroyed at once. A blast that breaks another breakable sets that
// one off inside the same call, so a row of crates goes up in one chain.

#include <string_view>

#include "engine/core/component.h"
#include "game/combat/i_can_take_damage.h"

namespace game {

class Destroyable final : public engine::Component, public ICanTakeDamage {
 public:
  static constexpr std::string_view kTypeName = "Destroyable";

  float health = 100.0f;
  engine::SoundRef soundHit;
  engine::SoundRef soundDestroy;
  // The break effect; optional.
  engine::TemplateRef DestroyFX;
  // Breaking also sets off a blast.
  bool makeDamageToOther = false;
  // Layers the blast can damage.
  engine::LayerMask collisionLayer = 0;
  float makeDamage = 100.0f;
  // Blast radius, world units.
  float radius = 3.0f;
  // When false the blast damages only the first receiver it finds.
  bool multiDamage = true;

  // force and instigator are not used.
  void TakeDamage(float damage, engine::Vec2 force, engine::GameObject* instigator) override;

  void Fields(engine::FieldVisitor& v) override;
  bool WantsFrameSteps() const override { return false; }

 private:
  void Blast();

  // Broken: later hits are ignored.
  bool explosioned = false;
};

}  // namespace game
