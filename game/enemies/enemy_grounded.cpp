/*
 * Runs a ground enemy that patrols, attacks a player in its line of sight or chases them, and can
 * be stunned and killed. OnFrame decides (turning, looking, starting an attack) and OnLateFrame
 * moves, so turning relies on the contacts left by the last controller move. Both are held while
 * isPlaying is false or isSocking is true, and the attack and stun routines steer the enemy
 * through these flags. Damage runs from TakeDamage through HitEvent to PushBack, which ends in a
 * timed stun or in Dead. OnStart must come first: it finds the controller and records what a
 * respawn restores.
 */
#include "game/enemies/enemy_grounded.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/prefetch.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/animator.h"
#include "game/enemies/enemy_support.h"
#include "game/flow/game_manager.h"
#include "game/motion/controller_2d.h"
#include "game/player/player.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(EnemyGrounded);

using engine::FieldUse;

namespace {
// Smoothing times of the walking speed on the ground and in the air, seconds.
constexpr float kSmoothGrounded = 0.1f;
constexpr float kSmoothAirborne = 0.2f;
}  // namespace

// Entries marked State change while the enemy runs; the unmarked ones are settings that the
// methods below leave unchanged.
void EnemyGrounded::Fields(engine::FieldVisitor& v) {
  v("isAllowChasingPlayer", isAllowChasingPlayer);
  v("isChasing", isChasing, FieldUse::State);
  v("canBeFallDown", canBeFallDown);
  v("chaseSpeed", chaseSpeed);
  v("offsetPlayerY", offsetPlayerY);
  v("finishDistance", finishDistance);
  v("gravity", gravity);
  v("moveSpeed", moveSpeed);
  v("waitingTurn", waitingTurn);
  v("isWaiting", isWaiting, FieldUse::State);
  v("waitingTime", waitingTime, FieldUse::State);
  v("sockingTime", sockingTime);
  v("BonusItem", BonusItem);
  v("HurtEffect", HurtEffect);
  v("DestroyEffect", DestroyEffect);
  v("destroyTime", destroyTime);
  v("pointToGivePlayer", pointToGivePlayer);
  v("playerLayer", playerLayer);
  v("health", health);
  v("currentHealth", currentHealth, FieldUse::State);
  v("soundMeleeAttack", soundMeleeAttack);
  v("soundRangAttack", soundRangAttack);
  v("hurtSound", hurtSound);
  v("hurtSoundVolume", hurtSoundVolume);
  v("deadSound", deadSound);
  v("deadSoundVolume", deadSoundVolume);
  v.Enum("attackType", attackType, kWeaponsTypeNames);
  v("fireRate", fireRate);
  v("_fireIn", _fireIn, FieldUse::State);
  v("detectDistance", detectDistance);
  v("meleePoint", meleePoint);
  v("meleeAttackZone", meleeAttackZone);
  v("meleeAttackCheckPlayer", meleeAttackCheckPlayer);
  v("meleeDamage", meleeDamage);
  v("rangePoint", rangePoint);
  v("rangeprojectile", rangeprojectile);
  v("fireDelay", fireDelay);
  v("isPlaying", isPlaying, FieldUse::State);
  v("isSocking", isSocking, FieldUse::State);
  v("isDead", isDead, FieldUse::State);
  v("velocity", velocity, FieldUse::State);
  v("_direction", _direction, FieldUse::State);
}

std::string EnemyGrounded::Validate() {
  if (attackType == WeaponsType::Range && rangeprojectile.Empty()) return "rangeprojectile is required for a Range attack";
  return {};
}

// UpdateTurning and Walk use the controller without a null test, so they depend on this
// requirement. The attack point is demanded just for the chosen attack type; None needs neither.
std::string EnemyGrounded::ValidateReferences() {
  if (gameObject().GetComponent<Controller2D>() == nullptr) return "needs a Controller2D on its object";
  if (gameObject().GetComponentInChildren<engine::Animator>(true) == nullptr) return "needs an Animator on its object or a child";
  if (attackType == WeaponsType::Melee && !meleePoint) return "meleePoint is required for a Melee attack";
  if (attackType == WeaponsType::Range && !rangePoint) return "rangePoint is required for a Range attack";
  return {};
}

void EnemyGrounded::OnStart() {
  controller = gameObject().GetComponent<Controller2D>();
  animator = gameObject().GetComponentInChildren<engine::Animator>(true);
  _direction = {-1.0f, 0.0f};
  const engine::Vec3 position = transform().Position();
  const engine::Vec3 scale = transform().LocalScale();
  _startPosition = {position.x, position.y};
  _startScale = {scale.x, scale.y};
  isSocking = false;
  isPlaying = true;
  // The first attack can come no sooner than fireRate seconds after the start.
  _fireIn = fireRate;
  currentHealth = health;
  isChasing = false;
}

void EnemyGrounded::OnFrame(float dt) {
  if (animator != nullptr) animator->SetFloat(speedParam_, std::fabs(velocity.x));
  // Counted down before the gate below, so the cooldown also runs during a stun or a melee attack.
  _fireIn -= dt;
  if (!isPlaying || isSocking || !PlayerIsPlaying()) {
    velocity.x = 0.0f;
    return;
  }
  UpdateTurning(dt);
  if (attackType == WeaponsType::None || isSocking) return;
  LookForPlayer();
}

