#pragma once
// Small helpers the creatures share.

#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace game {

// Switches every box and circle collider on the object itself (not its children).
void SetCollidersEnabled(engine::GameObject& object, bool enabled);

// The unsigned angle in degrees (0..180) between a direction and the left, (-1, 0); a zero
// direction counts as left.
float UnsignedAngleFromLeft(engine::Vec2 direction);

}  // namespace game
