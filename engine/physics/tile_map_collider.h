#pragma once
// The static colliders the physics world makes from a tile map: one per group of tiles sharing
// trigger flag, tag and layer, each on a child object of the map that carries that tag and layer.
// Made and replaced by the physics world only; scene files do not name it.

#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/tile_geometry.h"

namespace engine {

class TileMapCollider final : public Collider {
 public:
  static constexpr std::string_view kTypeName = "TileMapCollider";

  void Fields(FieldVisitor& v) override;
  Bounds bounds() const override;

  // Replaces the shapes (relative to the object's position, in world units) and applies them.
  void SetShapes(std::vector<TileShape> shapes);
  const std::vector<TileShape>& Shapes() const { return shapes_; }

 protected:
  // Tile maps are neither turned nor scaled, like the grid the renderer draws.
  void BuildShapes(ShapeSink& sink, Vec2 scale) const override;
  std::uint64_t ShapeKey() const override { return version_; }
  bool IsStaticGeometry() const override { return true; }

 private:
  std::vector<TileShape> shapes_;
  std::uint64_t version_ = 0;
  int shapeCount_ = 0;  // for the state dump
};

}  // namespace engine
