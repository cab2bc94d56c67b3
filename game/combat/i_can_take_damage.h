#pragma once
// Everything that can be hurt: found as the first behaviour implementing this on the object of the
// collider that was hit.

#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace game {

class ICanTakeDamage {
 public:
  virtual ~ICanTakeDamage() = default;
  // damage points, a push (units per second), and who dealt it (may be nullptr).
  virtual void TakeDamage(float damage, engine::Vec2 force, engine::GameObject* instigator) = 0;
};

}  // namespace game
