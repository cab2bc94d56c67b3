#pragma once
// The box around the player that the camera centres on. The player's collision box pushes it
// around, but moves freely inside it, so small motions (a step, a short hop) do not move the camera.

#include "engine/core/math.h"
#include "engine/physics/bounds.h"

namespace game {

struct FocusArea {
  engine::Vec2 centre;
  // How far the area moved in its last update.
  engine::Vec2 velocity;
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;

  FocusArea() = default;
  // Centred horizontally on bounds and standing on its bottom edge, size wide and high.
  FocusArea(const engine::Bounds& bounds, engine::Vec2 size);

  // Pushes the area just far enough on each axis that bounds no longer sticks out of it.
  void Update(const engine::Bounds& bounds);
};

}  // namespace game
