/*
 * Runs an enemy in two steps per frame: OnFrame picks the direction and may shoot, then
 * OnLateFrame turns that direction into velocity and moves the body. TakeDamage counts the hit and
 * hands over to HitEvent, which starts PushBack; that routine either holds the enemy for the
 * knock-back or calls Dead. isPlaying gates walking and shooting, while gravity and the move go on
 * without it. OnStart must run first, since it fetches the controller and stores the position and
 * scale for the respawn reset.
 */
#include "game/enemies/enemy_ai.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/enemies/enemy_support.h"
#include "game/flow/game_manager.h"
#include "game/motion/controller_2d.h"
#include "game/player/player.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(EnemyAI);

using engine::FieldUse;

namespace {
// Smoothing times of the walking speed on the ground and in the air, seconds.
constexpr float kSmoothGrounded = 0.1f;
constexpr float kSmoothAirborne = 0.2f;
// Upward speed of the hop of a body that falls through the level.
constexpr float kDeadHopSpeed = 5.0f;
}  // namespace

void EnemyAI::Fields(engine::FieldVisitor& v) {
  v("gravity", gravity);
  v("pushEnemyBack", pushEnemyBack);
  v("pushForce", pushForce, FieldUse::State);
  v("spawnItemWhenDead", spawnItemWhenDead);
  v("moveSpeed", moveSpeed);
  v("ignoreCheckGroundAhead", ignoreCheckGroundAhead);
  v("DestroyEffect", DestroyEffect);
  v.Enum("healthType", healthType, kHealthTypeNames);
  v("maxHitToKill", maxHitToKill);
  v("currentHitLeft", currentHitLeft, FieldUse::State);
  v("health", health);
  v("currentHealth", currentHealth, FieldUse::State);
  v("pointToGivePlayer", pointToGivePlayer);
  v("HurtEffect", HurtEffect);
  v("hurtSound", hurtSound);
  v("hurtSoundVolume", hurtSoundVolume);
  v("deadSound", deadSound);
  v("deadSoundVolume", deadSoundVolume);
  v("isUseProjectile", isUseProjectile);
  v("shootableLayer", shootableLayer);
  v("PointSpawn", PointSpawn);
  v("projectile", projectile);
  v("fireRate", fireRate);
  v("detectDistance", detectDistance);
  v("fallThroughWhenDead", fallThroughWhenDead);
  v("_fireIn", _fireIn, FieldUse::State);
  v("isPlaying", isPlaying, FieldUse::State);
  v("isSocking", isSocking, FieldUse::State);
  v("isDead", isDead, FieldUse::State);
  v("velocity", velocity, FieldUse::State);
  v("_direction", _direction, FieldUse::State);
}

std::string EnemyAI::ValidateReferences() {
  // The frame steps use the controller without a null test, so they depend on this requirement.
  if (gameObject().GetComponent<Controller2D>() == nullptr) return "needs a Controller2D on its object";
  if (isUseProjectile && (!PointSpawn || projectile.Empty())) return "a shooting enemy needs PointSpawn and projectile";
  if (!spawnItemWhenDead.Empty() && !PointSpawn) return "spawnItemWhenDead needs PointSpawn";
  return {};
}

void EnemyAI::OnStart() {
  controller = gameObject().GetComponent<Controller2D>();
  _direction = {-1.0f, 0.0f};
  const engine::Vec3 position = transform().Position();
  _startPosition = {position.x, position.y};
  _startScale = transform().LocalScale();
  // A full interval passes before the first shot: with fireRate 1 nothing is fired in the first
  // second.
  _fireIn = fireRate;
  currentHealth = health;
  currentHitLeft = maxHitToKill;
  isPlaying = true;
  isSocking = false;
}

void EnemyAI::OnFrame(float dt) {
  // Takes effect from the next frame: this step still runs once.
  if (GameManager::Instance != nullptr && GameManager::Instance->State == GameState::Success) SetEnabled(false);
  if (!isPlaying || isSocking) return;
  _fireIn -= dt;
  const Controller2D::CollisionInfo& c = controller->collisions;
  // A wall counts only on the side it walks towards: after turning left at a right-hand wall,
  // c.right may still be set without flipping it back. The ledge test needs c.below, so a body in
  // the air does not turn there.
  if ((_direction.x > 0.0f && c.right) || (_direction.x < 0.0f && c.left) ||
      (!ignoreCheckGroundAhead && !c.isGrounedAhead && c.below)) {
    Turn();
  }
  if (!isUseProjectile) return;
  const engine::GameObject* point = PointSpawn.Get();
  const engine::Vec3 from = point != nullptr ? point->transform().Position() : transform().Position();
  const engine::RaycastHit2D hit =
      scene().Module<engine::PhysicsWorld>().Raycast(from.XY(), _direction, detectDistance, shootableLayer);
  // The ray is cast during the cool-down too, since FireProjectile checks _fireIn itself. The
  // player must own the very collider the ray returns.
  if (hit && hit.collider->gameObject().GetComponent<Player>() != nullptr) FireProjectile();
}

void EnemyAI::Turn() {
  _direction = -_direction;
  engine::Vec3 scale = transform().LocalScale();
  scale.x = -scale.x;
  transform().SetLocalScale(scale);
}

