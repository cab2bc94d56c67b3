/*
 * Moves the angle a fraction of the remaining way to the current end each frame, then flips dir
 * once it is close.
 */
#include "game/objects/obstacle_rotate.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace game {

REGISTER_COMPONENT(ObstacleRotate);

namespace {
// The rotation as an angle in (-180, 180] degrees.
float SignedAngle(float degrees) {
  // fmod keeps the sign, hence the lift by 360: -270 becomes 90, and 300 becomes -60.
  float a = std::fmod(degrees, 360.0f);
  if (a < 0.0f) a += 360.0f;
  return a > 180.0f ? a - 360.0f : a;
}
}  // namespace

void ObstacleRotate::Fields(engine::FieldVisitor& v) {
  v("speed", speed);
  v("maxAngle", maxAngle);
  v("turnOffset", turnOffset);
  v("dir", dir, engine::FieldUse::State);
}

void ObstacleRotate::OnFrame(float dt) {
  const float target = maxAngle * static_cast<float>(dir);
  const float angle = SignedAngle(transform().Rotation());
  const float t = engine::Clamp01(speed * dt);
  transform().SetRotation(angle + (target - angle) * t);
  // Steps shrink with the distance left, so waiting for the exact end could take forever.
  if (std::fabs(SignedAngle(transform().Rotation()) - target) < turnOffset) dir = -dir;
}

}  // namespace game
