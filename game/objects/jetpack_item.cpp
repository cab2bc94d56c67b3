/*
 * Refills the jetpack when a player's collider enters, then switches the can off. The class takes
 * no part in the respawn callbacks, so nothing here switches it on again.
 */
#include "game/objects/jetpack_item.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "game/flow/game_manager.h"
#include "game/objects/pickup.h"
#include "game/player/player.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(JetpackItem);

void JetpackItem::Fields(engine::FieldVisitor& v) {
  v("Effect", Effect);
  v("sound", sound);
  v("soundVolume", soundVolume);
}

void JetpackItem::OnTriggerEnter(engine::Collider& other) {
  if (EnteringPlayer(other) == nullptr) return;
  SoundManager::PlaySfx(sound, soundVolume);
  // The tank of the level's player as the game manager knows it.
  if (GameManager::Instance != nullptr && GameManager::Instance->Player != nullptr) {
    // The tank is set, not added to: 30 left becomes 100, never 130.
    GameManager::Instance->Player->jetpackEnegry = kFullTank;
  }
  MakePickupEffect(*this, Effect, transform().Rotation());
  gameObject().SetActive(false);
}

}  // namespace game