void EnemyAI::FireProjectile() {
  if (_fireIn > 0.0f) return;
  _fireIn = fireRate;
  const engine::GameObject* point = PointSpawn.Get();
  if (point == nullptr) return;
  LaunchProjectile(scene(), projectile, point->transform().Position(), gameObject(), _direction);
}

void EnemyAI::OnLateFrame(float dt) { MoveWithGravity(dt); }

void EnemyAI::MoveWithGravity(float dt) {
  // While isPlaying is false velocity.x is left alone, so a push keeps its sideways speed until
  // PushBack clears it.
  if (isPlaying && !isSocking) {
    const float smoothTime = controller->collisions.below ? kSmoothGrounded : kSmoothAirborne;
    velocity.x = engine::SmoothDamp(velocity.x, _direction.x * moveSpeed, velocityXSmoothing, smoothTime, dt);
  }
  velocity.y -= gravity * dt;
  controller->Move(velocity * dt, false);
  // Clears the speed gathered against a floor or ceiling; otherwise gravity would pile up while
  // standing and the body would shoot down at the next ledge.
  if (controller->collisions.above || controller->collisions.below) velocity.y = 0.0f;
  if (isDead) SwitchOffWhenGone();
}

void EnemyAI::SwitchOffWhenGone() {
  const engine::Camera* camera = engine::Camera::Main(scene());
  const auto* box = gameObject().GetComponent<engine::BoxCollider2D>();
  if (camera == nullptr || box == nullptr) return;
  const engine::Bounds b = box->bounds();
  const engine::WorldRect view = camera->ViewRect();
  const engine::WorldRect body{b.min, b.max};
  // Deactivated, not destroyed, so the respawn reset can bring the same object back.
  if (!view.Overlaps(body)) gameObject().SetActive(false);
}

void EnemyAI::TakeDamage(float damage, engine::Vec2 force, engine::GameObject* instigator) {
  // Hits on a dead body are dropped, which keeps them from awarding the points and making the item
  // again.
  if (isDead) return;
  pushForce = force;
  // A hit without an instigator has no place for the first effect.
  if (instigator != nullptr) MakeEffect(scene(), HurtEffect, instigator->transform().Position());
  if (healthType == HealthType::HealthAmount) {
    currentHealth -= damage;
    // Exactly 0 kills as well: with health 40 and hits of 20, the second hit is fatal.
    if (currentHealth <= 0.0f) isDead = true;
  } else {
    currentHitLeft -= 1;
    if (currentHitLeft <= 0) isDead = true;
  }
  // Overrides whatever health or hits are left. isDead must be settled before HitEvent, because
  // PushBack reads it in its first step.
  if (IsBlock(instigator)) isDead = true;
  HitEvent();
}

void EnemyAI::HitEvent() {
  SoundManager::PlaySfx(hurtSound, hurtSoundVolume);
  MakeEffect(scene(), HurtEffect, transform().Position(), transform().Rotation());
  // Cancels a knock-back still running, so its end cannot release the enemy early: hits at 0 s and
  // 0.2 s free it at 0.55 s, not 0.35 s.
  StopAllRoutines();
  StartRoutine(PushBack(kPushBackTime));
}

engine::Routine EnemyAI::PushBack(float delay) {
  isPlaying = false;
  const Player* player = ScenePlayer();
  const float facing = player != nullptr ? player->transform().LocalScale().x : 1.0f;
  // The push follows the player's x scale, not the place the hit came from: a force x of 4 with a
  // scale of -1 gives -4.
  velocity = {facing * pushForce.x, pushForce.y, 0.0f};
  if (isDead) {
    // Stops this routine too, from inside its first step; the scheduler allows that.
    Dead();
    co_return;
  }
  co_await engine::WaitSeconds(delay);
  velocity = {};
  isPlaying = true;
}

void EnemyAI::Dead() {
  isPlaying = false;
  StopAllRoutines();
  SoundManager::PlaySfx(deadSound, deadSoundVolume);
  if (pointToGivePlayer != 0 && GameManager::Instance != nullptr) {
    GameManager::Instance->AddPoint(pointToGivePlayer, &gameObject());
  }
  MakeEffect(scene(), DestroyEffect, transform().Position(), transform().Rotation());
  if (const engine::GameObject* point = PointSpawn.Get()) {
    MakeEffect(scene(), spawnItemWhenDead, point->transform().Position(), point->transform().Rotation());
  }
  DisableAllColliders(gameObject());
  if (fallThroughWhenDead) {
    // Replaces the push velocity that PushBack has just set, so the body first goes straight up
    // and gravity then takes it down.
    SetForce(0.0f, kDeadHopSpeed);
    controller->HandlePhysic = false;
  }
}

void EnemyAI::OnPlayerRespawnInThisCheckPoint(CheckPoint* /*checkpoint*/, Player& /*player*/) {
  currentHealth = health;
  currentHitLeft = maxHitToKill;
  transform().SetPosition({_startPosition.x, _startPosition.y, 0.0f});
  transform().SetLocalScale(_startScale);
  // Goes with the start scale restored above: Turn flips both, so they are reset together to keep
  // the pairing they had at the start.
  _direction = {-1.0f, 0.0f};
  velocity = {};
  isPlaying = true;
  isSocking = false;
  isDead = false;
  gameObject().SetActive(true);
  EnableAllColliders(gameObject());
  if (fallThroughWhenDead) controller->HandlePhysic = true;
  OnRespawn();
}

}  // namespace game
