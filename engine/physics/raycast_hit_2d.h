#pragma once
// The result of a ray cast: which collider was hit, where, and how far along the ray.

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class Collider;

struct RaycastHit2D {
  // The collider hit; a record without one counts as no hit. Valid while the collider exists: a
  // hit kept past its frame checks object first.
  Collider* collider = nullptr;
  // The collider's object; reads null once it is destroyed.
  ObjectRef object;
  // World point of the hit; the ray origin for a ray that starts inside a collider.
  Vec2 point;
  // Surface normal at the hit; the reversed ray direction for a ray that starts inside.
  Vec2 normal;
  // Distance from the origin, in world units (0 when the ray starts inside the collider).
  float distance = 0.0f;
  // distance / the ray's length.
  float fraction = 0.0f;

  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
