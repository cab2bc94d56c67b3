/*
 * Holds ready-made tile shapes, hands them to the physics sink as boxes and polygons, and reports
 * the world rectangle around them; SetShapes swaps the list and raises the version that ShapeKey
 * returns.
 */
#include "engine/physics/tile_map_collider.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"

namespace engine {

void TileMapCollider::Fields(FieldVisitor& v) {
  v("shapeCount", shapeCount_, FieldUse::State);
}

Bounds TileMapCollider::bounds() const {
  if (shapes_.empty()) {
    const Vec2 at = transform().Position().XY();
    return {at, at};
  }
  // Starts inside out, so the first point replaces both corners.
  Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
           {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
  const Vec2 origin = transform().Position().XY();
  for (const TileShape& s : shapes_) {
    for (int i = 0; i < s.count; ++i) {
      const Vec2 p = s.points[i] + origin;
      b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
      b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
  }
  return b;
}

void TileMapCollider::SetShapes(std::vector<TileShape> shapes) {
  shapes_ = std::move(shapes);
  shapeCount_ = static_cast<int>(shapes_.size());
  ++version_;
  Refresh();
}

void TileMapCollider::BuildShapes(ShapeSink& sink, Vec2 /*scale*/) const {
  for (const TileShape& s : shapes_) {
    if (s.IsBox()) {
      // Centre and half size: corners (0, 0) and (4, 2) give centre (2, 1) and half size (2, 1).
      sink.Box((s.points[0] + s.points[2]) * 0.5f, (s.points[2] - s.points[0]) * 0.5f);
    } else {
      sink.Polygon({s.points, static_cast<std::size_t>(s.count)});
    }
  }
}

}  // namespace engine
