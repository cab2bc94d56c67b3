#pragma once
// The common walking enemy (a grunt). It patrols on the ground with its own gravity through its
// Controller2D, pauses and turns at walls and (unless allowed to fall) at ledges, looks ahead along
// a ray for the player and strikes in melee or fires a shot, is stunned by every hit, and dies with
// a sound, points, an optional bonus item, the "die" animation and, when its object goes, an effect.
// A chase mode, switched on by a BirdDetectPlayerHelper through isChasing, flies it straight at the
// player instead. A positive x scale faces left.
//
// Animation parameters: "speed" (float), "attack" and "die" (triggers).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/render/animator.h"
#include "game/combat/i_can_take_damage.h"
#include "game/flow/i_player_respawn_listener.h"

namespace game {

class Controller2D;

class EnemyGrounded final : public engine::Component, public ICanTakeDamage, public IPlayerRespawnListener {
  // The private state that every frame's steps read comes first, beside the component's own
  // fields; the frame steps read nothing of the names further down.
  bool isWaiting = false;
  float waitingTime = 0.0f;
  float _fireIn = 2.0f;
  engine::Vec2 _direction{-1.0f, 0.0f};
  float velocityXSmoothing = 0.0f;
  engine::Animator* animator = nullptr;
  // Set every frame, so looked up once per controller.
  engine::Animator::Param speedParam_{"speed"};

 public:
  static constexpr std::string_view kTypeName = "EnemyGrounded";

  enum class WeaponsType : std::int32_t { None = 0, Melee = 1, Range = 2 };
  static constexpr std::array<std::string_view, 3> kWeaponsTypeNames = {"None", "Melee", "Range"};

  // ---- chasing (switched on from outside)
  bool isAllowChasingPlayer = false;
  bool isChasing = false;
  // Walks off ledges instead of turning.
  bool canBeFallDown = false;
  // Units per second.
  float chaseSpeed = 3.0f;
  // Height above the player's position that a chase aims at, units.
  float offsetPlayerY = 0.5f;
  // A chase stops moving this close to the player, units.
  float finishDistance = 0.5f;

  // ---- walking
  // Units per second squared, downwards.
  float gravity = 35.0f;
  // Units per second.
  float moveSpeed = 3.0f;
  // Seconds of pause before turning around.
  float waitingTurn = 0.5f;
  // Seconds of stun after each hit.
  float sockingTime = 0.5f;

  // ---- hurt and death (the effects and sounds are further down)
  // Seconds from death to the removal of the object.
  float destroyTime = 1.5f;
  int pointToGivePlayer = 100;
  // Where the player is looked for and struck.
  engine::LayerMask playerLayer = 0;
  float health = 50.0f;
  float hurtSoundVolume = 0.5f;
  float deadSoundVolume = 0.5f;

  // ---- attacks
  WeaponsType attackType = WeaponsType::None;
  // Seconds between attacks; also the pause after a melee strike that hit.
  float fireRate = 2.0f;
  // Length of the look-ahead ray, units.
  float detectDistance = 3.0f;
  // Centre of the melee strike circle.
  engine::ObjectRef meleePoint;
  // Radius of the strike circle, units.
  float meleeAttackZone = 0.7f;
  // Seconds from the start of a strike to the hit test.
  float meleeAttackCheckPlayer = 0.1f;
  float meleeDamage = 20.0f;
  // Where shots appear.
  engine::ObjectRef rangePoint;
  // Seconds from the start of a ranged attack to the launch.
  float fireDelay = 0.1f;

  // ---- state
  bool isPlaying = false;
  bool isSocking = false;
  bool isDead = false;
  // Units per second.
  engine::Vec3 velocity;
  Controller2D* controller = nullptr;

  // ---- names, which no frame step reads (after the fields above, so that each frame reads few
  // cache lines of a grunt)
  engine::TemplateRef BonusItem;
  engine::TemplateRef HurtEffect;
  engine::TemplateRef DestroyEffect;
  // Not played by any step: the melee strike has no sound of its own.
  engine::SoundRef soundMeleeAttack;
  engine::SoundRef soundRangAttack;
  engine::SoundRef hurtSound;
  engine::SoundRef deadSound;
  // The shot: a template carrying a Projectile.
  engine::TemplateRef rangeprojectile;

  void Fields(engine::FieldVisitor& v) override;
  std::string Validate() override;
  std::string ValidateReferences() override;
  void OnStart() override;
  void OnFrame(float dt) override;
  void OnLateFrame(float dt) override;
  void OnDestroyed() override;
  void WarmFrameSteps(int stage) const override;

  void TakeDamage(float damage, engine::Vec2 force, engine::GameObject* instigator) override;
  void OnPlayerRespawnInThisCheckPoint(CheckPoint* checkpoint, Player& player) override;
  // The stun after a hit; a killing hit completes the death inside this call.
  engine::Routine PushBack(float delay);
  void SetForce(float x, float y) { velocity = {x, y, 0.0f}; }
  float CurrentHealth() const { return currentHealth; }
  engine::Vec2 Direction() const { return _direction; }

 private:
  void HitEvent();
  void Dead();
  void OnRespawn() {}
  void UpdateTurning(float dt);
  void LookForPlayer();
  void Chase(float dt);
  void Walk(float dt);
  void FireProjectile();
  engine::Routine FireObjectCo();
  engine::Routine CheckMeleeAttack(float delay);

  float currentHealth = 50.0f;
  engine::Vec2 _startPosition;
  engine::Vec2 _startScale{1.0f, 1.0f};
  engine::Vec2 pushForce;
  float _directionFace = 0.0f;
};

}  // namespace game
