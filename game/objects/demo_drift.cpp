/*
 * Adds to the sprite's horizontal texture offset each frame; fmod wraps it within one texture
 * width, so 0.99 + 0.02 becomes 0.01.
 */
#include "game/objects/demo_drift.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/sprite_renderer.h"

namespace game {

REGISTER_COMPONENT(DemoDrift);

void DemoDrift::OnFrame(float dt) {
  auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>();
  if (sprite == nullptr) return;
  sprite->uvOffset.x = std::fmod(sprite->uvOffset.x + speed * dt, 1.0f);
}

}  // namespace game
