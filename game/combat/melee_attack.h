#pragma once
// The player's melee strike, a behaviour on the player's object. Attack is only the rate gate; the
// strike itself, CheckEnemy, lands on the melee animation's "CheckEnemy" event (or, for a player
// without an animator, attackAfterTime seconds after Attack said yes). It damages what a circle at
// MeleePoint touches, never the attacker's own object, each receiver at most once.

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace game {

class MeleeAttack final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "MeleeAttack";

  // Layers the strike can hit.
  engine::LayerMask CollisionMask = 0;
  // When false only the first receiver found is hit.
  bool multiDamage = false;
  float damageToGive = 0.0f;
  // The push given to every receiver, as stored (not turned with the facing).
  engine::Vec2 pushObject{5.0f, 1.0f};
  // Centre of the strike circle (required).
  engine::ObjectRef MeleePoint;
  // Radius of the strike circle, world units.
  float attackZone = 0.7f;
  // Seconds that must pass between two accepted strikes.
  float attackRate = 0.2f;
  // Seconds from an accepted strike to the hit, used when no animation event lands it.
  float attackAfterTime = 0.15f;

  // True when the rate allows a strike now (the caller then plays the melee animation); deals no damage.
  bool Attack();
  // The strike: damages the receivers in the circle at MeleePoint.
  void CheckEnemy();

  void Fields(engine::FieldVisitor& v) override;
  std::string ValidateReferences() override;
  bool HandleMessage(std::string_view name) override;
  bool WantsFrameSteps() const override { return false; }

 private:
  // Game time before which strikes are refused.
  float nextAttack = 0.0f;
};

}  // namespace game
