#include "game/combat/circle_hits.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/combat/i_can_take_damage.h"

namespace game {

CircleHits::CircleHits(engine::Scene& scene, engine::Vec2 center, float radius, engine::LayerMask mask) {
  count_ = scene.Module<engine::PhysicsWorld>().OverlapCircleAll(center, radius, mask, colliders_);
  for (int i = 0; i < count_; ++i) {
    ICanTakeDamage* receiver = FindReceiver(colliders_[i]->gameObject());
    const auto seenEnd = receivers_.begin() + i;
    const bool repeat = receiver != nullptr && std::find(receivers_.begin(), seenEnd, receiver) != seenEnd;
    receivers_[i] = repeat ? nullptr : receiver;
  }
}

ICanTakeDamage* CircleHits::Receiver(int i) const {
  // A receiver damaged earlier in the same query (or in a chain it set off) may be gone by now.
  if (colliders_[i]->gameObject().IsDestroying()) return nullptr;
  return receivers_[i];
}

}  // namespace game
