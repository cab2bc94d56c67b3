#pragma once
// The general patrolling enemy, and the base of BirdAI, MonsterSimpleAI and MonsterSnail. It walks
// with gravity through its Controller2D, turns at once at walls and ledges, may shoot along its
// walking direction when it sees the player, counts hits or health, is knocked back 0.35 s by
// every hit (a new hit restarts the knock-back), and at death awards points, makes an effect and
// an item and switches its colliders off. The base leaves the body falling; once a dead body has
// left the screen its object is switched off (the respawn reset switches it on again). When the
// level is won it stops for good. A positive x scale faces left.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/combat/i_can_take_damage.h"
#include "game/flow/i_player_respawn_listener.h"

namespace game {

class Controller2D;

class EnemyAI : public engine::Component, public ICanTakeDamage, public IPlayerRespawnListener {
 public:
  static constexpr std::string_view kTypeName = "EnemyAI";

  enum class HealthType : std::int32_t { HitToKill = 0, HealthAmount = 1 };
  static constexpr std::array<std::string_view, 2> kHealthTypeNames = {"HitToKill", "HealthAmount"};
  // Seconds of every knock-back.
  static constexpr float kPushBackTime = 0.35f;

  // Units per second squared, downwards.
  float gravity = 35.0f;
  // Read by no step: every hit knocks the enemy back.
  bool pushEnemyBack = true;
  // Made at PointSpawn at death.
  engine::TemplateRef spawnItemWhenDead;
  // Units per second.
  float moveSpeed = 3.0f;
  // Walks off ledges instead of turning.
  bool ignoreCheckGroundAhead = false;
  engine::TemplateRef DestroyEffect;
  HealthType healthType = HealthType::HitToKill;
  int maxHitToKill = 1;
  int currentHitLeft = 1;
  // Starting health in HealthAmount mode.
  float health = 0.0f;
  int pointToGivePlayer = 0;
  engine::TemplateRef HurtEffect;
  engine::SoundRef hurtSound;
  float hurtSoundVolume = 0.5f;
  engine::SoundRef deadSound;
  float deadSoundVolume = 0.5f;
  bool isUseProjectile = false;
  // Where the player is looked for.
  engine::LayerMask shootableLayer = 0;
  // Where shots and the death item appear, and where the look-ahead ray starts.
  engine::ObjectRef PointSpawn;
  // The shot: a template carrying a Projectile.
  engine::TemplateRef projectile;
  // Fewest seconds between shots.
  float fireRate = 1.0f;
  // A dead body hops and falls through the level instead of lying where it died (for enemies
  // without a death animation of their own).
  bool fallThroughWhenDead = false;
  // Length of the look-ahead ray, units.
  float detectDistance = 10.0f;

  bool isPlaying = false;
  // Held by a subclass: no walking or shooting, gravity still acts.
  bool isSocking = false;
  bool isDead = false;
  // Units per second.
  engine::Vec3 velocity;
  Controller2D* controller = nullptr;

  void Fields(engine::FieldVisitor& v) override;
  std::string ValidateReferences() override;
  void OnStart() override;
  void OnFrame(float dt) override;
  void OnLateFrame(float dt) override;

  void TakeDamage(float damage, engine::Vec2 force, engine::GameObject* instigator) override;
  void OnPlayerRespawnInThisCheckPoint(CheckPoint* checkpoint, Player& player) override;
  // The knock-back after a hit; a killing hit completes the death inside this call.
  engine::Routine PushBack(float delay);
  void SetForce(float x, float y) { velocity = {x, y, 0.0f}; }
  float CurrentHealth() const { return currentHealth; }
  engine::Vec2 Direction() const { return _direction; }

 protected:
  virtual void HitEvent();
  virtual void Dead();
  virtual void OnRespawn() {}
  // The base late step: smoothed walking while free, then gravity and the move.
  void MoveWithGravity(float dt);

 private:
  void Turn();
  void FireProjectile();
  // A dead body that no camera sees any more is switched off.
  void SwitchOffWhenGone();

  float _fireIn = 1.0f;
  float currentHealth = 0.0f;
  engine::Vec2 pushForce;
  engine::Vec2 _direction{-1.0f, 0.0f};
  engine::Vec2 _startPosition;
  engine::Vec3 _startScale{1.0f, 1.0f, 1.0f};
  float velocityXSmoothing = 0.0f;
};

}  // namespace game
