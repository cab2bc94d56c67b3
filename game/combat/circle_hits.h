#pragma once
// One area query of an attack (a blast, a melee strike, a block's check for enemies on top): the
// colliders a circle touches, in the order the physics world returns them, with each receiver
// named once however many of its colliders the circle touches.
//
// The list belongs to this value, so a blast set off by another blast (a chain of crates) runs a
// query of its own without disturbing the one it came from.

#include <array>

#include "engine/core/math.h"

namespace engine {
class Collider;
class Scene;
}  // namespace engine

namespace game {

class ICanTakeDamage;

class CircleHits final {
 public:
  // More colliders than this in one circle are not seen.
  static constexpr int kMaxHits = 32;

  // Runs the query now (a circle of radius world units at center, against mask).
  CircleHits(engine::Scene& scene, engine::Vec2 center, float radius, engine::LayerMask mask);

  int Count() const { return count_; }
  engine::Collider& Collider(int i) const { return *colliders_[i]; }
  // The receiver to damage for hit i: nullptr when its object has none, is being destroyed by now,
  // or an earlier hit of this query already named the same receiver.
  ICanTakeDamage* Receiver(int i) const;

 private:
  std::array<engine::Collider*, kMaxHits> colliders_{};
  std::array<ICanTakeDamage*, kMaxHits> receivers_{};  // nullptr for repeats
  int count_ = 0;
};

}  // namespace game
