#pragma once
// A deadly zone: the player entering it dies; optionally it also removes damageable objects, or
// anything at all that enters.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"

namespace game {

class KillPlayerOnTouch final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "KillPlayerOnTouch";

  // Also deactivate objects that can take damage (no damage, no score).
  bool killEnemies = false;
  // Deactivate whatever enters, the player included (its object goes without a death).
  bool killAnything = false;

  void Fields(engine::FieldVisitor& v) override;
  bool WantsFrameSteps() const override { return false; }
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
