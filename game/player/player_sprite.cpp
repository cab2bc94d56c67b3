/*
 * Relays reports from the sprite object upward: leaving the screen goes to an active Player found
 * through the parent lookup, named messages to the direct parent.
 */
#include "game/player/player_sprite.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "game/player/player.h"

namespace game {

REGISTER_COMPONENT(PlayerSprite);

void PlayerSprite::OnLeftScreen() {
  Player* player = gameObject().GetComponentInParent<Player>();
  if (player != nullptr && player->IsActiveAndEnabled()) player->OnLeftScreen();
}

// Without a parent the message counts as unhandled.
bool PlayerSprite::HandleMessage(std::string_view name) {
  engine::GameObject* parent = gameObject().transform().Parent();
  return parent != nullptr && parent->SendMessage(name);
}

}  // namespace game
