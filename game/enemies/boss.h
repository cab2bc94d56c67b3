#pragma once
// What the three bosses share: they count hits, not damage (every hit costs damagePerHit), show
// their health on an optional bar, and at their death play a sound, switch off their colliders and
// win the level, exactly once. Each boss adds its own fight through the hooks.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/combat/i_can_take_damage.h"

namespace engine {
class Animator;
class Rigidbody2D;
}  // namespace engine

namespace game {

class Boss : public engine::Component, public ICanTakeDamage {
 public:
  float health = 100.0f;
  float damagePerHit = 10.0f;
  engine::SoundRef deadSound;
  // An optional bar (an object carrying HealthBarEnemy).
  engine::ObjectRef HealthBar;

  // Declares the shared fields; each boss calls it first from its own Fields.
  void Fields(engine::FieldVisitor& v) override;
  void OnStart() override;
  bool HandleMessage(std::string_view name) override;
  // "Play", the name a wake-up trigger sends.
  bool HasOperation(std::string_view name) const override { return name == "Play"; }

  // Starts the fight; reached only by name, from a trigger's message.
  virtual void Play() = 0;
  // Any hit costs damagePerHit; the arguments do not matter. Ignored once dead.
  void TakeDamage(float damage, engine::Vec2 force, engine::GameObject* instigator) final;

  bool isDead() const { return isDead_; }

 protected:
  // A hit taken while alive, before the health falls.
  virtual void OnHit() {}
  // The boss has just died: its own animation and body (the shared part has run).
  virtual void OnDeath() = 0;
  // After every accepted hit, dead or not.
  virtual void AfterHit() {}
  // Runs the named operations of one boss kind; the shared ones (Play) are handled here.
  virtual bool HandleOwnMessage(std::string_view /*name*/) { return false; }

  engine::Animator* anim_ = nullptr;
  engine::Rigidbody2D* body_ = nullptr;
  bool isDead_ = false;

 private:
  void ShowHealth();
};

}  // namespace game
