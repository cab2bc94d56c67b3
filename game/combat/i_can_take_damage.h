#pragma once
// Everything that can be hurt: found as the first behaviour implementing this on the object of the
// collider that was hit.
//
// The contract: damage is in the receiver's health units; force is a push in units per second that
// the receiver may apply to itself ((0, 0) is none); instigator is who is responsible (the shooter,
// not its shot; a blast's own object; a block struck from below), or nullptr.

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace game {

class ICanTakeDamage {
 public:
  virtual ~ICanTakeDamage() = default;
  // damage points, a push (units per second), and who dealt it (may be nullptr).
  virtual void TakeDamage(float damage, engine::Vec2 force, engine::GameObject* instigator) = 0;
};

// The receiver of a hit on object: its first behaviour that can take damage. Only the object
// itself counts, never its parent or children; nullptr means the hit is harmless to it.
inline ICanTakeDamage* FindReceiver(const engine::GameObject& object) { return object.GetComponent<ICanTakeDamage>(); }

}  // namespace game
