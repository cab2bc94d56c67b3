#pragma once
// The structures ray casts and overlap tests walk (inside the physics layer only). Shapes sit in
// one tree per layer, apart from Box2D's own broad phase: a query against a layer mask walks only
// the trees of its layers, and the static level geometry of each layer has a tree of its own
// (never changed while playing), so a ray against the ground never walks characters or triggers.
// Trigger shapes are also kept together in one tree, which is what a character searches for the
// trigger areas it touches.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <box2d/b2_dynamic_tree.h>

#include "engine/core/math.h"
#include "engine/core/prefetch.h"
#include "engine/physics/collider.h"

namespace engine {

// The static shapes of one layer filed in a uniform grid, for the short rays and small boxes that
// characters cast all the time: such a query looks at the few cells it covers instead of walking
// the tree from its root. Built from the layer's static tree whenever that changed.
class StaticGrid final {
 public:
  static constexpr float kCellSize = 2.0f;
  // Queries over more cells than this go to the tree instead.
  static constexpr int kMaxQueryCells = 16;

  void Rebuild(const b2DynamicTree& tree);
  // Calls f(shape, its box) once for every shape whose box overlaps box, and returns true; returns false
  // (calling nothing) when box spans too many cells, so the caller walks the tree.
  template <class F>
  bool ForEachInBox(const b2AABB& box, F&& f) const;

 private:
  struct Item {
    ColliderShape* shape;
    b2AABB box;
    int x0, y0;  // its first cell, so a query over several cells sees it once
  };
  int CellX(float x) const;
  int CellY(float y) const;

  b2Vec2 origin_{0.0f, 0.0f};
  int width_ = 0;
  int height_ = 0;
  std::vector<int> cellStart_;  // width_ * height_ + 1 offsets into items_
  std::vector<Item> items_;
};

// The moving shapes of one layer (characters, platforms, trigger areas) in a hashed grid of square
// cells: a search of a small area looks at a few short lists, however large the crowd, where the
// tree walks from its root every time. Each shape is filed under a box a little larger than it (its
// "fat" box), chosen and renewed by the rule Box2D's b2DynamicTree::MoveProxy uses for its own
// boxes, so a shape is filed again only after it has left that box. Room for every entry is taken
// when a shape is added, so moving shapes never allocates.
class MovingGrid final {
 public:
  static constexpr float kCellSize = 4.0f;
  // Shapes whose box covers more cells than this are kept on a list of their own, seen by every
  // search; searches over more cells than this go to the tree.
  static constexpr int kMaxCells = 16;

  // data is handed back with the shape's box by ForEachNear.
  void Add(int proxyId, const b2AABB& box, ColliderShape* data);
  void Remove(int proxyId) {
    Unfile(proxyId);
    --shapes_;
  }
  // Whether a shape filed under `filed` that moved by displacement to aabb (its exact box) must be
  // filed again, and if so under which fat box: when aabb has left the one it is filed under, or
  // that one has grown far too large for it (exactly when b2DynamicTree::MoveProxy would re-file
  // it, under the same box). The caller then files it there with Update.
  static bool Refiles(const b2AABB& filed, const b2AABB& aabb, b2Vec2 displacement, b2AABB& fat);
  // The fat box the shape is filed under.
  const b2AABB& FiledBox(int proxyId) const { return spans_[static_cast<std::size_t>(proxyId)].box; }
  // Files the shape under box instead.
  void Update(int proxyId, const b2AABB& box);
  // Calls f(shape, its box as filed) once for every shape filed in a cell the box covers (and
  // every large one), and returns true; returns false (calling nothing) when the box covers too
  // many cells. The entries carry the box and the shape, so a search reads no tree node.
  template <class F>
  bool ForEachNear(const b2AABB& box, F&& f) const;

 private:
  struct Span {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    int largeIndex = -1;  // on large_, or -1
    b2AABB box;
    ColliderShape* data = nullptr;
  };
  struct Entry {
    int proxyId;
    int next;    // the next entry of the same list, or -1
    int x, y;    // the cell it files the shape in
    int x0, y0;  // the shape's first cell
    b2AABB box;  // the shape's box as filed
    ColliderShape* data;
  };
  static int Cell(float v);
  // Cells side by side in x have buckets side by side, so a search over a few cells of a row reads
  // one stretch of heads_ (and, once laid out again, of entries_).
  std::size_t Bucket(int x, int y) const {
    const auto h = static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(y) * 2654435761u;
    return h & (heads_.size() - 1);
  }
  // Copies every list, in bucket order and each in its own order, into one stretch of the pool.
  void Compact();
  void File(int proxyId, const b2AABB& box, ColliderShape* data);
  void Unfile(int proxyId);
  // Unfile and File for a shape that keeps its cells, without freeing and taking entries.
  void Refile(Span& s, int proxyId, const b2AABB& box);

