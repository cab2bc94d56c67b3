#include "engine/physics/query_trees.h"

#include <cassert>

namespace engine {

void QueryTrees::Insert(ColliderShape& shape, int layer, bool fixed, bool trigger, const b2AABB& aabb) {
  assert(layer >= 0 && layer < kLayers);
  Layer& l = layers_[layer];
  shape.proxyId = (fixed ? l.fixed : l.moving).CreateProxy(aabb, &shape);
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
