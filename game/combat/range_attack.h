#pragma once
// The player's gun, a behaviour on the player's object: Fire spends a bullet of the game manager at
// once and, fireDelay seconds later, makes a shot at FirePoint flying the way the player then faces.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

class RangeAttack final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "RangeAttack";

  // Where shots appear (required).
  engine::ObjectRef FirePoint;
  // The object whose Animator plays the muzzle flash (trigger "fire"); optional.
  engine::ObjectRef animFireFX;
  // The shot template, carrying a Projectile behaviour (required).
  engine::TemplateRef Projectile;
  // Seconds from an accepted request to the shot.
  float fireDelay = 0.0f;
  // Seconds that must pass between two accepted requests.
  float fireRate = 0.0f;
  // Shoots backwards relative to the facing.
  bool inverseDirection = false;

  // Accepts a request when there is a bullet and the rate allows (the game time strictly past the
  // last accepted request plus fireRate); spends the bullet now. False: nothing happened.
  bool Fire();

  void Fields(engine::FieldVisitor& v) override;
  std::string Validate() override;
  std::string ValidateReferences() override;
  bool WantsFrameSteps() const override { return false; }

 private:
  engine::Routine DelayAttack(float time);

  // Game time before which requests are refused.
  float nextFire = 0.0f;
};

}  // namespace game