  int shapes_ = 0;
  std::vector<Span> spans_;     // by proxy id
  std::vector<int> heads_;      // first entry of each bucket's list, or -1; a power of two, about 4 per shape
  std::vector<Entry> entries_;  // at most kMaxCells for each shape
  int freeEntry_ = -1;          // a list of unused entries
  std::vector<Entry> spare_;    // the pool Compact lays the lists out in; as large as entries_
  long refiled_ = 0;            // shapes re-filed since the last layout
  std::vector<int> large_;
};

class QueryTrees final {
 public:
  static constexpr int kLayers = 32;

  // Adds the shape to the tree of layer (the static one for level geometry).
  void Insert(ColliderShape& shape, int layer, bool fixed, bool trigger, const b2AABB& aabb);
  void Remove(ColliderShape& shape, int layer, bool fixed);
  // Moves the shape's proxies after its body moved by displacement to aabb. Inline, so that a move
  // that files nothing again (most) keeps aabb in registers: the caller has just written it, and
  // a wide read of it from memory would wait for those writes to land.
  void Move(ColliderShape& shape, int layer, bool fixed, const b2AABB& aabb, b2Vec2 displacement) {
    // The shape's own copies of the boxes its grids file it under answer whether it must be filed
    // again, so a shape that stays inside them reads nothing of the grids.
    b2AABB fat;
    if (fixed) {
      MoveFixed(shape, layer, aabb, displacement);
    } else if (shape.proxyId >= 0 && MovingGrid::Refiles(shape.filedBox, aabb, displacement, fat)) {
      Refile(layers_[layer], shape, fat);
    }
    if (shape.triggerProxyId >= 0 && MovingGrid::Refiles(shape.triggerFiledBox, aabb, displacement, fat)) {
      RefileTrigger(shape, fat);
    }
  }

  // Rebuilds the static trees for the best ray-cast quality (they never change in play); trees
  // larger than kMaxRebuild keep their incremental shape, as the rebuild costs O(n^3).
  void OptimizeStatic();
  static constexpr int kMaxRebuild = 400;

  // A layer's tree of static or of moving shapes, every box in it holding its shape.
  const b2DynamicTree& Tree(int layer, bool fixed) {
    Layer& l = layers_[layer];
    if (fixed) return l.fixed;
    if (!l.behind.empty()) CatchUp(l.moving, l.movingGrid, l.behind, false);
    return l.moving;
  }
  int Count(int layer, bool fixed) const { return fixed ? layers_[layer].fixedCount : layers_[layer].movingCount; }
  // The grid of a layer's static shapes, brought up to date first.
  const StaticGrid& Grid(int layer) {
    Layer& l = layers_[layer];
    if (l.gridStale) {
      l.grid.Rebuild(l.fixed);
      l.gridStale = false;
    }
    return l.grid;
  }
  // The grid of a layer's moving shapes, filed by their boxes in Tree(layer, false).
  const MovingGrid& Moving(int layer) const { return layers_[layer].movingGrid; }
  const b2DynamicTree& Triggers() {
    if (!triggersBehind_.empty()) CatchUp(triggers_, triggerGrid_, triggersBehind_, true);
    return triggers_;
  }
  // The grid of every trigger shape, filed by their boxes in Triggers().
  const MovingGrid& TriggerGrid() const { return triggerGrid_; }
  int TriggerCount() const { return triggerCount_; }
  // Layers holding at least one shape.
  LayerMask Occupied() const { return occupied_; }

  static ColliderShape& ShapeOf(const b2DynamicTree& tree, int proxyId) {
    return *static_cast<ColliderShape*>(tree.GetUserData(proxyId));
  }

 private:
  // Moving shapes are re-filed in their grid as they go, but in their tree only when a query walks
  // it: the shapes re-filed since (on `behind`) are given their grid boxes there first.
  static void CatchUp(b2DynamicTree& tree, const MovingGrid& grid, std::vector<ColliderShape*>& behind, bool triggers);
  static void Fall(std::vector<ColliderShape*>& behind, ColliderShape& shape, bool triggers);
  struct Layer;
  // Move of level geometry in its layer's static tree (its grid is made again before its next use).
  void MoveFixed(ColliderShape& shape, int layer, const b2AABB& aabb, b2Vec2 displacement);
  // Files a moving shape again in its layer's grid, or a trigger shape in the grid of triggers,
  // under fat.
  static void Refile(Layer& l, ColliderShape& shape, const b2AABB& fat);
  void RefileTrigger(ColliderShape& shape, const b2AABB& fat);
  static void Unfall(std::vector<ColliderShape*>& behind, ColliderShape& shape, bool triggers);

  struct Layer {
    b2DynamicTree fixed;
    b2DynamicTree moving;
    std::vector<ColliderShape*> behind;  // moving shapes whose boxes in the tree are out of date
    int fixedCount = 0;
    int movingCount = 0;
    StaticGrid grid;
    bool gridStale = true;
    MovingGrid movingGrid;
  };
  void UpdateOccupied(int layer);

