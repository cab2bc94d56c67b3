/*
 * Turns a trigger contact into a teleport: once the level's player is in play and the touching
 * object carries a Player, the pad looks up its Teleport through the owner reference and hands
 * over its own position.
 */
#include "game/objects/teleport_point.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "game/flow/game_manager.h"
#include "game/objects/teleport.h"
#include "game/player/player.h"

namespace game {

REGISTER_COMPONENT(TeleportPoint);

void TeleportPoint::Fields(engine::FieldVisitor& v) { v("Teleport", Teleport, "Teleport"); }

void TeleportPoint::OnTriggerEnter(engine::Collider& other) {
  // Arriving on a pad happens while the player is still fading in, out of play: no bounce back.
  const Player* player = GameManager::Instance != nullptr ? GameManager::Instance->Player : nullptr;
  if (player == nullptr || !player->isPlaying) return;
  if (other.gameObject().GetComponent<Player>() == nullptr) return;
  engine::GameObject* owner = Teleport.Get();
  // The member named Teleport hides the class of the same name here, so the type needs the game::
  // qualifier.
  game::Teleport* teleport = owner != nullptr ? owner->GetComponent<game::Teleport>() : nullptr;
  if (teleport == nullptr) {
    engine::LogError("TeleportPoint '" + gameObject().Path() + "' belongs to no Teleport");
    return;
  }
  teleport->TeleportPlayer(transform().Position());
}

}  // namespace game
