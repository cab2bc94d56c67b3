/*
 * Flies a boss through three states kept in attack_ and backup_: diving, retreating, and drifting
 * when neither is set. Play starts AttackCo, which waits and then sets attack_; reaching the
 * player calls BackUp, and reaching the retreat point starts AttackCo again, so the cycle feeds
 * itself. Drifting goes on during the wait.
 */
#include "game/enemies/boss_3.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/animator.h"
#include "game/player/player.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(BOSS_3);

namespace {
// Units: closer than this counts as arrived.
constexpr float kArrived = 0.1f;
// Newtons, once: the dead flyer is thrown up a little before it falls.
constexpr engine::Vec2 kDeathThrow{0.0f, 200.0f};
}  // namespace

void BOSS_3::Fields(engine::FieldVisitor& v) {
  Boss::Fields(v);
  v("attackSound", attackSound);
  v("speedFly", speedFly);
  v("speedAttack", speedAttack);
  v("attackMin", attackMin);
  v("attackMax", attackMax);
  v("PointBackUps", PointBackUps);
  contact.Fields(v);
  v("attack", attack_, engine::FieldUse::State);
  v("backup", backup_, engine::FieldUse::State);
}

std::string BOSS_3::ValidateReferences() {
  if (PointBackUps.empty()) return "PointBackUps: at least one point to fly between is required";
  for (const engine::ObjectRef& p : PointBackUps) {
    if (!p) return "PointBackUps: every point must name an object";
  }
  // Only logged, not returned as an error like the cases above. At speed 0 the boss hangs where
  // its dive began until a hit makes it retreat.
  if (speedAttack <= 0.0f) {
    engine::LogWarning("BOSS_3 '" + gameObject().name() + "': speedAttack is " + std::to_string(speedAttack) +
                       ", so its dives never reach the player");
  }
  return "";
}

void BOSS_3::OnStart() {
  Boss::OnStart();
  Player* player = scene().FindFirst<Player>();
  player_ = player != nullptr ? &player->gameObject() : nullptr;
  currentPatrolPoint_ = RandomPoint();
  // Both start at the real position, so the first frame does not see a false move from 0 and turn
  // the boss.
  oldPos_ = currentPos_ = transform().Position().x;
}

bool BOSS_3::HandleOwnMessage(std::string_view name) {
  if (name != "BackUp") return false;
  BackUp();
  return true;
}

engine::ObjectRef BOSS_3::RandomPoint() {
  if (PointBackUps.empty()) return {};
  // Draws are independent, so the point just reached can come up again; a drifting boss then
  // counts as arrived on the next frame and draws once more.
  return PointBackUps[static_cast<std::size_t>(scene().random().Range(0, static_cast<int>(PointBackUps.size())))];
}

void BOSS_3::Play() { StartRoutine(AttackCo()); }

engine::Routine BOSS_3::AttackCo() {
  co_await engine::WaitSeconds(scene().random().RangeOrdered(attackMin, attackMax));
  attack_ = true;
  SoundManager::PlaySfx(attackSound);
}

void BOSS_3::BackUp() {
  // OnFrame tests attack_ first, so the dive has to be cleared or the retreat branch would not be
  // reached.
  attack_ = false;
  backup_ = true;
  pointBackUp_ = RandomPoint();
}

float BOSS_3::MoveTowards(engine::Vec2 target, float step) {
  const engine::Vec2 at = transform().Position().XY();
  const engine::Vec2 to = target - at;
  const float distance = to.Magnitude();
  engine::Vec2 next = target;
  // Scales the offset to one step, or lands exactly on the target when it is nearer, so there is
  // no overshoot. From 10 units away a step of 0.5 leaves 9.5; from 0.3 away it leaves 0.
  if (distance > step && distance > 0.0f) next = at + to * (step / distance);
  transform().SetPosition({next.x, next.y, 0.0f});
  return (target - next).Magnitude();
}

void BOSS_3::OnFrame(float dt) {
  if (isDead_) return;
  if (attack_) {
    engine::GameObject* player = player_.Get();
    // With no player left to dive at, the dive ends where it is.
    if (player == nullptr || MoveTowards(player->transform().Position().XY(), speedAttack * dt) < kArrived) BackUp();
  } else if (backup_) {
    engine::GameObject* point = pointBackUp_.Get();
    // A point that no longer exists counts as reached, which keeps the cycle going. With the
    // default speedFly of 3 the retreat runs at 6 units per second and the drift at 1.5.
    if (point == nullptr || MoveTowards(point->transform().Position().XY(), 2.0f * speedFly * dt) < kArrived) {
      backup_ = false;
      StartRoutine(AttackCo());
    }
  } else if (engine::GameObject* point = currentPatrolPoint_.Get()) {
    if (MoveTowards(point->transform().Position().XY(), 0.5f * speedFly * dt) < kArrived) {
      currentPatrolPoint_ = RandomPoint();
    }
  }
  currentPos_ = transform().Position().x;
  // Only the sign of the horizontal scale changes: the size the level gave it stays.
  const engine::Vec3 scale = transform().LocalScale();
  const float width = std::fabs(scale.x);
  // Positive width faces left. With no horizontal movement neither test holds and the last facing
  // stays.
  if (currentPos_ < oldPos_) transform().SetLocalScale({width, scale.y, scale.z});
  if (currentPos_ > oldPos_) transform().SetLocalScale({-width, scale.y, scale.z});
  oldPos_ = currentPos_;
}

void BOSS_3::OnTriggerStay(engine::Collider& other) {
  contact.Apply(other, gameObject(), damagePerHit, static_cast<float>(Time().time));
}

void BOSS_3::OnDeath() {
  if (anim_ != nullptr) anim_->SetTrigger("Dead");
  if (body_ != nullptr) {
    // OnFrame stops setting the position once isDead_ holds, so the body takes over the motion; it
    // is made dynamic before the force so that the throw acts on it.
    body_->bodyType = engine::RigidbodyType2D::Dynamic;
    body_->AddForce(kDeathThrow);
  }
}

}  // namespace game