// Turning takes two steps: a contact sets isWaiting, then the enemy stands for waitingTurn seconds
// before it flips both direction and sprite. With waitingTurn 0.5 and frames of 0.2 s, the timer
// reads 0.2, 0.4, 0.6 and the flip comes on the third waiting frame.
void EnemyGrounded::UpdateTurning(float dt) {
  if (isWaiting) {
    waitingTime += dt;
    if (waitingTime >= waitingTurn) {
      isWaiting = false;
      waitingTime = 0.0f;
      _direction = -_direction;
      engine::Vec3 scale = transform().LocalScale();
      scale.x = -scale.x;
      transform().SetLocalScale(scale);
    }
    return;
  }
  const Controller2D::CollisionInfo& c = controller->collisions;
  // Just a wall on the walking side counts, so the wall behind it after a flip does not start
  // another wait. The ledge test needs ground below; otherwise an enemy in the air would stop to
  // turn.
  if ((_direction.x > 0.0f && c.right) || (_direction.x < 0.0f && c.left) ||
      (!canBeFallDown && !c.isGrounedAhead && c.below)) {
    isWaiting = true;
  }
}

// Looks along the walking direction, so a player behind the enemy goes unnoticed. The cooldown
// restarts when an attack begins, not when it lands.
void EnemyGrounded::LookForPlayer() {
  const engine::Vec3 at = transform().Position();
  const engine::RaycastHit2D hit =
      scene().Module<engine::PhysicsWorld>().Raycast(at.XY(), _direction, detectDistance, playerLayer);
  if (!hit || hit.collider->gameObject().GetComponent<Player>() == nullptr || _fireIn > 0.0f) return;
  _fireIn = fireRate;
  if (attackType == WeaponsType::Range) FireProjectile();
  else StartRoutine(CheckMeleeAttack(meleeAttackCheckPlayer));
}

void EnemyGrounded::WarmFrameSteps(int stage) const {
  // The steps read the rest of this component, the object (its transform), the animator and the
  // controller; the controller's move reads its box collider.
  if (stage == 0) {
    // Of this component past its first lines (fetched already), the steps read only the last.
    engine::PrefetchObject(&_direction, sizeof(_direction));
    engine::PrefetchObject(&gameObject(), sizeof(engine::GameObject));
    if (animator != nullptr) engine::PrefetchObject(animator, 128);
    if (controller != nullptr) engine::PrefetchObject(controller, sizeof(Controller2D));
  } else if (controller != nullptr && controller->boxcollider != nullptr) {
    // Fetched in a later stage because its address has to be read from the controller, which stage
    // 0 requested.
    engine::PrefetchObject(controller->boxcollider, sizeof(engine::BoxCollider2D));
  }
}

// Gravity is applied in Walk alone, so an enemy that is attacking in melee, stunned or chasing
// does not fall.
void EnemyGrounded::OnLateFrame(float dt) {
  if (!isPlaying || isSocking || !PlayerIsPlaying()) return;
  if (isChasing && isAllowChasingPlayer) Chase(dt);
  else Walk(dt);
}

// Sets the position directly instead of going through the controller, so no contacts are updated
// here. The stopping distance is measured to the player's own position, while the movement aims
// offsetPlayerY above it.
void EnemyGrounded::Chase(float dt) {
  const Player* player = ScenePlayer();
  const engine::Vec3 at = transform().Position();
  const engine::Vec3 target = player->transform().Position();
  if (engine::Distance(at, target) <= finishDistance) return;
  const engine::Vec3 aim{target.x, target.y + offsetPlayerY, target.z};
  transform().SetPosition(engine::MoveTowards(at, aim, chaseSpeed * dt));
  // A positive x scale faces left: with the enemy at x 5 and the player at x 2 the factor is 1,
  // and a scale of -1.5 becomes 1.5.
  _directionFace = transform().Position().x > target.x ? 1.0f : -1.0f;
  engine::Vec3 scale = transform().LocalScale();
  scale.x = std::fabs(scale.x) * _directionFace;
  transform().SetLocalScale(scale);
}

void EnemyGrounded::Walk(float dt) {
  if (isWaiting) {
    velocity.x = 0.0f;
  } else {
    const float smoothTime = controller->collisions.below ? kSmoothGrounded : kSmoothAirborne;
    velocity.x = engine::SmoothDamp(velocity.x, _direction.x * moveSpeed, velocityXSmoothing, smoothTime, dt);
  }
  // Gravity also acts while waiting to turn; a floor or ceiling contact clears the vertical speed,
  // so it does not build up on the ground.
  velocity.y -= gravity * dt;
  controller->Move(velocity * dt, false);
  if (controller->collisions.above || controller->collisions.below) velocity.y = 0.0f;
}

