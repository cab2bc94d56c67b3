/*
 * Ignores the amount, force and source of a hit: whichever arrives plays the effect and sound and
 * switches the fish off.
 */
#include "game/enemies/fish_ai.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "game/enemies/enemy_support.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(FishAI);

void FishAI::Fields(engine::FieldVisitor& v) {
  v("DestroyEffect", DestroyEffect);
  v("deadSound", deadSound);
  v("deadSoundVolume", deadSoundVolume);
}

void FishAI::OnStart() { oldPosition_ = transform().Position(); }

void FishAI::TakeDamage(float, engine::Vec2, engine::GameObject*) {
  MakeEffect(scene(), DestroyEffect, transform().Position(), transform().Rotation());
  SoundManager::PlaySfx(deadSound, deadSoundVolume);
  // Deactivated rather than destroyed, because the respawn handler needs this object and its
  // stored oldPosition_ to bring it back.
  gameObject().SetActive(false);
}

void FishAI::OnPlayerRespawnInThisCheckPoint(CheckPoint*, Player&) {
  transform().SetPosition(oldPosition_);
  gameObject().SetActive(true);
}

}  // namespace game
