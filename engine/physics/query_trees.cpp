#include "engine/physics/query_trees.h"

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
      return true;
    }
  } all{&tree, &items_};
  b2AABB everywhere;
  everywhere.lowerBound = {-b2_maxFloat, -b2_maxFloat};
  everywhere.upperBound = {b2_maxFloat, b2_maxFloat};
  tree.Query(&all, everywhere);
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
  for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  std::vector<Item> filed(static_cast<std::size_t>(cellStart_.back()));
  std::vector<int> next(cellStart_.begin(), cellStart_.end() - 1);
  for (const Item& item : items_) {
    for (int y = item.y0; y <= CellY(item.box.upperBound.y); ++y) {
      for (int x = item.x0; x <= CellX(item.box.upperBound.x); ++x) filed[static_cast<std::size_t>(next[static_cast<std::size_t>(y * width_ + x)]++)] = item;
    }
  }
  items_.swap(filed);
}

void QueryTrees::Insert(ColliderShape& shape, int layer, bool fixed, bool trigger, const b2AABB& aabb) {
  assert(layer >= 0 && layer < kLayers);
  Layer& l = layers_[layer];
  shape.proxyId = (fixed ? l.fixed : l.moving).CreateProxy(aabb, &shape);
  if (fixed) l.gridStale = true;
  ++(fixed ? l.fixedCount : l.movingCount);
  if (trigger) {
    shape.triggerProxyId = triggers_.CreateProxy(aabb, &shape);
    ++triggerCount_;
  }
  UpdateOccupied(layer);
}

void QueryTrees::Remove(ColliderShape& shape, int layer, bool fixed) {
  Layer& l = layers_[layer];
  if (shape.proxyId >= 0) {
    if (fixed) l.gridStale = true;
    (fixed ? l.fixed : l.moving).DestroyProxy(shape.proxyId);
    --(fixed ? l.fixedCount : l.movingCount);
    shape.proxyId = -1;
  }
  if (shape.triggerProxyId >= 0) {
    triggers_.DestroyProxy(shape.triggerProxyId);
    --triggerCount_;
    shape.triggerProxyId = -1;
  }
  UpdateOccupied(layer);
}

void QueryTrees::Move(ColliderShape& shape, int layer, bool fixed, const b2AABB& aabb, b2Vec2 displacement) {
  Layer& l = layers_[layer];
  if (fixed) l.gridStale = true;
  if (shape.proxyId >= 0) (fixed ? l.fixed : l.moving).MoveProxy(shape.proxyId, aabb, displacement);
  if (shape.triggerProxyId >= 0) triggers_.MoveProxy(shape.triggerProxyId, aabb, displacement);
}

void QueryTrees::OptimizeStatic() {
  for (Layer& l : layers_) {
    if (l.fixedCount > 2 && l.fixedCount <= kMaxRebuild) l.fixed.RebuildBottomUp();
  }
}

void QueryTrees::UpdateOccupied(int layer) {
  const Layer& l = layers_[layer];
  if (l.fixedCount + l.movingCount > 0) occupied_ |= LayerBit(layer);
  else occupied_ &= ~LayerBit(layer);
}

}  // namespace engine
