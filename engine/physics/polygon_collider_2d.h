#pragma once
// A convex polygon collider (slopes, wedges): 3 to 8 points in the object's local units, relative
// to the object plus offset. Box2D uses their convex hull.

#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class PolygonCollider2D final : public Collider {
 public:
  static constexpr std::string_view kTypeName = "PolygonCollider2D";
  static constexpr int kMaxPoints = 8;

  // Corner points (z is ignored).
  std::vector<Vec3> points;

  void Fields(FieldVisitor& v) override;
  std::string Validate() override;
  Bounds bounds() const override;

 protected:
  void BuildShapes(ShapeSink& sink, Vec2 scale) const override;
  std::uint64_t ShapeKey() const override;
};

// A chain of line segments through its points (thin ledges, outlines); never contains a point.
class EdgeCollider2D final : public Collider {
 public:
  static constexpr std::string_view kTypeName = "EdgeCollider2D";

  // At least two points (z is ignored), in the object's local units.
  std::vector<Vec3> points;

  void Fields(FieldVisitor& v) override;
  std::string Validate() override;
  Bounds bounds() const override;

 protected:
  void BuildShapes(ShapeSink& sink, Vec2 scale) const override;
  std::uint64_t ShapeKey() const override;
};

}  // namespace engine
