#pragma once
// A rectangle collider: size and offset in the object's local units, turned and scaled with it.

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider2D final : public Collider {
 public:
  static constexpr std::string_view kTypeName = "BoxCollider2D";

  // Width and height in the object's local units (world units at scale 1).
  Vec2 size{1, 1};

  void Fields(FieldVisitor& v) override;
  std::string Validate() override;
  Bounds bounds() const override;

 protected:
  void BuildShapes(ShapeSink& sink, Vec2 scale) const override;
  std::uint64_t ShapeKey() const override { return HashFloats({size.x, size.y}); }
};

}  // namespace engine
