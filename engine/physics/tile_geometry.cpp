/*
 * Turns a tile map into a small number of collision shapes, grouped by trigger flag, tag and
 * layer. Builder walks the rows from y = 0 up, adding slope triangles and through slabs as it
 * meets them. Rectangles stay open while the next row repeats the same run, and are written to
 * their group only when they can grow no further.
 */
#include "engine/physics/tile_geometry.h"

#include <algorithm>

namespace engine {

namespace {

enum class Build { None, Rect, Slab, SlopeUp, SlopeDown };

Build BuildOf(TileKind kind) {
  switch (kind) {
    case TileKind::Solid:
    case TileKind::Ladder:
    case TileKind::Water:
    case TileKind::Hazard:
      return Build::Rect;
    case TileKind::Through:
      return Build::Slab;
    case TileKind::SlopeUp:
      return Build::SlopeUp;
    case TileKind::SlopeDown:
      return Build::SlopeDown;
    default:
      return Build::None;
  }
}

bool IsTriggerKind(TileKind kind) {
  return kind == TileKind::Ladder || kind == TileKind::Water || kind == TileKind::Hazard;
}

struct Rect {
  int x0, x1, y0, y1;  // tiles [x0, x1) x [y0, y1)
  int group;
};

// Corners run counter-clockwise from the lower left, with y pointing up.
TileShape Box(float x0, float y0, float x1, float y1) {
  TileShape s;
  s.count = 4;
  s.points[0] = {x0, y0};
  s.points[1] = {x1, y0};
  s.points[2] = {x1, y1};
  s.points[3] = {x0, y1};
  return s;
}

class Builder {
 public:
  explicit Builder(const TileMap& map) : map_(map), t_(map.tileSize) {}

  std::vector<TileShapeGroup> Run() {
    std::vector<Rect> open, next;
    std::vector<int> runGroup(map_.Width());
    for (int y = 0; y < map_.Height(); ++y) {
      next.clear();
      // Rectangle runs of this row, as group ids per column (-1 where none).
      for (int x = 0; x < map_.Width(); ++x) {
        const TileType* tile = map_.At(x, y);
        runGroup[x] = -1;
        if (tile == nullptr) continue;
        const Build b = BuildOf(tile->kind);
        if (b == Build::Rect) runGroup[x] = GroupOf(*tile);
        else if (b == Build::SlopeUp || b == Build::SlopeDown) AddSlope(*tile, b, x, y);
      }
      AddSlabs(y);
      for (int x = 0; x < map_.Width();) {
        const int g = runGroup[x];
        if (g < 0) {
          ++x;
          continue;
        }
        int end = x + 1;
        while (end < map_.Width() && runGroup[end] == g) ++end;
        // open holds only rectangles that reach the row just below, so extending one never skips a
        // row. Both ends must match: three equal rows of columns 0 to 2 make one box, but a row of
        // columns 0 to 3 above them starts another.
        auto same = std::find_if(open.begin(), open.end(),
                                 [&](const Rect& r) { return r.x0 == x && r.x1 == end && r.group == g; });
        if (same != open.end()) {
          same->y1 = y + 1;
          next.push_back(*same);
          same->group = -1;  // taken over by this row
        } else {
          next.push_back({x, end, y, y + 1, g});
        }
        x = end;
      }
      for (const Rect& r : open) {
        if (r.group >= 0) Close(r);
      }
      open.swap(next);
    }
    // Rectangles that reach the last row have no later row to close them.
    for (const Rect& r : open) Close(r);
    return std::move(groups_);
  }

 private:
  // Gives an index, not a reference, because push_back may move the groups. Kinds are compared
  // only as trigger or not, so neighbouring Ladder and Water tiles with equal tag and layer join
  // one run.
  int GroupOf(const TileType& tile) {
    const bool trigger = IsTriggerKind(tile.kind);
    for (std::size_t i = 0; i < groups_.size(); ++i) {
      const TileShapeGroup& g = groups_[i];
      if (g.isTrigger == trigger && g.tag == tile.tag && g.layer == tile.layer) return static_cast<int>(i);
    }
    groups_.push_back({trigger, tile.tag, tile.layer, {}});
    return static_cast<int>(groups_.size()) - 1;
  }

  void Close(const Rect& r) {
    groups_[r.group].shapes.push_back(Box(r.x0 * t_, r.y0 * t_, r.x1 * t_, r.y1 * t_));
  }

  void AddSlope(const TileType& tile, Build b, int x, int y) {
    TileShape s;
    s.count = 3;
    const float x0 = x * t_, x1 = (x + 1) * t_, y0 = y * t_, y1 = (y + 1) * t_;
    s.points[0] = {x0, y0};
    s.points[1] = {x1, y0};
    // The high corner is on the right for SlopeUp and on the left for SlopeDown; the points run
    // counter-clockwise either way.
    s.points[2] = b == Build::SlopeUp ? Vec2{x1, y1} : Vec2{x0, y1};
    groups_[GroupOf(tile)].shapes.push_back(s);
  }

  // Slabs merge along a row but not between rows, since each fills only the top part of its own
  // tiles and a gap remains below it.
  void AddSlabs(int y) {
    const float top = (y + 1) * t_;
    const float bottom = top - kThroughSlabThickness * t_;
    for (int x = 0; x < map_.Width();) {
      const TileType* tile = map_.At(x, y);
      if (tile == nullptr || BuildOf(tile->kind) != Build::Slab) {
        ++x;
        continue;
      }
      const int g = GroupOf(*tile);
      int end = x + 1;
      for (; end < map_.Width(); ++end) {
        const TileType* t = map_.At(end, y);
        if (t == nullptr || BuildOf(t->kind) != Build::Slab || GroupOf(*t) != g) break;
      }
      groups_[g].shapes.push_back(Box(x * t_, bottom, end * t_, top));
      x = end;
    }
  }

  const TileMap& map_;
  const float t_;
  std::vector<TileShapeGroup> groups_;
};

}  // namespace

std::vector<TileShapeGroup> BuildTileGeometry(const TileMap& map) { return Builder(map).Run(); }

}  // namespace engine
