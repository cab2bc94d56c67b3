/*
 * Turns lists of local points into collision shapes: one closed polygon, or a chain of separate
 * segments left open at its end. Corners go through the same offset and scale for both shapes and
 * bounds; the bounds then also apply the body's transform, which the shapes leave to their body.
 * The keys hash the raw points, so comparing keys reveals an edit.
 */
#include "engine/physics/polygon_collider_2d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace engine {

REGISTER_COMPONENT(PolygonCollider2D);
REGISTER_COMPONENT(EdgeCollider2D);

namespace {

// The offset is scaled too, and a negative scale mirrors: point (3, 4), offset (1, 0), scale (-2,
// 1) gives (-8, 4).
Vec2 Scaled(const Vec3& p, Vec2 offset, Vec2 scale) { return {(p.x + offset.x) * scale.x, (p.y + offset.y) * scale.y}; }

Bounds PointBounds(const Collider& c, const std::vector<Vec3>& points, Vec2 offset, auto toWorld) {
  const Vec3 s = c.transform().LossyScale();
  // Starts inside out, so the first point sets both corners.
  Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
           {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
  for (const Vec3& p : points) {
    const Vec2 w = toWorld(Scaled(p, offset, {s.x, s.y}));
    b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y)};
    b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y)};
  }
  // Without points the box shrinks to the offset's world position instead of staying inside out.
  if (points.empty()) {
    const Vec2 at = toWorld(Scaled({0, 0, 0}, offset, {s.x, s.y}));
    b = {at, at};
  }
  return b;
}

std::uint64_t PointsKey(const std::vector<Vec3>& points, std::uint64_t seed) {
  std::uint64_t h = seed + points.size();
  // Mixing in the running hash makes the order of points count; z is ignored.
  for (const Vec3& p : points) h ^= std::hash<float>{}(p.x) * 31 + std::hash<float>{}(p.y) + (h << 6) + (h >> 2);
  return h;
}

// Twice the signed area of the polygon, to catch points that enclose nothing.
float DoubleArea(const std::vector<Vec3>& points) {
  float a = 0.0f;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec3& p = points[i];
    // The modulo joins the last corner to the first.
    const Vec3& q = points[(i + 1) % points.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a;
}

}  // namespace

void PolygonCollider2D::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("points", points);
}

std::string PolygonCollider2D::Validate() {
  if (points.size() < 3 || points.size() > kMaxPoints) return "points must list 3 to 8 corners";
  // The sign follows the winding, so either direction passes.
  if (std::fabs(DoubleArea(points)) < 1e-4f) return "points must enclose an area";
  return "";
}

Bounds PolygonCollider2D::bounds() const {
  return PointBounds(*this, points, offset, [this](Vec2 p) { return BodyToWorld(p); });
}

void PolygonCollider2D::BuildShapes(ShapeSink& sink, Vec2 scale) const {
  if (points.size() < 3) return;
  std::array<Vec2, kMaxPoints> corners;
  // Keeps writes inside the fixed array; further points are dropped.
  const std::size_t n = std::min<std::size_t>(points.size(), kMaxPoints);
  for (std::size_t i = 0; i < n; ++i) corners[i] = Scaled(points[i], offset, scale);
  sink.Polygon({corners.data(), n});
}

std::uint64_t PolygonCollider2D::ShapeKey() const { return PointsKey(points, 17); }

void EdgeCollider2D::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("points", points);
}

std::string EdgeCollider2D::Validate() {
  if (points.size() < 2) return "points must list at least 2 points";
  return "";
}

Bounds EdgeCollider2D::bounds() const {
  return PointBounds(*this, points, offset, [this](Vec2 p) { return BodyToWorld(p); });
}

void EdgeCollider2D::BuildShapes(ShapeSink& sink, Vec2 scale) const {
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Vec2 a = Scaled(points[i - 1], offset, scale);
    const Vec2 b = Scaled(points[i], offset, scale);
    // Skips segments no longer than 0.00001 after scaling, such as those between repeated points.
    if ((b - a).SqrMagnitude() > 1e-10f) sink.Edge(a, b);
  }
}

std::uint64_t EdgeCollider2D::ShapeKey() const { return PointsKey(points, 29); }

}  // namespace engine
