/*
 * Gives bullets and points through the game manager when a player's collider enters, then switches
 * the object off. The respawn callback reverses only that switch; bullets and points already given
 * are not taken back.
 */
#include "game/objects/give_bullet.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "game/flow/game_manager.h"
#include "game/objects/pickup.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(GiveBullet);

void GiveBullet::Fields(engine::FieldVisitor& v) {
  v("bulletToAdd", bulletToAdd);
  v("pointToAdd", pointToAdd);
  v("Effect", Effect);
  v("isRespawnCheckPoint", isRespawnCheckPoint);
  v("sound", sound);
  v("soundVolume", soundVolume);
}

void GiveBullet::OnTriggerEnter(engine::Collider& other) {
  if (EnteringPlayer(other) == nullptr) return;
  SoundManager::PlaySfx(sound, soundVolume);
  // With no game manager the pickup is still used up: sound and effect play, but no bullets
  // arrive.
  if (GameManager* gm = GameManager::Instance) {
    gm->AddBullet(bulletToAdd, &gameObject());
    gm->AddPoint(pointToAdd, &gameObject());
  }
  MakePickupEffect(*this, Effect, transform().Rotation());
  gameObject().SetActive(false);
}

void GiveBullet::OnPlayerRespawnInThisCheckPoint(CheckPoint* /*checkpoint*/, Player& /*player*/) {
  if (isRespawnCheckPoint) gameObject().SetActive(true);
}

}  // namespace game
