/*
 * Looks up the Player behind a touching collider, and creates a pickup's effect in the pickup's
 * own scene; an empty effect reference creates nothing.
 */
#include "game/objects/pickup.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "game/player/player.h"

namespace game {

Player* EnteringPlayer(const engine::Collider& other) { return other.gameObject().GetComponent<Player>(); }

void MakePickupEffect(const engine::Component& pickup, const engine::TemplateRef& effect, float rotation) {
  if (effect.Empty()) return;
  pickup.scene().Instantiate(effect, pickup.transform().Position(), rotation);
}

}  // namespace game
