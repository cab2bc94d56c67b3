/*
 * Sends out shots at a steady interval while the game is being played. OnFrame checks the game
 * state and the clock, stamps nextFireRate and calls Fire, which makes the shot and arms it.
 * OnStart sets the same stamp, so the first shot comes one full interval after the start.
 */
#include "game/combat/pathed_projectile_spawner.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "game/combat/pathed_projectile.h"
#include "game/flow/game_manager.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(PathedProjectileSpawner);

void PathedProjectileSpawner::Fields(engine::FieldVisitor& v) {
  v("Destination", Destination);
  v("Projectile", Projectile);
  v("SpawnEffect", SpawnEffect);
  v("spawnSound", spawnSound);
  v("spawnSoundVolume", spawnSoundVolume);
  v("speed", speed);
  v("fireRate", fireRate);
  v("nextFireRate", nextFireRate, engine::FieldUse::State);
}

std::string PathedProjectileSpawner::Validate() {
  if (Projectile.Empty()) return "Projectile: a shot template is required";
  if (fireRate < 0.0f || speed < 0.0f) return "speed and fireRate are 0 or more";
  return {};
}

std::string PathedProjectileSpawner::ValidateReferences() {
  return Destination ? std::string() : "Destination: the object the shots fly to is required";
}

void PathedProjectileSpawner::OnStart() { nextFireRate = static_cast<float>(Time().time); }

void PathedProjectileSpawner::OnFrame(float /*dt*/) {
  const GameManager* gm = GameManager::Instance;
  if (gm == nullptr || gm->State != GameState::Playing) return;
  const float now = static_cast<float>(Time().time);
  if (nextFireRate + fireRate > now) return;
  // Stamped with the current time, not advanced by fireRate, so a long pause yields one shot and
  // not a volley of missed ones. With fireRate 2 and a last shot at 10.0, a frame at 12.1 fires
  // and the next shot is due at 14.1.
  nextFireRate = now;
  Fire();
}

void PathedProjectileSpawner::Fire() {
  const engine::Vec3 at = transform().Position();
  if (engine::GameObject* shot = scene().Instantiate(Projectile, at)) {
    // Arming has to follow at once, because a PathedProjectile without a destination ends itself
    // in its first frame.
    if (auto* pathed = shot->GetComponent<PathedProjectile>()) pathed->Initalize(Destination.Get(), speed);
  }
  if (!SpawnEffect.Empty()) scene().Instantiate(SpawnEffect, at);
  SoundManager::PlaySfx(spawnSound, spawnSoundVolume);
}

}  // namespace game
