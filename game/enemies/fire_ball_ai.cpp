/*
 * Compares its height with the one kept in oldY_ from the previous frame and mirrors itself
 * vertically to match.
 */
#include "game/enemies/fire_ball_ai.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "game/combat/projectile.h"

namespace game {

REGISTER_COMPONENT(FireBallAI);

void FireBallAI::Fields(engine::FieldVisitor& v) {
  v("isKillByProjectile", isKillByProjectile);
  v("oldY", oldY_, engine::FieldUse::State);
}

void FireBallAI::OnStart() { oldY_ = transform().Position().y; }

void FireBallAI::OnFrame(float) {
  const float y = transform().Position().y;
  // Flip only the sign of the vertical scale, keeping the size the level gave it.
  const engine::Vec3 scale = transform().LocalScale();
  const float height = std::fabs(scale.y);
  // With a scale y of -2, rising from 1.0 to 1.5 gives +2; an unchanged height counts as falling
  // and gives -2.
  transform().SetLocalScale({scale.x, y > oldY_ ? height : -height, scale.z});
  oldY_ = y;
}

void FireBallAI::TakeDamage(float, engine::Vec2, engine::GameObject* instigator) {
  if (!isKillByProjectile || instigator == nullptr) return;
  if (instigator->GetComponent<Projectile>() != nullptr) gameObject().SetActive(false);
}

void FireBallAI::OnPlayerRespawnInThisCheckPoint(CheckPoint*, Player&) {
  // Taken afresh so the next comparison starts from the present height, not from one remembered
  // before the respawn.
  oldY_ = transform().Position().y;
  gameObject().SetActive(true);
}

}  // namespace game
