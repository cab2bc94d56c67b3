#pragma once
// An axis-aligned rectangle in world units (y up).

#include <algorithm>

#include "engine/core/math.h"

namespace engine {

struct WorldRect {
  Vec2 min;
  Vec2 max;

  Vec2 Center() const { return (min + max) * 0.5f; }
  Vec2 Size() const { return max - min; }
  // True when the two share some area or an edge.
  bool Overlaps(const WorldRect& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
  // Grows the rectangle to hold p.
  void Include(Vec2 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  static WorldRect Around(Vec2 p) { return {p, p}; }
};

}  // namespace engine
