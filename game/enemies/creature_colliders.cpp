#include "game/enemies/creature_colliders.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"

namespace game {

void SetCollidersEnabled(engine::GameObject& object, bool enabled) {
  // Death and respawn only; a small scratch list is fine here.
  std::vector<engine::BoxCollider2D*> boxes;
  object.GetComponents(boxes);
  for (engine::BoxCollider2D* box : boxes) box->SetEnabled(enabled);
  std::vector<engine::CircleCollider2D*> circles;
  object.GetComponents(circles);
  for (engine::CircleCollider2D* circle : circles) circle->SetEnabled(enabled);
}

float UnsignedAngleFromLeft(engine::Vec2 direction) {
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  // A zero direction would make the angle undefined; it leaps left, as a fish with no aim would.
  if (length < 1e-6f) return 0.0f;
  const float cosine = std::clamp(-direction.x / length, -1.0f, 1.0f);
  return std::acos(cosine) * engine::kRadToDeg;
}

}  // namespace game
