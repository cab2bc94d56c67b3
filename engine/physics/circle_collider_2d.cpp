/*
 * Supplies a circle to the physics world in body coordinates and reports its world bounds, with
 * the same radius rule in both.
 */
#include "engine/physics/circle_collider_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace engine {

REGISTER_COMPONENT(CircleCollider2D);

namespace {
constexpr float kMinRadius = 0.0005f;
// A circle cannot stretch to an oval, so one factor serves both axes: scale (2, -3) gives 3.
float RadiusScale(Vec3 s) { return std::max(std::fabs(s.x), std::fabs(s.y)); }
}  // namespace

void CircleCollider2D::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("radius", radius);
}

std::string CircleCollider2D::Validate() {
  if (!(radius > 0.0f)) return "radius must be greater than 0";
  return "";
}

float CircleCollider2D::WorldRadius() const { return std::max(kMinRadius, radius * RadiusScale(transform().LossyScale())); }

Bounds CircleCollider2D::bounds() const {
  const Vec3 s = transform().LossyScale();
  const Vec2 center = BodyToWorld({offset.x * s.x, offset.y * s.y});
  // Rotation can move the centre through the offset but leaves the radius alone.
  const float r = WorldRadius();
  return {center - Vec2{r, r}, center + Vec2{r, r}};
}

void CircleCollider2D::BuildShapes(ShapeSink& sink, Vec2 scale) const {
  sink.Circle({offset.x * scale.x, offset.y * scale.y},
              std::max(kMinRadius, radius * std::max(std::fabs(scale.x), std::fabs(scale.y))));
}

}  // namespace engine
