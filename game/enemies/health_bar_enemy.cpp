/*
 * Polls the two health values every frame, so whoever feeds the bar only has to write the fields.
 */
#include "game/enemies/health_bar_enemy.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace game {

REGISTER_COMPONENT(HealthBarEnemy);

void HealthBarEnemy::Fields(engine::FieldVisitor& v) {
  v("forceGroundSprite", forceGroundSprite);
  v("maxHealth", maxHealth);
  v("currentHealth", currentHealth);
}

float HealthBarEnemy::Fill() const {
  // Written as a negation so that a NaN maxHealth also ends here, before the division.
  if (!(maxHealth > 0.0f)) return 0.0f;
  // 30 of 120 gives 0.25, and -10 gives 0.
  return std::clamp(currentHealth / maxHealth, 0.0f, 1.0f);
}

void HealthBarEnemy::OnFrame(float) {
  engine::GameObject* bar = forceGroundSprite.Get();
  if (bar == nullptr) return;
  const engine::Vec3 scale{Fill(), 1.0f, 1.0f};
  // An unchanged bar leaves the transform alone.
  if (!(bar->transform().LocalScale() == scale)) bar->transform().SetLocalScale(scale);
}

}  // namespace game