// Holds the enemy still by clearing isPlaying, so every way out has to set it again. With a delay
// of 0.1 and fireRate 1, a miss frees the enemy after 0.1 s with about 0.9 s of cooldown left,
// while a hit holds it for about 1.1 s.
engine::Routine EnemyGrounded::CheckMeleeAttack(float delay) {
  if (animator != nullptr) animator->SetTrigger("attack");
  isPlaying = false;
  co_await engine::WaitSeconds(delay);
  // A stun that began during the wind-up and still lasts cancels the strike.
  if (isSocking) {
    isPlaying = true;
    co_return;
  }
  const engine::GameObject* point = meleePoint.Get();
  const engine::Vec3 center = point != nullptr ? point->transform().Position() : transform().Position();
  engine::Collider* hit = scene().Module<engine::PhysicsWorld>().OverlapCircle(center.XY(), meleeAttackZone, playerLayer);
  ICanTakeDamage* receiver = hit != nullptr ? ReceiverOf(hit->gameObject()) : nullptr;
  if (receiver == nullptr) {
    isPlaying = true;
    co_return;
  }
  receiver->TakeDamage(meleeDamage, {0.0f, 0.0f}, &gameObject());
  co_await engine::WaitSeconds(fireRate);
  isPlaying = true;
}

void EnemyGrounded::FireProjectile() {
  if (animator != nullptr) animator->SetTrigger("attack");
  StartRoutine(FireObjectCo());
}

// Unlike the melee attack, this leaves isPlaying set, so the enemy may walk or turn during
// fireDelay. Position and direction are therefore read at release.
engine::Routine EnemyGrounded::FireObjectCo() {
  co_await engine::WaitSeconds(fireDelay);
  const engine::GameObject* point = rangePoint.Get();
  const engine::Vec3 at = point != nullptr ? point->transform().Position() : transform().Position();
  LaunchProjectile(scene(), rangeprojectile, at, gameObject(), _direction);
  SoundManager::PlaySfx(soundRangAttack);
}

void EnemyGrounded::TakeDamage(float damage, engine::Vec2 force, engine::GameObject* instigator) {
  if (isDead) return;
  pushForce = force;
  // A hit without an instigator has no place for the first effect.
  if (instigator != nullptr) MakeEffect(scene(), HurtEffect, instigator->transform().Position());
  currentHealth -= damage;
  // isDead must be set before HitEvent, because PushBack reads it to choose between stun and
  // death. With 20 health and hits of 15, the first leaves 5 and stuns, the second leaves -10 and
  // kills.
  if (currentHealth <= 0.0f) isDead = true;
  // A hit from a block kills whatever health is left.
  if (IsBlock(instigator)) isDead = true;
  HitEvent();
}

void EnemyGrounded::HitEvent() {
  SoundManager::PlaySfx(hurtSound, hurtSoundVolume);
  MakeEffect(scene(), HurtEffect, transform().Position(), transform().Rotation());
  StartRoutine(PushBack(sockingTime));
}

engine::Routine EnemyGrounded::PushBack(float delay) {
  isSocking = true;
  if (isDead) {
    // Stops this routine too, from inside its first step; the scheduler allows that.
    Dead();
    co_return;
  }
  co_await engine::WaitSeconds(delay);
  velocity = {};
  isSocking = false;
  // Also ends the pause after a landed melee strike, if the stun runs out first.
  isPlaying = true;
}

void EnemyGrounded::Dead() {
  isPlaying = false;
  // Drops any pending strike, shot or stun, which could otherwise still act or set isPlaying again
  // after death.
  StopAllRoutines();
  SoundManager::PlaySfx(deadSound, deadSoundVolume);
  if (pointToGivePlayer != 0 && GameManager::Instance != nullptr) {
    GameManager::Instance->AddPoint(pointToGivePlayer, &gameObject());
  }
  MakeEffect(scene(), BonusItem, transform().Position(), transform().Rotation());
  if (animator != nullptr) animator->SetTrigger("die");
  velocity.x = 0.0f;
  if (auto* box = gameObject().GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
  // The object stays for destroyTime seconds after the die trigger; OnDestroyed then makes the
  // final effect.
  scene().Destroy(gameObject(), destroyTime);
  SetEnabled(false);
}

void EnemyGrounded::OnDestroyed() {
  // An enemy removed while still alive leaves no effect.
  if (isDead) MakeEffect(scene(), DestroyEffect, transform().Position());
}

void EnemyGrounded::OnPlayerRespawnInThisCheckPoint(CheckPoint* /*checkpoint*/, Player& /*player*/) {
  // A dead enemy's removal is already scheduled: bringing it back would only have it vanish.
  if (isDead) return;
  // Damage lowers currentHealth and leaves health alone, so health still holds the full amount.
  currentHealth = health;
  transform().SetPosition({_startPosition.x, _startPosition.y, 0.0f});
  transform().SetLocalScale({_startScale.x, _startScale.y, 0.0f});
  _direction = {-1.0f, 0.0f};
  velocity = {};
  isPlaying = true;
  isSocking = false;
  isDead = false;
  gameObject().SetActive(true);
  EnableAllColliders(gameObject());
  // Runs last, when position, flags and colliders are already restored.
  OnRespawn();
}

}  // namespace game
