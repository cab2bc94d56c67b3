/*
 * Carries a shot toward its destination one step per frame and ends it on arrival, on loss of the
 * destination or when an attack brings it down. Initalize must come before the first OnFrame,
 * which would otherwise find no destination and end the shot at once. OnFrame and TakeDamage both
 * finish through End, and their IsDestroying checks keep a shot that is already going from ending
 * twice.
 */
#include "game/combat/pathed_projectile.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "game/combat/projectile.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(PathedProjectile);

namespace {
// Within 0.1 units the shot has arrived.
constexpr float kArrivedSquared = 0.01f;
}  // namespace

void PathedProjectile::Fields(engine::FieldVisitor& v) {
  using engine::FieldUse;
  v("canBeKill", canBeKill);
  v("DestroyEffect", DestroyEffect);
  v("pointToGivePlayer", pointToGivePlayer);
  v("soundDestroy", soundDestroy);
  v("soundDestroyVolume", soundDestroyVolume);
  v("_destination", _destination, {}, FieldUse::State);
  v("_speed", _speed, FieldUse::State);
}

void PathedProjectile::Initalize(engine::GameObject* destination, float speed) {
  _destination = destination;
  _speed = speed;
}

void PathedProjectile::OnFrame(float dt) {
  if (gameObject().IsDestroying()) return;
  const engine::GameObject* destination = _destination.Get();
  if (destination == nullptr) {
    End();
    return;
  }
  const engine::Vec3 at = transform().Position();
  const engine::Vec3 target = destination->transform().Position();
  const float dx = target.x - at.x;
  const float dy = target.y - at.y;
  const float distance = std::sqrt(dx * dx + dy * dy);
  const float step = _speed * dt;
  // A step that covers the rest of the way is cut short: with 0.3 units left and a step of 0.5 the
  // shot lands on the target instead of passing it. A distance of 0 must also stay out of the
  // other branch, which divides by it. Both branches keep the shot's own z.
  if (distance <= step || distance <= 0.0f) {
    transform().SetPosition({target.x, target.y, at.z});
  } else {
    transform().SetPosition({at.x + dx / distance * step, at.y + dy / distance * step, at.z});
  }
  const engine::Vec3 now = transform().Position();
  const float ex = target.x - now.x;
  const float ey = target.y - now.y;
  // Measured after the move, so the shot ends in the same frame in which it arrives.
  if (ex * ex + ey * ey <= kArrivedSquared) End();
}

void PathedProjectile::TakeDamage(float /*damage*/, engine::Vec2 /*force*/, engine::GameObject* instigator) {
  if (!canBeKill || gameObject().IsDestroying()) return;
  // Destruction waits for the end of the frame, so this object can still be used below.
  End();
  SoundManager::PlaySfx(soundDestroy, soundDestroyVolume);
  if (pointToGivePlayer == 0 || instigator == nullptr || GameManager::Instance == nullptr) return;
  const auto* shot = instigator->GetComponent<Projectile>();
  const engine::GameObject* shooter = shot != nullptr ? shot->Owner.Get() : nullptr;
  if (shooter != nullptr && shooter->GetComponent<Player>() != nullptr) {
    GameManager::Instance->AddPoint(pointToGivePlayer, &gameObject());
  }
}

void PathedProjectile::End() {
  if (!DestroyEffect.Empty()) scene().Instantiate(DestroyEffect, transform().Position());
  scene().Destroy(gameObject());
}

}  // namespace game
