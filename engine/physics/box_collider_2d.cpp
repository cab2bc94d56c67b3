#include "engine/physics/box_collider_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace engine {

REGISTER_COMPONENT(BoxCollider2D);

namespace {
// Box2D needs a little area; a zero-sized box from bad data becomes this thin.
constexpr float kMinHalfSize = 0.0005f;
}  // namespace

void BoxCollider2D::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("size", size);
}

std::string BoxCollider2D::Validate() {
  // Written as a negated test so that NaN is refused too.
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) return "size must be greater than 0 in x and y";
  return "";
}

Bounds BoxCollider2D::bounds() const {
  // Asked for at every move: the transform is read once for the scale, the turn and the centre.
  const Transform& t = gameObject().transform();
  const Vec3 s = t.LossyScale();
  const float rotation = t.Rotation();
  const Vec2 center = BodyToWorld({offset.x * s.x, offset.y * s.y}, rotation, t.Position().XY());
  Vec2 half{std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f};
  if (rotation != 0.0f) {
    const float c = std::fabs(std::cos(rotation * kDegToRad));
    const float n = std::fabs(std::sin(rotation * kDegToRad));
    half = {c * half.x + n * half.y, n * half.x + c * half.y};
  }
  return {center - half, center + half};
}

void BoxCollider2D::BuildShapes(ShapeSink& sink, Vec2 scale) const {
  // A mirrored object has a negative scale, hence fabs.
  const Vec2 half{std::max(kMinHalfSize, std::fabs(size.x * scale.x) * 0.5f),
                  std::max(kMinHalfSize, std::fabs(size.y * scale.y) * 0.5f)};
  sink.Box({offset.x * scale.x, offset.y * scale.y}, half);
}

}  // namespace engine
