#pragma once
// The one player character of a level. It keeps its own velocity, integrates gravity itself, turns
// control input into a target speed and moves through its Controller2D once per frame, in its late
// step. One class, several sources by concern:
//   player.cpp           creation, fields, the frame and late step, physics look-ups
//   player_movement.cpp  running, jumping, walls, facing, forces
//   player_modes.cpp     ladders, water, jetpack, sprint and slide, hanging
//   player_health.cpp    damage, blinking, god mode, death, respawn, teleport, game-state reactions
//   player_input.cpp     keyboard mapping, animation parameters, grenades and the other attacks
// The game flow relies on isPlaying, Kill, RespawnAt, Health, maxHealth and the two energies.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/render/animator.h"
#include "game/combat/i_can_take_damage.h"
#include "game/flow/i_listener.h"

namespace engine {
class Animator;
class AudioSource;
class BoxCollider2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Controller2D;
class MeleeAttack;
class RangeAttack;

class Player final : public engine::Component, public IListener, public ICanTakeDamage {
 public:
  static constexpr std::string_view kTypeName = "Player";

  // The medium the character moves in; selects the parameter set.
  enum class State : std::int32_t { Ground = 0, Water = 1, Jetpack = 2 };

  // One set of run and jump tuning; timeToJumpApex must be positive.
  struct PlayerParameter {
    float moveSpeed = 3.0f;       // units per second
    float maxJumpHeight = 3.0f;   // units, jump key held
    float minJumpHeight = 1.0f;   // units, jump key tapped
    float timeToJumpApex = 0.4f;  // seconds to the top of a full jump
  };

  // ---- running and jumping
  // The horizontal input is fixed to the facing direction.
  bool AutoRun = false;
  State PlayerState = State::Ground;
  PlayerParameter GroundParameter;
  PlayerParameter WaterZoneParameter;
  // Jump allowance restored by each ground jump (the ground jump plus the air jumps).
  int numberOfJumpMax = 2;
  engine::TemplateRef JumpEffect;
  engine::SoundRef jumpSound;
  float jumpSoundVolume = 0.5f;
  engine::SoundRef landSound;
  float landSoundVolume = 0.5f;
  bool allowMeleeAttack = false;
  bool allowRangeAttack = false;
  bool allowThrowGrenade = false;
  // Degrees above the horizontal.
  float angleThrow = 60.0f;
  float throwForce = 300.0f;
  // Where grenades appear (usually a child of the player).
  engine::ObjectRef throwPosition;
  engine::TemplateRef _Grenade;
  engine::SoundRef rangeAttackSound;
  float rangeAttackSoundVolume = 0.5f;
  engine::SoundRef meleeAttackSound;
  float meleeAttackSoundVolume = 0.5f;
  // The weapons on this object, found at the start (either may be missing).
  game::RangeAttack* rangeAttack = nullptr;
  game::MeleeAttack* meleeAttack = nullptr;

  // Units per second; z stays 0.
  engine::Vec3 velocity;
  // x in {-1, 0, 1}, y in {-1, 0}; y = -1 drops through one-way platforms.
  engine::Vec2 input;
  Controller2D* controller = nullptr;
  engine::Animator* anim = nullptr;
  // Obeys controls and can be hurt; set by the game manager when the level starts.
  bool isPlaying = false;

  // ---- walls
  bool allowSlideWall = false;
  // Fastest descent while wall sliding, units per second.
  float wallSlideSpeedMax = 1.5f;
  // Seconds the character stays stuck to a wall after it stops pushing into it.
  float wallStickTime = 0.25f;
  // Away speed and up speed of the three wall jumps (into the wall, no input, away from it).
  engine::Vec2 wallJumpClimb{3.0f, 10.0f};
  engine::Vec2 wallJumpOff{3.0f, 6.0f};
  engine::Vec2 wallLeap{15.0f, 9.0f};
  engine::SoundRef wallSlideSound;
  float wallSlideSoundVolume = 0.5f;

  // ---- ladders and water
  // Units per second.
  float climbSpeed = 3.0f;
  // On a ladder; the controller lets a climbing player pass through ordinary floors.
  bool isClimbing = false;
  engine::SoundRef waterIN;
  engine::SoundRef waterOUT;

  // ---- jetpack: fuel 0..100
  // Upward speed while firing, units per second.
  float jetpackForce = 5.0f;
  float jetpackEnegry = 100.0f;
  // Fuel per second of flight.
  float jetpackUseSpeed = 25.0f;
  bool allowAutoRecharge = false;
  // Fuel per second while refilling.
  float jetpackRechargeSpeed = 7.0f;
  // The flame shown while the jetpack fires.
  engine::ObjectRef jetpackEngine;

