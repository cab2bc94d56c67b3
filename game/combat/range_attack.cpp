/*
 * Turns a request to fire into a shot after a delay. Fire checks the bullets and the clock, takes
 * the bullet, moves nextFire forward and starts DelayAttack. That routine reads the fire point and
 * the owner only after its wait, since either may have gone by then, and the bullet stays spent
 * even if no shot can be made.
 */
#include "game/combat/range_attack.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/render/animator.h"
#include "game/combat/projectile.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"

namespace game {

REGISTER_COMPONENT(RangeAttack);

void RangeAttack::Fields(engine::FieldVisitor& v) {
  v("FirePoint", FirePoint);
  v("animFireFX", animFireFX, "Animator");
  v("Projectile", Projectile);
  v("fireDelay", fireDelay);
  v("fireRate", fireRate);
  v("inverseDirection", inverseDirection);
  v("nextFire", nextFire, engine::FieldUse::State);
}

std::string RangeAttack::Validate() {
  if (Projectile.Empty()) return "Projectile: a shot template is required";
  if (fireDelay < 0.0f || fireRate < 0.0f) return "fireDelay and fireRate are seconds, 0 or more";
  return {};
}

std::string RangeAttack::ValidateReferences() {
  return FirePoint ? std::string() : "FirePoint: the object where shots appear is required";
}

bool RangeAttack::Fire() {
  GameManager* gm = GameManager::Instance;
  if (gm == nullptr || gm->Bullet < 1) return false;
  const float now = static_cast<float>(Time().time);
  // Nothing has been changed up to here, so a refused request costs neither bullet nor time. With
  // fireRate 0.5 and a request accepted at 2.0, the next one must come later than 2.5.
  if (!(now > nextFire)) return false;
  nextFire = now + fireRate;
  gm->Bullet -= 1;
  StartRoutine(DelayAttack(fireDelay));
  return true;
}

engine::Routine RangeAttack::DelayAttack(float time) {
  co_await engine::WaitSeconds(time);
  // The facing when the shot leaves, not when it was asked for.
  engine::Vec2 direction{transform().LocalScale().x > 0.0f ? 1.0f : -1.0f, 0.0f};
  if (inverseDirection) direction.x = -direction.x;
  const engine::GameObject* point = FirePoint.Get();
  if (point == nullptr) co_return;
  engine::GameObject* shot = scene().Instantiate(Projectile, point->transform().Position());
  if (shot == nullptr) co_return;
  // The game:: prefix is needed because the member Projectile, the template, hides the class of
  // that name here.
  if (auto* projectile = shot->GetComponent<game::Projectile>()) {
    // Without a player the owner stays null, and then no object is exempt from the shot's
    // contacts.
    engine::GameObject* owner = nullptr;
    if (GameManager::Instance != nullptr && GameManager::Instance->Player != nullptr) {
      owner = &GameManager::Instance->Player->gameObject();
    }
    projectile->Initialize(owner, direction, {0.0f, 0.0f});
  }
  if (engine::GameObject* fx = animFireFX.Get()) {
    if (auto* anim = fx->GetComponent<engine::Animator>()) anim->SetTrigger("fire");
  }
}

}  // namespace game
