#include "engine/physics/query_trees.h"

#include <algorithm>
#include <cassert>

#include <box2d/b2_shape.h>

namespace engine {

void StaticGrid::Rebuild(const b2DynamicTree& tree) {
  items_.clear();
  // Every leaf of the tree, with its exact box.
  struct All {
    const b2DynamicTree* tree;
    std::vector<Item>* items;
    bool QueryCallback(int proxyId) {
      ColliderShape& s = *static_cast<ColliderShape*>(tree->GetUserData(proxyId));
      b2AABB box;
      s.shape->ComputeAABB(&box, *s.xf, 0);
      items->push_back({&s, box, 0, 0});
      // Returning false would end the tree query before the remaining leaves were visited.
      return true;
    }
  } all{&tree, &items_};
  b2AABB everywhere;
  everywhere.lowerBound = {-b2_maxFloat, -b2_maxFloat};
  everywhere.upperBound = {b2_maxFloat, b2_maxFloat};
  tree.Query(&all, everywhere);
  // ForEachInBox takes a width of 0 as an empty grid, so this is reset before the early return.
  width_ = height_ = 0;
  cellStart_.clear();
  if (items_.empty()) return;
  b2AABB bounds = items_.front().box;
  for (const Item& item : items_) bounds.Combine(item.box);
  // A level far larger than usual gets no more cells than this; its queries fall back to the tree
  // more often, nothing else changes.
  constexpr float kMaxCellsPerAxis = 4096.0f;
  origin_ = bounds.lowerBound;
  const b2Vec2 extent = bounds.upperBound - bounds.lowerBound;
  // The extra cell gives the upper edge a place: an extent of 4 makes floor(4 / 2) + 1 = 3 cells,
  // and a coordinate on that edge lands in cell 2. A zero extent still gets one cell.
  width_ = static_cast<int>(std::min(std::floor(extent.x / kCellSize) + 1.0f, kMaxCellsPerAxis));
  height_ = static_cast<int>(std::min(std::floor(extent.y / kCellSize) + 1.0f, kMaxCellsPerAxis));
  // Two passes: count the items of each cell, then file them.
  cellStart_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) + 1, 0);
  for (Item& item : items_) {
    item.x0 = CellX(item.box.lowerBound.x);
    item.y0 = CellY(item.box.lowerBound.y);
    for (int y = item.y0; y <= CellY(item.box.upperBound.y); ++y) {
      for (int x = item.x0; x <= CellX(item.box.upperBound.x); ++x) ++cellStart_[static_cast<std::size_t>(y * width_ + x) + 1];
    }
  }
  // Counts were stored one slot up, so the running sum leaves each cell's start in its own slot:
  // counts 2, 0, 1 are held as 0, 2, 0, 1 and become 0, 2, 2, 3, which makes cell 1 empty.
  for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  std::vector<Item> filed(static_cast<std::size_t>(cellStart_.back()));
  // Write positions advance in this copy, since queries need the starts in cellStart_ unchanged.
  std::vector<int> next(cellStart_.begin(), cellStart_.end() - 1);
  for (const Item& item : items_) {
    for (int y = item.y0; y <= CellY(item.box.upperBound.y); ++y) {
      for (int x = item.x0; x <= CellX(item.box.upperBound.x); ++x) filed[static_cast<std::size_t>(next[static_cast<std::size_t>(y * width_ + x)]++)] = item;
    }
  }
  items_.swap(filed);
}

void MovingGrid::Add(int proxyId, const b2AABB& box, ColliderShape* data) {
  const auto id = static_cast<std::size_t>(proxyId);
  if (spans_.size() <= id) spans_.resize(id + 1);
  ++shapes_;
  const auto most = static_cast<std::size_t>(shapes_) * kMaxCells;
  if (entries_.capacity() < most) {
    entries_.reserve(2 * most);
    spare_.reserve(entries_.capacity());
  }
  if (large_.capacity() < static_cast<std::size_t>(shapes_)) large_.reserve(2 * static_cast<std::size_t>(shapes_));
  // Lists stay short: at least four buckets a shape, the crowd filed again when it outgrows them.
  if (heads_.size() < 4 * static_cast<std::size_t>(shapes_)) {
    std::size_t buckets = 1024;
    while (buckets < 16 * static_cast<std::size_t>(shapes_)) buckets *= 2;
    std::vector<std::pair<int, int>> filed;  // entry index and proxy id, in filing order
    for (std::size_t p = 0; p < spans_.size(); ++p) {
      if (static_cast<int>(p) != proxyId && spans_[p].x1 >= spans_[p].x0 && spans_[p].largeIndex < 0) filed.push_back({0, static_cast<int>(p)});
    }
    heads_.assign(buckets, -1);
    entries_.clear();
    freeEntry_ = -1;
    for (const auto& [e, p] : filed) {
      const Span sp = spans_[static_cast<std::size_t>(p)];
      File(p, sp.box, sp.data);
    }
  }
  File(proxyId, box, data);
}

