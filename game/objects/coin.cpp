/*
 * Pays out when a collider whose object has a Player enters: sound, coins, points and effect, in
 * that order. The object is then switched off, not destroyed, which leaves the respawn callback an
 * object to switch on again.
 */
#include "game/objects/coin.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "game/flow/game_manager.h"
#include "game/objects/pickup.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(Coin);

void Coin::Fields(engine::FieldVisitor& v) {
  v("coinToAdd", coinToAdd);
  v("pointToAdd", pointToAdd);
  v("Effect", Effect);
  v("isRespawnCheckPoint", isRespawnCheckPoint);
  v("sound", sound);
  v("soundVolume", soundVolume);
}

void Coin::OnTriggerEnter(engine::Collider& other) {
  if (EnteringPlayer(other) == nullptr) return;
  SoundManager::PlaySfx(sound, soundVolume);
  // With no game manager the coin is still used up, but nothing is scored.
  if (GameManager* gm = GameManager::Instance) {
    gm->AddCoin(coinToAdd, &gameObject());
    gm->AddPoint(pointToAdd, &gameObject());
  }
  MakePickupEffect(*this, Effect, transform().Rotation());
  gameObject().SetActive(false);
}

void Coin::OnPlayerRespawnInThisCheckPoint(CheckPoint* /*checkpoint*/, Player& /*player*/) {
  if (isRespawnCheckPoint) gameObject().SetActive(true);
}

}  // namespace game