  std::array<Layer, kLayers> layers_;
  b2DynamicTree triggers_;
  MovingGrid triggerGrid_;
  std::vector<ColliderShape*> triggersBehind_;
  int triggerCount_ = 0;
  LayerMask occupied_ = 0;
};

// The cell of a coordinate t (in cells from the grid's origin), clamped to 0..n-1: the floor of t,
// worked out without a call to floor (a truncation is the floor for t >= 0).
inline int ClampedCell(float t, int n) {
  if (!(t >= 0.0f)) return 0;
  return t >= static_cast<float>(n) ? n - 1 : static_cast<int>(t);
}

inline int StaticGrid::CellX(float x) const { return ClampedCell((x - origin_.x) / kCellSize, width_); }

inline int StaticGrid::CellY(float y) const { return ClampedCell((y - origin_.y) / kCellSize, height_); }

template <class F>
bool StaticGrid::ForEachInBox(const b2AABB& box, F&& f) const {
  if (width_ == 0) return true;
  // Cells at the edges also hold everything beyond them, so clamping loses nothing.
  const int x0 = CellX(box.lowerBound.x), x1 = CellX(box.upperBound.x);
  const int y0 = CellY(box.lowerBound.y), y1 = CellY(box.upperBound.y);
  if (!(x1 >= x0 && y1 >= y0)) return false;  // not a number
  if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxQueryCells) return false;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const int cell = y * width_ + x;
      for (int i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
        const Item& item = items_[static_cast<std::size_t>(i)];
        // Seen in the first cell that both it and the query cover.
        if (std::max(item.x0, x0) != x || std::max(item.y0, y0) != y) continue;
        if (!b2TestOverlap(item.box, box)) continue;
        f(*item.shape, item.box);
      }
    }
  }
  return true;
}

inline int MovingGrid::Cell(float v) {
  // Far beyond any level the cells stop growing; a search there just sees more shapes.
  constexpr float kLimit = 1 << 20;
  const float t = v / kCellSize;
  if (t < -kLimit) return -(1 << 20);
  if (t >= kLimit + 1.0f) return 1 << 20;
  // The floor of t, without a call to floor: truncation rounds negative fractions up.
  const int i = static_cast<int>(t);
  return static_cast<float>(i) > t ? i - 1 : i;
}

inline bool MovingGrid::Refiles(const b2AABB& filed, const b2AABB& aabb, b2Vec2 displacement, b2AABB& fat) {
  // Step by step as b2DynamicTree::MoveProxy (Box2D 2.4): the box widened by the extension, and
  // stretched ahead by a multiple of the displacement.
  const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
  fat.lowerBound = aabb.lowerBound - r;
  fat.upperBound = aabb.upperBound + r;
  const b2Vec2 d = b2_aabbMultiplier * displacement;
  if (d.x < 0.0f) fat.lowerBound.x += d.x;
  else fat.upperBound.x += d.x;
  if (d.y < 0.0f) fat.lowerBound.y += d.y;
  else fat.upperBound.y += d.y;
  if (filed.Contains(aabb)) {
    // Still inside: kept unless far larger than the new box would be (it moved fast, then slowed).
    b2AABB huge;
    huge.lowerBound = fat.lowerBound - 4.0f * r;
    huge.upperBound = fat.upperBound + 4.0f * r;
    if (huge.Contains(filed)) return false;
  }
  return true;
}

template <class F>
bool MovingGrid::ForEachNear(const b2AABB& box, F&& f) const {
  const int x0 = Cell(box.lowerBound.x), x1 = Cell(box.upperBound.x);
  const int y0 = Cell(box.lowerBound.y), y1 = Cell(box.upperBound.y);
  if (!(x1 >= x0 && y1 >= y0)) return false;
  if (static_cast<long>(x1 - x0 + 1) * static_cast<long>(y1 - y0 + 1) > kMaxCells) return false;
  for (int p : large_) {
    const Span& span = spans_[static_cast<std::size_t>(p)];
    f(*span.data, span.box);
  }
  if (heads_.empty()) return true;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      for (int e = heads_[Bucket(x, y)]; e >= 0;) {
        const Entry& entry = entries_[static_cast<std::size_t>(e)];
        e = entry.next;
        // Other cells share the list; and a shape is seen in the first cell both it and the search cover.
        if (entry.x != x || entry.y != y) continue;
        if (std::max(entry.x0, x0) != x || std::max(entry.y0, y0) != y) continue;
        f(*entry.data, entry.box);
      }
    }
  }
  return true;
}

// How many colliders ahead the passes ask for their memory.
constexpr std::size_t kPrefetchAhead = 16;
// A collider with the few fields a subclass adds (a box's size).
inline void PrefetchCollider(const Collider& c) { PrefetchObject(&c, sizeof(Collider) + 16); }
// The part of a GameObject up to its layer.
constexpr std::size_t kObjectHead = 80;

// Calls f(layer) for every layer bit set in mask, lowest first.
template <class F>
inline void ForEachLayer(LayerMask mask, F&& f) {
  while (mask != 0) {
    const int layer = __builtin_ctz(mask);
    mask &= mask - 1;
    if (!f(layer)) return;
  }
}

}  // namespace engine
