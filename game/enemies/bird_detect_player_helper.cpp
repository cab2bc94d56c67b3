/*
 * Turns the player's entry into a trigger area into the isChasing flag of one referenced enemy.
 * The reference is resolved at each entry, because the enemy may be gone by then.
 */
#include "game/enemies/bird_detect_player_helper.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy_grounded.h"
#include "game/player/player.h"

namespace game {

REGISTER_COMPONENT(BirdDetectPlayerHelper);

void BirdDetectPlayerHelper::Fields(engine::FieldVisitor& v) { v("bird", bird, EnemyGrounded::kTypeName); }

std::string BirdDetectPlayerHelper::ValidateReferences() { return bird ? "" : "bird is required"; }

void BirdDetectPlayerHelper::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().GetComponent<Player>() == nullptr) return;
  engine::GameObject* target = bird.Get();
  EnemyGrounded* enemy = target != nullptr ? target->GetComponent<EnemyGrounded>() : nullptr;
  if (enemy == nullptr) {
    engine::LogWarning(gameObject().Path() + " (BirdDetectPlayerHelper): its enemy is gone; nothing to wake");
    return;
  }
  // Nothing is used up here, so an entry that finds chasing not allowed can still succeed later,
  // and setting the flag twice changes nothing.
  if (!enemy->isDead && enemy->isAllowChasingPlayer) enemy->isChasing = true;
}

}  // namespace game
