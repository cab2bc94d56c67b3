/*
 * Finds the animator among the object and its children once, at start, and reuses it for each
 * push. A spring without one still plays its sound when pushed.
 */
#include "game/objects/spring.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/animator.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(Spring);

void Spring::Fields(engine::FieldVisitor& v) {
  v("pushHeight", pushHeight);
  v("soundEffect", soundEffect);
  v("soundEffectVolume", soundEffectVolume);
}

void Spring::OnStart() { anim = gameObject().GetComponentInChildren<engine::Animator>(true); }

void Spring::Push() {
  if (anim != nullptr) anim->SetTrigger("jump");
  SoundManager::PlaySfx(soundEffect, soundEffectVolume);
}

}  // namespace game
