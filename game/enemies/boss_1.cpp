/*
 * Runs a loop of walking, striking and resting on the ground. Play sets moving_, and while it
 * holds OnFrame looks for the player, walks and turns. A player in the attack zone starts two
 * routines side by side: Attack deals the damage after a delay, and IdleDelay clears moving_ for
 * the rest. So moving_ is both the started flag and the lock against a second strike.
 */
#include "game/enemies/boss_1.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/animator.h"
#include "game/enemies/enemy_support.h"
#include "game/player/player.h"

namespace game {

REGISTER_COMPONENT(BOSS_1);

namespace {
// Units above the boss's feet (the bottom of its collider) that its side rays start at, so they
// meet a player standing on the same floor whatever the boss's height.
constexpr float kEyeHeight = 0.5f;
// The push of a strike that lands, units per second.
constexpr engine::Vec2 kStrikePush{0.0f, 3.0f};
}  // namespace

void BOSS_1::Fields(engine::FieldVisitor& v) {
  Boss::Fields(v);
  v("speed", speed);
  v("distanceDetectPlayer", distanceDetectPlayer);
  v("playerLayer", playerLayer);
  v("centerPoint", centerPoint);
  v("attackZone", attackZone);
  v("givePlayerDamage", givePlayerDamage);
  v("delayHit", delayHit);
  contact.Fields(v);
  v("attackSound", attackSound);
  v("rangeAttack", rangeAttack);
  v("coolDown", coolDown);
  v("moving", moving_, engine::FieldUse::State);
}

std::string BOSS_1::ValidateReferences() {
  return centerPoint ? "" : "centerPoint: the centre of the attack zone is required";
}

void BOSS_1::OnStart() {
  Boss::OnStart();
  Player* player = scene().FindFirst<Player>();
  player_ = player != nullptr ? &player->gameObject() : nullptr;
  // The level's horizontal scale is taken as facing left. OnFrame writes x_ or -x_ from this
  // stored value, so repeated turns do not build on each other.
  x_ = transform().LocalScale().x;
}

// The player is kept as a reference and looked up at each use, so callers must expect null once
// the object is gone.
Player* BOSS_1::StoredPlayer() const {
  engine::GameObject* o = player_.Get();
  return o != nullptr ? o->GetComponent<Player>() : nullptr;
}

bool BOSS_1::PlayerInZone() {
  engine::GameObject* centre = centerPoint.Get();
  if (centre == nullptr) return false;
  return scene().Module<engine::PhysicsWorld>().OverlapCircle(centre->transform().Position().XY(), attackZone,
                                                               playerLayer) != nullptr;
}

void BOSS_1::OnFrame(float dt) {
  const Player* player = StoredPlayer();
  if (isDead_ || (player != nullptr && player->isFinish())) return;
  if (moving_) {
    engine::PhysicsWorld& physics = scene().Module<engine::PhysicsWorld>();
    const engine::Vec3 at = transform().Position();
    const auto* body = gameObject().GetComponent<engine::Collider>();
    // The rays start from the collider's bottom: at y = 2 they leave at 2.5. Without a collider
    // the boss's own position counts as its feet.
    const float feet = body != nullptr ? body->bounds().min.y : at.y;
    const engine::Vec2 eye{at.x, feet + kEyeHeight};
    // The left ray goes first and the right one is cast only when it misses, so with a target on
    // both sides the boss goes left. hit_ keeps the result for the walk animation below.
    hit_ = static_cast<bool>(physics.Raycast(eye, {-1, 0}, distanceDetectPlayer, playerLayer));
    const engine::Vec3 scale = transform().LocalScale();
    if (hit_) {
      transform().Translate({-speed * dt, 0, 0});
      transform().SetLocalScale({x_, scale.y, scale.z});
    } else {
      hit_ = static_cast<bool>(physics.Raycast(eye, {1, 0}, distanceDetectPlayer, playerLayer));
      if (hit_) {
        transform().SetLocalScale({-x_, scale.y, scale.z});
        transform().Translate({speed * dt, 0, 0});
      }
    }
  }
  if (moving_ && PlayerInZone()) {
    StartRoutine(Attack());
    // The rest runs beside the strike, not after it, so its 1 to 3 seconds include delayHit.
    StartRoutine(IdleDelay(1.0f, 3.0f));
  }
  if (anim_ != nullptr) anim_->SetBool("walk", moving_ && hit_);
}

engine::Routine BOSS_1::Attack() {
  if (anim_ != nullptr) anim_->SetTrigger("attack");
  // The zone is tested again after this wait, so a player who leaves it within delayHit escapes
  // the strike.
  co_await engine::WaitSeconds(delayHit);
  // A strike started just before the boss's death still lands.
  if (!PlayerInZone()) co_return;
  if (Player* player = StoredPlayer()) player->TakeDamage(givePlayerDamage, kStrikePush, &gameObject());
}

engine::Routine BOSS_1::IdleDelay(float min, float max) {
  moving_ = false;
  co_await engine::WaitSeconds(scene().random().Range(min, max));
  // This may still run after the boss's death, but OnFrame returns on isDead_ before it reads
  // moving_, so the boss stays put.
  moving_ = true;
}

void BOSS_1::OnTriggerStay(engine::Collider& other) {
  contact.Apply(other, gameObject(), damagePerHit, static_cast<float>(Time().time));
}

void BOSS_1::OnHit() {
  if (anim_ != nullptr) anim_->SetTrigger("hit");
}

void BOSS_1::OnDeath() {
  if (anim_ != nullptr) {
    anim_->SetTrigger("die");
    anim_->SetBool("isDead", true);
  }
  // A dead boss neither falls nor glides away.
  HoldStill(body_);
}

}  // namespace game
