/*
 * Adds points through the game manager when a player's collider enters, leaves an effect, plays a
 * sound and switches the object off until a checkpoint respawn.
 */
#include "game/objects/item_add_point.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "game/flow/game_manager.h"
#include "game/objects/pickup.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(ItemAddPoint);

void ItemAddPoint::Fields(engine::FieldVisitor& v) {
  v("pointToAdd", pointToAdd);
  v("PointEffect", PointEffect);
  v("soundEffect", soundEffect);
  v("soundEffectVolume", soundEffectVolume);
}

void ItemAddPoint::OnTriggerEnter(engine::Collider& other) {
  if (EnteringPlayer(other) == nullptr) return;
  if (GameManager* gm = GameManager::Instance) gm->AddPoint(pointToAdd, &gameObject());
  MakePickupEffect(*this, PointEffect, 0.0f);
  SoundManager::PlaySfx(soundEffect, soundEffectVolume);
  gameObject().SetActive(false);
}

void ItemAddPoint::OnPlayerRespawnInThisCheckPoint(CheckPoint* /*checkpoint*/, Player& /*player*/) {
  // No flag is consulted here, unlike the coin's, so a gem that must stay gone needs a new field.
  gameObject().SetActive(true);
}

}  // namespace game
