/*
 * Decides what a zone does to whatever enters it, in a fixed order: killAnything overrides the
 * rest, then the player is handled, then damageable objects.
 */
#include "game/flow/kill_player_on_touch.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "game/combat/i_can_take_damage.h"
#include "game/flow/level_manager.h"
#include "game/player/player.h"

namespace game {

REGISTER_COMPONENT(KillPlayerOnTouch);

void KillPlayerOnTouch::Fields(engine::FieldVisitor& v) {
  v("killEnemies", killEnemies);
  v("killAnything", killAnything);
}

void KillPlayerOnTouch::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& entering = other.gameObject();
  if (killAnything) {
    entering.SetActive(false);
    return;
  }
  if (const game::Player* player = entering.GetComponent<game::Player>()) {
    // Entering while isPlaying is false costs no life.
    if (player->isPlaying && LevelManager::Instance != nullptr) LevelManager::Instance->KillPlayer();
    // Leaving here keeps killEnemies from deactivating a player that can itself take damage.
    return;
  }
  if (killEnemies && entering.GetComponent<ICanTakeDamage>() != nullptr) entering.SetActive(false);
}

}  // namespace game
