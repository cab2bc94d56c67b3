#pragma once
// A circle collider: radius and offset in the object's local units (the larger scale axis scales
// the radius).

#include "engine/physics/collider.h"

namespace engine {

class CircleCollider2D final : public Collider {
 public:
  static constexpr std::string_view kTypeName = "CircleCollider2D";

  // In the object's local units.
  float radius = 0.5f;

  void Fields(FieldVisitor& v) override;
  std::string Validate() override;
  Bounds bounds() const override;
  // The radius in world units at the current scale.
  float WorldRadius() const;

 protected:
  void BuildShapes(ShapeSink& sink, Vec2 scale) const override;
  std::uint64_t ShapeKey() const override { return HashFloats({radius}); }
};

}  // namespace engine
