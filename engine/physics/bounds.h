#pragma once
// An axis-aligned box in world units: how collider bounds are reported.

#include "engine/core/math.h"

namespace engine {

struct Bounds {
  Vec2 min;
  Vec2 max;

  Vec2 center() const { return (min + max) * 0.5f; }
  Vec2 size() const { return max - min; }
  Vec2 extents() const { return (max - min) * 0.5f; }
  // The same box with every side moved inward by inset (outward when negative).
  Bounds Inset(float inset) const { return {{min.x + inset, min.y + inset}, {max.x - inset, max.y - inset}}; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool Overlaps(const Bounds& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
};

}  // namespace engine