void MovingGrid::Update(int proxyId, const b2AABB& box) {
  Span& s = spans_[static_cast<std::size_t>(proxyId)];
  if (s.largeIndex < 0 && Cell(box.lowerBound.x) == s.x0 && Cell(box.lowerBound.y) == s.y0 &&
      Cell(box.upperBound.x) == s.x1 && Cell(box.upperBound.y) == s.y1) {
    Refile(s, proxyId, box);
  } else {
    ColliderShape* data = s.data;
    Unfile(proxyId);
    File(proxyId, box, data);
  }
  // Entries re-filed come from wherever the last freed one was: after a while the lists of
  // neighbouring cells lie all over the pool, and are laid out again.
  if (++refiled_ > 2 * static_cast<long>(shapes_) + 256) Compact();
}

void MovingGrid::Refile(Span& s, int proxyId, const b2AABB& box) {
  // Unfile would take each entry off its list, cell by cell, and File put a new one at the front
  // of the same list in the same order: moving each entry to the front, cell by cell, leaves
  // every list as that would (also when two cells of the shape share a list).
  s.box = box;
  for (int y = s.y0; y <= s.y1; ++y) {
    for (int x = s.x0; x <= s.x1; ++x) {
      int& head = heads_[Bucket(x, y)];
      int* link = &head;
      auto at = [this](int e) -> Entry& { return entries_[static_cast<std::size_t>(e)]; };
      while (*link >= 0 && (at(*link).proxyId != proxyId || at(*link).x != x || at(*link).y != y)) {
        link = &at(*link).next;
      }
      if (*link < 0) continue;  // never: every cell of a filed shape has its entry
      const int e = *link;
      Entry& entry = at(e);
      entry.box = box;
      *link = entry.next;
      entry.next = head;
      head = e;
    }
  }
}

void MovingGrid::Compact() {
  refiled_ = 0;
  if (spare_.capacity() < entries_.size()) return;  // never: reserved together
  spare_.clear();
  for (int& head : heads_) {
    int* link = &head;
    for (int e = head; e >= 0;) {
      const Entry& entry = entries_[static_cast<std::size_t>(e)];
      const int next = entry.next;
      spare_.push_back(entry);
      *link = static_cast<int>(spare_.size()) - 1;
      link = &spare_.back().next;
      e = next;
    }
    *link = -1;
  }
  entries_.swap(spare_);
  freeEntry_ = -1;
}

void MovingGrid::File(int proxyId, const b2AABB& box, ColliderShape* data) {
  Span& s = spans_[static_cast<std::size_t>(proxyId)];
  s.box = box;
  s.data = data;
  s.x0 = Cell(box.lowerBound.x);
  s.y0 = Cell(box.lowerBound.y);
  s.x1 = Cell(box.upperBound.x);
  s.y1 = Cell(box.upperBound.y);
  s.largeIndex = -1;
  if (!(s.x1 >= s.x0 && s.y1 >= s.y0) ||
      static_cast<long>(s.x1 - s.x0 + 1) * static_cast<long>(s.y1 - s.y0 + 1) > kMaxCells) {
    s.largeIndex = static_cast<int>(large_.size());
    large_.push_back(proxyId);
    return;
  }
  for (int y = s.y0; y <= s.y1; ++y) {
    for (int x = s.x0; x <= s.x1; ++x) {
      int e = freeEntry_;
      if (e >= 0) {
        freeEntry_ = entries_[static_cast<std::size_t>(e)].next;
      } else {
        e = static_cast<int>(entries_.size());
        entries_.push_back({});
      }
      int& head = heads_[Bucket(x, y)];
      entries_[static_cast<std::size_t>(e)] = {proxyId, head, x, y, s.x0, s.y0, box, data};
      head = e;
    }
  }
}

void MovingGrid::Unfile(int proxyId) {
  Span& s = spans_[static_cast<std::size_t>(proxyId)];
  if (s.largeIndex >= 0) {
    // The last large shape fills the gap and its index is corrected. If the shape is itself the
    // last, this only rewrites its own span, which is reset below.
    const int last = large_.back();
    large_[static_cast<std::size_t>(s.largeIndex)] = last;
    spans_[static_cast<std::size_t>(last)].largeIndex = s.largeIndex;
    large_.pop_back();
  } else {
    for (int y = s.y0; y <= s.y1; ++y) {
      for (int x = s.x0; x <= s.x1; ++x) {
        // Two cells of a shape may share a list: unlink one of its entries each time.
        int* link = &heads_[Bucket(x, y)];
        while (*link >= 0 && (entries_[static_cast<std::size_t>(*link)].proxyId != proxyId ||
                              entries_[static_cast<std::size_t>(*link)].x != x || entries_[static_cast<std::size_t>(*link)].y != y)) {
          // link points at the index that leads to an entry, so unlinking a list's head and
          // unlinking from its middle are the same assignment.
          link = &entries_[static_cast<std::size_t>(*link)].next;
        }
        if (*link < 0) continue;
        const int e = *link;
        *link = entries_[static_cast<std::size_t>(e)].next;
        entries_[static_cast<std::size_t>(e)].next = freeEntry_;
        freeEntry_ = e;
      }
    }
  }
  // The empty span makes a repeated Unfile do nothing and keeps Add from refiling this id.
  s = Span{};
}

