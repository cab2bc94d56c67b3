/*
 * Takes damage off health and, once none is left, runs the break a single time. Blast passes
 * damage to other receivers, whose own TakeDamage may reach back into this object before the call
 * returns, so explosioned guards the whole sequence.
 */
#include "game/combat/destroyable.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "game/combat/circle_hits.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(Destroyable);

void Destroyable::Fields(engine::FieldVisitor& v) {
  v("health", health);
  v("soundHit", soundHit);
  v("soundDestroy", soundDestroy);
  v("DestroyFX", DestroyFX);
  v("makeDamageToOther", makeDamageToOther);
  v("collisionLayer", collisionLayer);
  v("makeDamage", makeDamage);
  v("radius", radius);
  v("multiDamage", multiDamage);
  v("explosioned", explosioned, engine::FieldUse::State);
}

void Destroyable::TakeDamage(float damage, engine::Vec2 /*force*/, engine::GameObject* /*instigator*/) {
  if (explosioned) return;
  health -= damage;
  // Exactly 0 breaks it: health 100 survives a hit of 99 but not one of 100.
  if (health > 0.0f) {
    SoundManager::PlaySfx(soundHit);
    return;
  }
  // Set before Blast: a neighbour broken by it may blast this object in turn, and that nested call
  // must return at the check above.
  explosioned = true;
  SoundManager::PlaySfx(soundDestroy);
  if (makeDamageToOther) Blast();
  if (!DestroyFX.Empty()) scene().Instantiate(DestroyFX, transform().Position());
  scene().Destroy(gameObject());
}

void Destroyable::Blast() {
  const CircleHits hits(scene(), transform().Position().XY(), radius, collisionLayer);
  for (int i = 0; i < hits.Count(); ++i) {
    // Its own colliders are in the circle; skipping them keeps multiDamage's one receiver for others.
    if (&hits.Collider(i).gameObject() == &gameObject()) continue;
    ICanTakeDamage* receiver = hits.Receiver(i);
    if (receiver == nullptr) continue;
    receiver->TakeDamage(makeDamage, {0.0f, 0.0f}, &gameObject());
    // Hits without a receiver were skipped above, so they do not use up the single one allowed.
    if (!multiDamage) return;
  }
}

}  // namespace game
