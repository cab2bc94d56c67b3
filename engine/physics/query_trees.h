#pragma once
// The structures ray casts and overlap tests walk (inside the physics layer only). Shapes sit in
// one tree per layer, apart from Box2D's own broad phase: a query against a layer mask walks only
// the trees of its layers, and the static level geometry of each layer has a tree of its own
// (never changed while playing), so a ray against the ground never walks characters or triggers.
// Trigger shapes are also kept together in one tree, which is what a character searches for the
// trigger areas it touches.

#include <array>

#include <box2d/b2_dynamic_tree.h>

#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace engine {

class QueryTrees final {
 public:
  static constexpr int kLayers = 32;

  // Adds the shape to the tree of layer (the static one for level geometry).
  void Insert(ColliderShape& shape, int layer, bool fixed, bool trigger, const b2AABB& aabb);
  void Remove(ColliderShape& shape, int layer, bool fixed);
  // Moves the shape's proxies after its body moved by displacement.
  void Move(ColliderShape& shape, int layer, bool fixed, const b2AABB& aabb, b2Vec2 displacement);

  // Rebuilds the static trees for the best ray-cast quality (they never change in play); trees
  // larger than kMaxRebuild keep their incremental shape, as the rebuild costs O(n^3).
  void OptimizeStatic();
  static constexpr int kMaxRebuild = 400;

  const b2DynamicTree& Tree(int layer, bool fixed) const {
    return fixed ? layers_[layer].fixed : layers_[layer].moving;
  }
  int Count(int layer, bool fixed) const { return fixed ? layers_[layer].fixedCount : layers_[layer].movingCount; }
  const b2DynamicTree& Triggers() const { return triggers_; }
  int TriggerCount() const { return triggerCount_; }
  // Layers holding at least one shape.
  LayerMask Occupied() const { return occupied_; }

  static ColliderShape& ShapeOf(const b2DynamicTree& tree, int proxyId) {
    return *static_cast<ColliderShape*>(tree.GetUserData(proxyId));
  }

 private:
  struct Layer {
    b2DynamicTree fixed;
    b2DynamicTree moving;
    int fixedCount = 0;
    int movingCount = 0;
  };
  void UpdateOccupied(int layer);

  std::array<Layer, kLayers> layers_;
  b2DynamicTree triggers_;
  int triggerCount_ = 0;
  LayerMask occupied_ = 0;
};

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
