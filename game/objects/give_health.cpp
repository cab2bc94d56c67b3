/*
 * Heals the Player found on the entering collider's object, then shows the amount, the effect and
 * the sound before switching itself off. A respawn at a checkpoint can switch it on again.
 */
#include "game/objects/give_health.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "game/flow/game_manager.h"
#include "game/objects/pickup.h"
#include "game/player/player.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(GiveHealth);

void GiveHealth::Fields(engine::FieldVisitor& v) {
  v("healthToGive", healthToGive);
  v("Effect", Effect);
  v("isRespawnCheckPoint", isRespawnCheckPoint);
  v("soundEffect", soundEffect);
  v("soundEffectVolume", soundEffectVolume);
}

void GiveHealth::OnTriggerEnter(engine::Collider& other) {
  Player* player = EnteringPlayer(other);
  if (player == nullptr) return;
  player->GiveHealth(healthToGive, &gameObject());
  if (GameManager* gm = GameManager::Instance) {
    // The label shows healthToGive as set, not the health really gained: a heart of 20 reads "+20"
    // even for a player 5 short of the maximum.
    gm->ShowFloatingText("+" + std::to_string(healthToGive), transform().Position().XY(), kRed);
  }
  MakePickupEffect(*this, Effect, 0.0f);
  SoundManager::PlaySfx(soundEffect, soundEffectVolume);
  gameObject().SetActive(false);
}

void GiveHealth::OnPlayerRespawnInThisCheckPoint(CheckPoint* /*checkpoint*/, Player& /*player*/) {
  if (isRespawnCheckPoint) gameObject().SetActive(true);
}

}  // namespace game
