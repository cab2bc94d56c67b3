/*
 * Passes a child object's off-screen notices and named messages up to its parent; without a
 * parent, notices are dropped and messages report false.
 */
#include "game/objects/sprite_relay.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace game {

REGISTER_COMPONENT(SpriteRelay);

void SpriteRelay::OnLeftScreen() {
  engine::GameObject* parent = gameObject().transform().Parent();
  if (parent == nullptr) return;
  for (const auto& component : parent->Components()) {
    // Checked just before each call, so a component switched off by an earlier one is skipped.
    if (component->IsActiveAndEnabled()) component->OnLeftScreen();
  }
}

bool SpriteRelay::HandleMessage(std::string_view name) {
  engine::GameObject* parent = gameObject().transform().Parent();
  return parent != nullptr && parent->SendMessage(name);
}

}  // namespace game
