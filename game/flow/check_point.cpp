/*
 * Hands the game manager a respawn place and facing when the player enters, plays a sound and then
 * switches its own trigger box off. GameManager reads both values later, when it respawns the
 * player.
 */
#include "game/flow/check_point.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/box_collider_2d.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(CheckPoint);

void CheckPoint::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().GetComponent<game::Player>() == nullptr) return;
  GameManager* gm = GameManager::Instance;
  if (gm == nullptr) return;
  gm->currentCheckpoint = gameObject().Ref();
  // A mirrored player, with an x scale of -1, gives -1; the earlier direction stays if the manager
  // holds no player.
  if (gm->Player != nullptr) gm->checkpointDir = gm->Player->transform().LocalScale().x > 0.0f ? 1 : -1;
  if (SoundManager::Instance != nullptr) SoundManager::PlaySfx(SoundManager::Instance->soundCheckpoint);
  // Fires once per level load.
  if (auto* box = gameObject().GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
}

}  // namespace game
