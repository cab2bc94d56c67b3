/*
 * Flies a shot frame by frame until its time runs out, it hits something or an attack brings it
 * down. OnFrame counts timeToLive down and hands the move to MoveSwept, which may call the
 * collision hooks here before it returns. The hooks, the timer and TakeDamage all finish in
 * DestroyProjectile, and the IsDestroying checks then turn later calls away.
 */
#include "game/combat/simple_projectile.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(SimpleProjectile);

void SimpleProjectile::Fields(engine::FieldVisitor& v) {
  // This override replaces the base version, so Speed, LayerCollision and the flight state are
  // visited only through this call.
  Projectile::Fields(v);
  v("Damage", Damage);
  v("DestroyEffect", DestroyEffect);
  v("pointToGivePlayer", pointToGivePlayer);
  v("timeToLive", timeToLive);
  v("soundHitEnemy", soundHitEnemy);
  v("soundHitEnemyVolume", soundHitEnemyVolume);
  v("soundHitNothing", soundHitNothing);
  v("soundHitNothingVolume", soundHitNothingVolume);
}

void SimpleProjectile::OnFrame(float dt) {
  if (gameObject().IsDestroying()) return;
  timeToLive -= dt;
  // Tested before the move: with 0.05 seconds left and a dt of 0.1 the shot ends where it is,
  // without a last step.
  if (timeToLive <= 0.0f) {
    DestroyProjectile();
    return;
  }
  // The y of the initial velocity is not used.
  const engine::Vec2 velocity{(Direction.x + InitialVelocity.x) * Speed, Direction.y * Speed};
  // The initial x is added before Speed multiplies: Direction.x 1, InitialVelocity.x 0.5 and Speed
  // 10 give 15 units per second.
  MoveSwept({velocity.x * dt, velocity.y * dt, 0.0f});
}

void SimpleProjectile::OnCollideTakeDamage(engine::Collider& /*other*/, ICanTakeDamage& receiver) {
  receiver.TakeDamage(static_cast<float>(Damage), {0.0f, 0.0f}, Owner.Get());
  SoundManager::PlaySfx(soundHitEnemy, soundHitEnemyVolume);
  DestroyProjectile();
}

void SimpleProjectile::OnCollideOther(engine::Collider& /*other*/) {
  SoundManager::PlaySfx(soundHitNothing, soundHitNothingVolume);
  DestroyProjectile();
}

void SimpleProjectile::TakeDamage(float /*damage*/, engine::Vec2 /*force*/, engine::GameObject* instigator) {
  // A second attack can land in the same frame, before the object is removed; it must not repeat
  // the sound and the effect.
  if (gameObject().IsDestroying()) return;
  if (pointToGivePlayer != 0 && instigator != nullptr && GameManager::Instance != nullptr) {
    const auto* shot = instigator->GetComponent<Projectile>();
    const engine::GameObject* shooter = shot != nullptr ? shot->Owner.Get() : nullptr;
    if (shooter != nullptr && shooter->GetComponent<Player>() != nullptr) {
      GameManager::Instance->AddPoint(pointToGivePlayer, &gameObject());
    }
  }
  SoundManager::PlaySfx(soundHitNothing, soundHitNothingVolume);
  DestroyProjectile();
}

void SimpleProjectile::DestroyProjectile() {
  if (!DestroyEffect.Empty()) scene().Instantiate(DestroyEffect, transform().Position());
  scene().Destroy(gameObject());
}

}  // namespace game
