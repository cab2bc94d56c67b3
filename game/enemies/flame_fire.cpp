#include "game/enemies/flame_fire.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "game/player/player.h"

namespace game {

REGISTER_COMPONENT(FlameFire);

namespace {
// The push a burst gives the player it hurts, units per second.
constexpr engine::Vec2 kBurstPush{5.0f, 5.0f};
}  // namespace

void FlameFire::Fields(engine::FieldVisitor& v) {
  v("fireRate", fireRate);
  v("damageToPlayer", damageToPlayer);
  v("isFiring", isFiring_, engine::FieldUse::State);
}

void FlameFire::OnStart() {
  anim_ = gameObject().GetComponent<engine::Animator>();
  StartRoutine(FireRateCo(fireRate));
}

engine::Routine FlameFire::FireRateCo(float time) {
  // One routine for the whole life of the flame: the rhythm is read again before every wait.
  for (;;) {
    co_await engine::WaitSeconds(time);
    Fire();
    time = fireRate;
  }
}

bool FlameFire::HandleMessage(std::string_view name) {
  if (name == "Fire") {
    Fire();
    return true;
  }
  if (name == "Stopped") {
    Stopped();
    return true;
  }
  return false;
}

void FlameFire::Fire() {
  if (anim_ != nullptr) anim_->SetTrigger("fire");
  isFiring_ = true;
}

void FlameFire::Stopped() { isFiring_ = false; }

void FlameFire::OnTriggerStay(engine::Collider& other) {
  if (!isFiring_) return;
  Player* player = other.gameObject().GetComponent<Player>();
  if (player == nullptr) return;
  player->TakeDamage(damageToPlayer, kBurstPush, &gameObject());
  isFiring_ = false;
}

}  // namespace game