  // ---- sprint and slide: energy 0..100
  // Horizontal speed while sprinting, units per second.
  float runningSpeed = 6.0f;
  float runningEnegry = 100.0f;
  // Energy per second of sprint, and regained per second.
  float runningUseSpeed = 30.0f;
  float runningRechargeSpeed = 10.0f;
  // Seconds.
  float slidingTime = 0.5f;
  engine::SoundRef SoundSlide;

  // ---- hanging under "ClimbOnTop" objects
  bool allowClimbOnTop = false;

  // ---- health
  int maxHealth = 100;
  // Made where the damage came from.
  engine::TemplateRef HurtEffect;
  engine::SoundRef hurtSound;
  float hurtSoundVolume = 0.5f;
  engine::SoundRef deadSound;
  float deadSoundVolume = 0.5f;
  // Seconds of the blinking period after a hit (cut to whole 0.4 s blinks).
  float blinking = 3.0f;
  engine::Color blinkColor{0.2f, 0.2f, 0.2f, 1.0f};
  // Invulnerable, and deadly to enemies on contact.
  bool GodMode = false;
  // Seconds of a god mode (cut to whole 0.2 s blinks).
  float godTimer = 7.0f;
  engine::Color godBlinkColor{0.2f, 0.2f, 0.2f, 1.0f};
  // The object whose SpriteRenderer is tinted by blinking and faded by teleporting.
  engine::ObjectRef imageCharacterSprite;

  // ---- operations: running and jumping (each refuses while not playing unless it says otherwise)
  // Holds the horizontal input left (or right) and turns to face that way.
  void MoveLeft();
  void MoveRight();
  // Lets go of the direction (not in auto-run); on a ladder it also stops the climb, and it ends a sprint.
  void StopMove();
  // Climbs down in a ladder zone; otherwise holds down (drops through one-way platforms).
  void MoveDown();
  // A ground jump, air jump, swim stroke, wall jump or ladder jump, whichever applies.
  void Jump();
  // The jump key was released: cuts the rise to the short jump.
  void JumpOff();
  // Fires or strikes through the weapon components of this object.
  void RangeAttack();
  void MeleeAttack();
  // Throws a grenade for one of the game manager's bombs (even while not playing).
  void ThrowGrenade();
  // Replaces the velocity (units per second); damage sources throw the player back with it.
  void SetForce(engine::Vec2 force);
  // The velocity that throws the player away from x (to the right when level with it) at 10 to 15
  // units per second, its vertical motion reversed at 5 to maxUpDown: a falling player bounces up,
  // a rising or standing one is pushed down.
  engine::Vec2 ThrowBackFrom(float x, float maxUpDown = 15.0f) const;
  // Adds to the velocity (units per second).
  void AddForce(engine::Vec2 force);

  // ---- operations: modes
  // Climbs up in a ladder zone; in any case ends a hang.
  void MoveUp();
  // Stops the vertical motion (the climb).
  void StopLadder();
  // Fires the jetpack while there is fuel, until StopUseJetpack or an empty tank.
  void UseJetpack();
  void StopUseJetpack();
  // Starts a sprint, or a slide while sprinting (always a slide in auto-run).
  void RunAndSlide();

  // ---- operations: health
  // Current health; maxHealth at the start, 0 after a death.
  int Health() const { return health_; }
  // Set by nothing in the game; read by bosses.
  bool isFinish() const { return isFinish_; }
  // Adds health up to maxHealth (a negative amount takes some away, never killing).
  void GiveHealth(int hearthToGive, engine::GameObject* instigator);
  // Ends the player's life (does nothing while not playing).
  void Kill();
  // Puts the player back in play at pos, facing checkpointDir (+1 right, -1 left).
  void RespawnAt(engine::Vec2 pos, int checkpointDir);
  // Fades out over timer seconds in smoothTranparent steps, moves to newPos and fades back in;
  // the player does not play meanwhile.
  void Teleport(engine::Transform& newPos, float timer, float smoothTranparent);
  // The routine behind Teleport; teleporters start it on the player themselves.
  engine::Routine TeleportCo(engine::Transform& newPos, float timer, float smoothTranparent);

  void TakeDamage(float damage, engine::Vec2 force, engine::GameObject* instigator) override;
  void IPlay() override;
  void ISuccess() override;
  void IPause() override;
  void IUnPause() override;
  void IGameOver() override;
  void IOnRespawn() override;

  // ---- the player's own state: others may read it, only the player writes it
  // Core motion, computed by SetupParameter from the active set.
  float accelerationTimeAirborne = 0.2f;
  float accelerationTimeGrounded = 0.1f;
  float moveSpeed = 0.0f;
  float maxJumpHeight = 0.0f;
  float minJumpHeight = 0.0f;
  float timeToJumpApex = 0.0f;
  float gravity = 0.0f;
  float maxJumpVelocity = 0.0f;
  float minJumpVelocity = 0.0f;
  float velocityXSmoothing = 0.0f;
  int numberOfJumpLeft = 0;
  bool isPlayedLandSound = false;
  bool isFacingRight = true;

