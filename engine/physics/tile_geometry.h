#pragma once
// Turns a tile grid into few static shapes: runs of equal solid or trigger tiles merge into
// rectangles (first along rows, then rectangles of equal width stack up), one-way tiles become a
// thin slab along their top, one slab per run, and every slope tile becomes one triangle.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/tile_map.h"

namespace engine {

// Thickness of a one-way slab, as a fraction of the tile size.
constexpr float kThroughSlabThickness = 0.1f;

struct TileShape {
  // 4 points for a rectangle (min, max in points[0], points[2]), 3 for a slope triangle.
  int count = 0;
  Vec2 points[4];
  bool IsBox() const { return count == 4; }
};

// The shapes of one collider: tiles with the same trigger flag, tag and layer share it.
struct TileShapeGroup {
  bool isTrigger = false;
  std::string tag;
  std::string layer;  // layer name from the legend
  std::vector<TileShape> shapes;
};

// The merged shapes of map, relative to its bottom-left corner, in world units; groups in the order
// their first tile appears (rows from the bottom, left to right).
std::vector<TileShapeGroup> BuildTileGeometry(const TileMap& map);

}  // namespace engine
