#pragma once
// The small health bar of an enemy (fed by the bosses): scales its fill horizontally by the part
// of health left, clamped to 0..1; a maxHealth of 0 or less shows it empty.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/handle.h"

namespace game {

class HealthBarEnemy final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "HealthBarEnemy";

  // The bar's fill, pivoted at its left end.
  engine::ObjectRef forceGroundSprite;
  float maxHealth = 1.0f;
  float currentHealth = 1.0f;

  void Fields(engine::FieldVisitor& v) override;
  void OnFrame(float dt) override;
  // The part of the bar shown, 0..1.
  float Fill() const;
};

}  // namespace game