  // Mode state.
  float timeToWallUnstick = 0.0f;
  bool wallSliding = false;
  int wallDirX = 0;
  bool isInLadderZone = false;
  bool isUsingJetpack = false;
  bool allowRechargeJetpack = false;
  bool isRunning = false;
  bool allowRechargeRunning = false;
  bool isSliding = false;
  bool allowClimpOnTopAgain = false;
  bool isClimbOnTop = false;
  bool isBlinking = false;

  // ---- call points
  void Fields(engine::FieldVisitor& v) override;
  std::string Validate() override;
  bool HandleMessage(std::string_view name) override;
  void OnCreate() override;
  void OnStart() override;
  void OnFrame(float dt) override;
  void OnLateFrame(float dt) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnLeftScreen() override;

 private:
  // Dead and fallen out of every camera's sight: the body rests there until a respawn, instead of
  // falling for ever after the last life.
  bool bodyOutOfSight_ = false;
  // The sprite's place under the box as the template sets it, read at the start.
  engine::Vec3 spriteRest_;
  bool spriteRestKnown_ = false;
  // The wall-slide loop, added at the start.
  engine::AudioSource* soundFx = nullptr;
  int health_ = 100;
  bool isFinish_ = false;
  // What the running slide will put back, and the routines a god item may cut short.
  engine::Vec2 slideSavedSize;
  engine::Vec2 slideSavedOffset;
  int slideRoutine = 0;
  int runningBreakRoutine = 0;
  int blinkRoutine = 0;

  // player.cpp
  void SetupParameter();
  engine::BoxCollider2D* Box() const;
  // The box of the collider's own size, centred on the player, overlaps nothing solid.
  bool BoxTestPasses() const;
  // The layers the player's controller moves against (every layer without one).
  engine::LayerMask CollisionMask() const;
  // The "Kill" message: dies through LevelManager::KillPlayer when the level has one.
  void KillByMessage();
  // The first thing straight above within 2 units is tagged "ClimbOnTop".
  bool ClimbOnTopAbove() const;
  // The collider of the controller's closest hit is on the layer "Ground".
  bool ClosestHitOnGround() const;
  // Lowers the sprite onto the ground under the box's centre: on a slope the box rests on one
  // lower corner, so its bottom edge floats above the surface in the middle.
  void SitSpriteOnGround();
  void MakeEffect(const engine::TemplateRef& effect, engine::Vec3 position, float rotation);
  void SetTint(engine::Color c);
  void ShowJetpackEngine(bool show);

  // player_movement.cpp
  void UpdateHorizontalSpeed(float dt);
  void UpdateWallSlide(float dt);
  void ApplyGravity(float dt);
  void CheckLanding();
  void WallJump();
  void GroundOrAirJumpEffects();
  void Flip();

  // player_modes.cpp
  void UpdateJetpack(float dt);
  void UpdateSprint(float dt);
  void CheckClimbOnTop();
  // The head bumped into something: a Block there takes a strike.
  void CheckBox();
  // Standing on a Spring launches the player from its pushHeight.
  void CheckSpring();
  void StopRunning();
  void OnWaterEnter();
  void OnWaterExit();
  // Finishes at once what a stopped slide or sprint cool-down would have finished.
  void FinishInterruptedModes();
  engine::Routine RunningBreak();
  engine::Routine Slide();
  engine::Routine ClimbOnTopCo();

  // player_health.cpp
  void StartBlinking();
  void StartGodMode(engine::GameObject& item);
  void KillOnContact(engine::Collider& other);
  void ResetAnimation();
  engine::Routine BlinkEffecrCo();
  engine::Routine GodmodeCo();
  engine::Routine RestartGameCo();

  // player_input.cpp
  void HandleInput();
  void HandleAnimation();
  // The animator's parameters HandleAnimation sets every frame.
  struct AnimationParams {
    engine::Animator::Param speed{"speed"};
    engine::Animator::Param heightSpeed{"height_speed"};
    engine::Animator::Param grounded{"isGrounded"};
    engine::Animator::Param wall{"isWall"};
    engine::Animator::Param inWater{"isInWater"};
    engine::Animator::Param climbLadder{"isClimbLadder"};
    engine::Animator::Param usingJetpack{"isUsingJetpack"};
    engine::Animator::Param running{"running"};
    engine::Animator::Param sliding{"isSliding"};
    engine::Animator::Param climbOnTop{"isClimbOnTop"};
  };
  AnimationParams animParams_;

};

}  // namespace game