void QueryTrees::Insert(ColliderShape& shape, int layer, bool fixed, bool trigger, const b2AABB& aabb) {
  assert(layer >= 0 && layer < kLayers);
  Layer& l = layers_[layer];
  shape.proxyId = (fixed ? l.fixed : l.moving).CreateProxy(aabb, &shape);
  if (fixed) {
    l.gridStale = true;
  } else {
    shape.filedBox = l.moving.GetFatAABB(shape.proxyId);
    l.movingGrid.Add(shape.proxyId, shape.filedBox, &shape);
  }
  ++(fixed ? l.fixedCount : l.movingCount);
  if (trigger) {
    shape.triggerProxyId = triggers_.CreateProxy(aabb, &shape);
    shape.triggerFiledBox = triggers_.GetFatAABB(shape.triggerProxyId);
    triggerGrid_.Add(shape.triggerProxyId, shape.triggerFiledBox, &shape);
    ++triggerCount_;
  }
  UpdateOccupied(layer);
}

void QueryTrees::Remove(ColliderShape& shape, int layer, bool fixed) {
  Layer& l = layers_[layer];
  if (shape.proxyId >= 0) {
    if (fixed) {
      l.gridStale = true;
    } else {
      l.movingGrid.Remove(shape.proxyId);
      Unfall(l.behind, shape, false);
    }
    (fixed ? l.fixed : l.moving).DestroyProxy(shape.proxyId);
    --(fixed ? l.fixedCount : l.movingCount);
    shape.proxyId = -1;
  }
  if (shape.triggerProxyId >= 0) {
    triggerGrid_.Remove(shape.triggerProxyId);
    Unfall(triggersBehind_, shape, true);
    triggers_.DestroyProxy(shape.triggerProxyId);
    --triggerCount_;
    shape.triggerProxyId = -1;
  }
  UpdateOccupied(layer);
}

void QueryTrees::MoveFixed(ColliderShape& shape, int layer, const b2AABB& aabb, b2Vec2 displacement) {
  Layer& l = layers_[layer];
  l.gridStale = true;
  if (shape.proxyId >= 0) l.fixed.MoveProxy(shape.proxyId, aabb, displacement);
}

void QueryTrees::RefileTrigger(ColliderShape& shape, const b2AABB& fat) {
  triggerGrid_.Update(shape.triggerProxyId, fat);
  shape.triggerFiledBox = fat;
  Fall(triggersBehind_, shape, true);
}

void QueryTrees::Refile(Layer& l, ColliderShape& shape, const b2AABB& fat) {
  l.movingGrid.Update(shape.proxyId, fat);
  shape.filedBox = fat;
  Fall(l.behind, shape, false);
}

void QueryTrees::Fall(std::vector<ColliderShape*>& behind, ColliderShape& shape, bool triggers) {
  int& index = triggers ? shape.triggerBehindIndex : shape.behindIndex;
  if (index >= 0) return;
  index = static_cast<int>(behind.size());
  behind.push_back(&shape);
}

void QueryTrees::Unfall(std::vector<ColliderShape*>& behind, ColliderShape& shape, bool triggers) {
  int& index = triggers ? shape.triggerBehindIndex : shape.behindIndex;
  if (index < 0) return;
  ColliderShape* last = behind.back();
  behind[static_cast<std::size_t>(index)] = last;
  (triggers ? last->triggerBehindIndex : last->behindIndex) = index;
  behind.pop_back();
  index = -1;
}

void QueryTrees::CatchUp(b2DynamicTree& tree, const MovingGrid& grid, std::vector<ColliderShape*>& behind,
                         bool triggers) {
  for (ColliderShape* shape : behind) {
    int& index = triggers ? shape->triggerBehindIndex : shape->behindIndex;
    const int proxyId = triggers ? shape->triggerProxyId : shape->proxyId;
    // The tree's box ends up holding the grid's, which holds the shape until the grid files it
    // again (and puts it back on the list).
    tree.MoveProxy(proxyId, grid.FiledBox(proxyId), b2Vec2_zero);
    index = -1;
  }
  behind.clear();
}

void QueryTrees::OptimizeStatic() {
  for (Layer& l : layers_) {
    // The rebuild keeps the leaves and their proxy ids, so the shapes' ids stay valid and the grid
    // need not be marked stale.
    if (l.fixedCount > 2 && l.fixedCount <= kMaxRebuild) l.fixed.RebuildBottomUp();
  }
}

// Must run after the counts change. The bit is cleared only when both trees of the layer are
// empty.
void QueryTrees::UpdateOccupied(int layer) {
  const Layer& l = layers_[layer];
  if (l.fixedCount + l.movingCount > 0) occupied_ |= LayerBit(layer);
  else occupied_ &= ~LayerBit(layer);
}

}  // namespace engine
