#include "game/combat/grenade.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/combat/circle_hits.h"
#include "game/combat/i_can_take_damage.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(Grenade);

void Grenade::Fields(engine::FieldVisitor& v) {
  v("soundDestroy", soundDestroy);
  v("DestroyFX", DestroyFX);
  v("collisionLayer", collisionLayer);
  v("makeDamage", makeDamage);
  v("radius", radius);
  v("lifeTime", lifeTime);
}

std::string Grenade::Validate() {
  // 0 would remove the grenade the moment it is thrown.
  return lifeTime > 0.0f ? std::string() : "lifeTime: seconds above 0";
}

void Grenade::OnCreate() { rig = gameObject().GetComponent<engine::Rigidbody2D>(); }

void Grenade::OnStart() { scene().Destroy(gameObject(), lifeTime); }

void Grenade::OnTriggerEnter(engine::Collider& other) {
  // It acts once: a second contact before its removal at the end of the frame does nothing.
  if (gameObject().IsDestroying() || other.isTrigger) return;
  // Rising or at rest.
  if (rig == nullptr || rig->velocity.y >= 0.0f) return;
  Explode();
}

void Grenade::Explode() {
  const CircleHits hits(scene(), transform().Position().XY(), radius, collisionLayer);
  for (int i = 0; i < hits.Count(); ++i) {
    if (ICanTakeDamage* receiver = hits.Receiver(i)) receiver->TakeDamage(makeDamage, {0.0f, 0.0f}, &gameObject());
  }
  if (!DestroyFX.Empty()) scene().Instantiate(DestroyFX, transform().Position());
  SoundManager::PlaySfx(soundDestroy);
  scene().Destroy(gameObject());
}

}  // namespace game
