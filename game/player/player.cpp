/*
 * Sets up the player and runs its frame in two halves. OnCreate finds the controller and animator
 * and derives the jump physics; OnStart fills in health, jumps, weapons and the wall-slide sound.
 * OnFrame turns input into velocity using the contacts of the previous move, and OnLateFrame
 * spends that velocity in a single controller move, then reacts to the new contacts and fits the
 * sprite to the ground. Triggers switch the water, ladder and god modes, while the look-ups at the
 * end serve the movement and mode code.
 */
#include "game/player/player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/combat/melee_attack.h"
#include "game/combat/range_attack.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/motion/controller_2d.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(Player);

namespace {

// Indexed by the numeric value of State, so the order must follow the enum: 0 Ground, 1 Water, 2
// Jetpack.
constexpr std::array<std::string_view, 3> kStateNames = {"Ground", "Water", "Jetpack"};

// The level's player on a ladder passes through floors and ceilings (one-way platforms still hold
// it); every other character is stopped as usual.
bool ClimbingPlayerPasses(const engine::GameObject& self) {
  const GameManager* gm = GameManager::Instance;
  return gm != nullptr && gm->Player != nullptr && gm->Player->isClimbing && self.GetComponent<Player>() != nullptr;
}

// Scene files name a parameter set's values "GroundParameter.moveSpeed" and so on.
void ParameterFields(engine::FieldVisitor& v, Player::PlayerParameter& p, std::string_view moveSpeed,
                     std::string_view maxJumpHeight, std::string_view minJumpHeight, std::string_view apex) {
  // Jump physics divide by the time to the apex: it may not be near 0.
  v(moveSpeed, p.moveSpeed, engine::FieldRange{0, 100});
  v(maxJumpHeight, p.maxJumpHeight, engine::FieldRange{0, 100});
  v(minJumpHeight, p.minJumpHeight, engine::FieldRange{0, 100});
  // Gravity grows with the inverse square of this time: at the lower bound of 0.05 s, a 3 unit
  // jump already gives a gravity of -2400.
  v(apex, p.timeToJumpApex, engine::FieldRange{0.05, 10});
}

}  // namespace

// Scene files refer to values by these strings, so a string keeps its spelling even if the member
// behind it is renamed.
void Player::Fields(engine::FieldVisitor& v) {
  using engine::FieldUse;
  // Running and jumping.
  v("AutoRun", AutoRun);
  v.Enum("PlayerState", PlayerState, kStateNames);
  ParameterFields(v, GroundParameter, "GroundParameter.moveSpeed", "GroundParameter.maxJumpHeight",
                  "GroundParameter.minJumpHeight", "GroundParameter.timeToJumpApex");
  ParameterFields(v, WaterZoneParameter, "WaterZoneParameter.moveSpeed", "WaterZoneParameter.maxJumpHeight",
                  "WaterZoneParameter.minJumpHeight", "WaterZoneParameter.timeToJumpApex");
  v("numberOfJumpMax", numberOfJumpMax);
  v("JumpEffect", JumpEffect);
  v("jumpSound", jumpSound);
  v("jumpSoundVolume", jumpSoundVolume);
  v("landSound", landSound);
  v("landSoundVolume", landSoundVolume);
  v("allowMeleeAttack", allowMeleeAttack);
  v("allowRangeAttack", allowRangeAttack);
  v("allowThrowGrenade", allowThrowGrenade);
  v("angleThrow", angleThrow);
  v("throwForce", throwForce);
  v("throwPosition", throwPosition);
  v("_Grenade", _Grenade);
  v("rangeAttackSound", rangeAttackSound);
  v("rangeAttackSoundVolume", rangeAttackSoundVolume);
  v("meleeAttackSound", meleeAttackSound);
  v("meleeAttackSoundVolume", meleeAttackSoundVolume);
  v("velocity", velocity, FieldUse::State);
  v("input", input, FieldUse::State);
  v("isPlaying", isPlaying, FieldUse::State);
  // Walls.
  v("allowSlideWall", allowSlideWall);
  v("wallSlideSpeedMax", wallSlideSpeedMax);
  v("wallStickTime", wallStickTime);
  v("wallJumpClimb", wallJumpClimb);
  v("wallJumpOff", wallJumpOff);
  v("wallLeap", wallLeap);
  v("wallSlideSound", wallSlideSound);
  v("wallSlideSoundVolume", wallSlideSoundVolume);
  // Ladders and water.
  v("climbSpeed", climbSpeed);
  v("isClimbing", isClimbing, FieldUse::State);
  v("waterIN", waterIN);
  v("waterOUT", waterOUT);
  // Jetpack.
  v("jetpackForce", jetpackForce);
  v("jetpackEnegry", jetpackEnegry);
  v("jetpackUseSpeed", jetpackUseSpeed);
  v("allowAutoRecharge", allowAutoRecharge);
  v("jetpackRechargeSpeed", jetpackRechargeSpeed);
  v("jetpackEngine", jetpackEngine);
  // Sprint and slide.
  v("runningSpeed", runningSpeed);
  v("runningEnegry", runningEnegry);
  v("runningUseSpeed", runningUseSpeed);
  v("runningRechargeSpeed", runningRechargeSpeed);
  v("slidingTime", slidingTime);
  v("SoundSlide", SoundSlide);
  v("allowClimbOnTop", allowClimbOnTop);
  // Health.
  v("maxHealth", maxHealth);
  v("Health", health_, FieldUse::State);
  v("HurtEffect", HurtEffect);
  v("hurtSound", hurtSound);
  v("hurtSoundVolume", hurtSoundVolume);
  v("deadSound", deadSound);
  v("deadSoundVolume", deadSoundVolume);
  v("blinking", blinking);
  v("blinkColor", blinkColor);
  v("GodMode", GodMode, FieldUse::State);
  v("godTimer", godTimer);
  v("godBlinkColor", godBlinkColor);
  v("imageCharacterSprite", imageCharacterSprite, "SpriteRenderer");
  v("isFinish", isFinish_, FieldUse::State);
  // The player's own state, for the state dump.
  v("accelerationTimeAirborne", accelerationTimeAirborne, FieldUse::State);
  v("accelerationTimeGrounded", accelerationTimeGrounded, FieldUse::State);
  v("moveSpeed", moveSpeed, FieldUse::State);
  v("maxJumpHeight", maxJumpHeight, FieldUse::State);
  v("minJumpHeight", minJumpHeight, FieldUse::State);
  v("timeToJumpApex", timeToJumpApex, FieldUse::State);
  v("gravity", gravity, FieldUse::State);
  v("maxJumpVelocity", maxJumpVelocity, FieldUse::State);
  v("minJumpVelocity", minJumpVelocity, FieldUse::State);
  v("velocityXSmoothing", velocityXSmoothing, FieldUse::State);
  v("numberOfJumpLeft", numberOfJumpLeft, FieldUse::State);
  v("isPlayedLandSound", isPlayedLandSound, FieldUse::State);
  v("isFacingRight", isFacingRight, FieldUse::State);
  v("timeToWallUnstick", timeToWallUnstick, FieldUse::State);
  v("wallSliding", wallSliding, FieldUse::State);
  v("wallDirX", wallDirX, FieldUse::State);
  v("isInLadderZone", isInLadderZone, FieldUse::State);
  v("isUsingJetpack", isUsingJetpack, FieldUse::State);
  v("allowRechargeJetpack", allowRechargeJetpack, FieldUse::State);
  v("isRunning", isRunning, FieldUse::State);
  v("allowRechargeRunning", allowRechargeRunning, FieldUse::State);
  v("isSliding", isSliding, FieldUse::State);
  v("allowClimpOnTopAgain", allowClimpOnTopAgain, FieldUse::State);
  v("isClimbOnTop", isClimbOnTop, FieldUse::State);
  v("isBlinking", isBlinking, FieldUse::State);
}

std::string Player::Validate() {
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!(GroundParameter.timeToJumpApex > 0.0f)) return "GroundParameter.timeToJumpApex must be above 0";
  if (!(WaterZoneParameter.timeToJumpApex > 0.0f)) return "WaterZoneParameter.timeToJumpApex must be above 0";
  // HealthBar divides by maxHealth, so it may not be zero.
  if (maxHealth <= 0) return "maxHealth must be above 0";
  return {};
}

bool Player::HandleMessage(std::string_view name) {
  // The operations a screen button, a trigger or an animation event may name.
  struct Entry {
    std::string_view name;
    void (Player::*operation)();
  };
  // "Kill" leads to KillByMessage, not to Kill, so that a death by message takes the route through
  // the level.
  static constexpr Entry kOperations[] = {
      {"MoveLeft", &Player::MoveLeft},       {"MoveRight", &Player::MoveRight},
      {"StopMove", &Player::StopMove},       {"MoveUp", &Player::MoveUp},
      {"MoveDown", &Player::MoveDown},       {"StopLadder", &Player::StopLadder},
      {"Jump", &Player::Jump},               {"JumpOff", &Player::JumpOff},
      {"UseJetpack", &Player::UseJetpack},   {"StopUseJetpack", &Player::StopUseJetpack},
      {"RunAndSlide", &Player::RunAndSlide}, {"RangeAttack", &Player::RangeAttack},
      {"MeleeAttack", &Player::MeleeAttack}, {"ThrowGrenade", &Player::ThrowGrenade},
      {"Kill", &Player::KillByMessage},
  };
  for (const Entry& e : kOperations) {
    if (e.name == name) {
      (this->*e.operation)();
      return true;
    }
  }
  return false;
}

void Player::OnCreate() {
  // Gives the controllers the rule that lets a climbing player through floors. It reads the game
  // manager at the time of each query, so it can be installed before the level's player is known.
  Controller2D::SetClimbingPlayerCheck(&ClimbingPlayerPasses);
  controller = gameObject().GetComponent<Controller2D>();
  // The animator sits with the sprite, which may be a child drawn at the feet.
  anim = gameObject().GetComponentInChildren<engine::Animator>(true);
  // Needed before the first frame, since gravity and both jump speeds are zero until this has run.
  SetupParameter();
  isPlaying = false;
}

void Player::OnStart() {
  // The sign of the horizontal scale is the facing, so a character placed mirrored in the scene
  // starts out facing left.
  isFacingRight = transform().LocalScale().x > 0.0f;
  health_ = maxHealth;
  numberOfJumpLeft = numberOfJumpMax;
  rangeAttack = gameObject().GetComponent<game::RangeAttack>();
  meleeAttack = gameObject().GetComponent<game::MeleeAttack>();
  ShowJetpackEngine(false);
  // The source is created here rather than expected on the object, and the pointer is kept so that
  // the looping sound can be controlled later.
  soundFx = &gameObject().AddComponent<engine::AudioSource>();
  soundFx->clip = wallSlideSound;
  soundFx->loop = true;
  soundFx->SetVolume(wallSlideSoundVolume);
  // Must follow the facing computed above, because auto-run holds the direction the character
  // starts in.
  if (AutoRun) input.x = isFacingRight ? 1.0f : -1.0f;
}

// Copies the active parameter set and derives gravity and the two jump speeds from it. Jetpack has
// no set of its own and keeps the values copied last. It also changes the vertical velocity, so a
// call in mid-play is felt as motion.
void Player::SetupParameter() {
  if (PlayerState == State::Ground || PlayerState == State::Water) {
    const PlayerParameter& p = PlayerState == State::Ground ? GroundParameter : WaterZoneParameter;
    moveSpeed = p.moveSpeed;
    maxJumpHeight = p.maxJumpHeight;
    minJumpHeight = p.minJumpHeight;
    timeToJumpApex = p.timeToJumpApex;
  }
  // Follows from height = gravity * time^2 / 2. With a height of 3 and an apex time of 0.4 s,
  // gravity is -6 / 0.16 = -37.5 and the full jump starts at 37.5 * 0.4 = 15 units per second.
  gravity = -(2.0f * maxJumpHeight) / (timeToJumpApex * timeToJumpApex);
  maxJumpVelocity = std::fabs(gravity) * timeToJumpApex;
  // The speed that just reaches minJumpHeight under the same gravity: for 1 unit, the square root
  // of 2 * 37.5 * 1, about 8.66.
  minJumpVelocity = std::sqrt(2.0f * std::fabs(gravity) * minJumpHeight);
  char line[96];
  std::snprintf(line, sizeof line, "Gravity: %g  Jump Velocity: %g", gravity, maxJumpVelocity);
  engine::Log(line);
  // Switching to the ground set replaces the vertical speed with that of a short jump. Other
  // states keep a tenth of it, so a fall at -10 goes on at -1.
  if (PlayerState == State::Ground) {
    velocity.y = minJumpVelocity;
  } else {
    velocity.y *= 0.1f;
  }
}

void Player::OnFrame(float dt) {
  if (controller == nullptr) return;
  // Input comes first so that the steps below work with this frame's controls. None of them moves
  // the body; that happens in OnLateFrame.
  HandleInput();
  HandleAnimation();
  // Comes from the controller's last move and is refreshed before the speed and wall-slide steps.
  wallDirX = controller->collisions.faceDir;
  UpdateHorizontalSpeed(dt);
  UpdateWallSlide(dt);
  ApplyGravity(dt);
  CheckLanding();
}

void Player::OnLateFrame(float dt) {
  if (controller == nullptr) return;
  // OnFrame still applies gravity to a resting body, so the velocity is cleared every frame
  // instead of being left to build up.
  if (bodyOutOfSight_) {
    velocity = {};
    return;
  }
  CheckClimbOnTop();
  // Only the horizontal part is stopped: a player who is out of play can still fall to the ground.
  if (!isPlaying) velocity.x = 0.0f;
  UpdateJetpack(dt);
  UpdateSprint(dt);
  // The velocity is per second and the move per frame: 3 units per second over 0.02 s is 0.06
  // units. The contacts read below are the result of this call.
  controller->Move(velocity * dt, input, false);
  const auto& c = controller->collisions;
  // Without this, gravity would pile up while standing, and a bumped head would stay pressed to
  // the ceiling until gravity had used up the rise. It has to come before CheckSpring, whose
  // launch it would otherwise wipe out.
  if (c.above || c.below) velocity.y = 0.0f;
  if (c.above) CheckBox();
  if (c.below) {
    // Touching ground allows the jetpack to recharge and, if the character has that ability, a new
    // hang.
    allowRechargeJetpack = true;
    allowClimpOnTopAgain = allowClimbOnTop;
    CheckSpring();
  }
  // Runs after the move because it measures from the box's new position.
  SitSpriteOnGround();
}

void Player::SitSpriteOnGround() {
  engine::GameObject* sprite = imageCharacterSprite.Get();
  const engine::BoxCollider2D* box = Box();
  // Only a sprite drawn by a child of the player can be moved apart from the box.
  if (sprite == nullptr || box == nullptr || sprite == &gameObject()) return;
  // The rest position is read once and later offsets start from it. Starting from the current
  // position would sink the sprite further every frame.
  if (!spriteRestKnown_) {
    spriteRest_ = sprite->transform().LocalPosition();
    spriteRestKnown_ = true;
  }
  // Stays 0 in the air, which brings the sprite back to its rest position.
  float gap = 0.0f;
  if (controller->collisions.below) {
    const engine::Bounds b = box->bounds();
    const float halfWidth = 0.5f * (b.max.x - b.min.x);
    // The deepest a 45 degree slope can lie under the centre while a corner stands on the ground.
    const float reach = halfWidth + controller->skinWidth;
    // The ray starts one skin width above the middle of the box's bottom edge, so that ground
    // level with the edge is still hit from outside. That extra distance is taken off again below.
    const engine::Vec2 foot{0.5f * (b.min.x + b.max.x), b.min.y};
    const engine::RaycastHit2D hit = scene().Module<engine::PhysicsWorld>().Raycast(
        foot + engine::Vec2{0.0f, controller->skinWidth}, {0.0f, -1.0f}, reach + controller->skinWidth,
        controller->collisionMask);
    // Standing on a slope, or over one at its crest; at the edge of a step or a ledge the feet stay
    // with the box.
    const bool sloped = controller->collisions.slopeAngle > 0.0f || (hit && hit.normal.y < 0.999f);
    // With a box 1 unit wide and a skin of 0.015, reach is 0.515; a hit at 0.265 gives a gap of
    // 0.25. Ground above the foot would give a negative gap, which is clamped to 0. The normal
    // limit of 0.999 counts a tilt of more than about 2.6 degrees as a slope.
    if (hit && sloped) gap = std::clamp(hit.distance - controller->skinWidth, 0.0f, reach);
  }
  const engine::Vec3 scale = transform().LossyScale();
  // The gap is in world units but the sprite's position is in the player's scaled space: 0.25
  // under a scale of 2 becomes 0.125. The absolute value keeps the shift downwards, and a zero
  // scale gives no shift.
  const float localGap = scale.y != 0.0f ? gap / std::fabs(scale.y) : 0.0f;
  const engine::Vec3 place{spriteRest_.x, spriteRest_.y - localGap, spriteRest_.z};
  // On flat ground the result is the same from frame to frame, so the transform is left untouched.
  if (!(sprite->transform().LocalPosition() == place)) sprite->transform().SetLocalPosition(place);
}

void Player::OnTriggerEnter(engine::Collider& other) {
  // Zones and items entered while out of play are ignored, whereas OnTriggerExit has no such test.
  if (!isPlaying) return;
  if (other.CompareTag("Water")) {
    OnWaterEnter();
  } else if (other.CompareTag("Ladder")) {
    isInLadderZone = true;
  } else if (other.CompareTag("GodItem")) {
    StartGodMode(other.gameObject());
  } else if (GodMode) {
    KillOnContact(other);
  }
}

void Player::OnTriggerExit(engine::Collider& other) {
  // Handled even while not playing, or a player who dies on a ladder would keep the zone flag
  // after leaving it.
  if (other.CompareTag("Water")) {
    OnWaterExit();
  } else if (other.CompareTag("Ladder")) {
    isInLadderZone = false;
    // Also ends the pass through floors, which ClimbingPlayerPasses grants only while this flag is
    // set.
    isClimbing = false;
  }
}

engine::BoxCollider2D* Player::Box() const {
  // The controller's own box is preferred; the look-up covers a missing controller or one without
  // a box.
  if (controller != nullptr && controller->boxcollider != nullptr) return controller->boxcollider;
  return gameObject().GetComponent<engine::BoxCollider2D>();
}

engine::LayerMask Player::CollisionMask() const {
  // Without a controller the player meets everything.
  return controller != nullptr ? controller->collisionMask : ~engine::LayerMask{0};
}

bool Player::BoxTestPasses() const {
  const engine::BoxCollider2D* box = Box();
  // Without a box there is nothing that could overlap, so the test passes.
  if (box == nullptr) return true;
  const engine::Vec2 centre = transform().Position().XY();
  // Uses the collider's size as it is now, so while the box is shrunk the answer is for the shrunk
  // box. The collider's offset plays no part.
  return scene().Module<engine::PhysicsWorld>().OverlapBox(centre, box->size, 0.0f, CollisionMask()) == nullptr;
}

bool Player::ClimbOnTopAbove() const {
  // Only the nearest hit counts, so a solid object in between hides the one to hang from. That
  // object's layer must also be in the collision mask to be found.
  const engine::RaycastHit2D hit = scene().Module<engine::PhysicsWorld>().Raycast(
      transform().Position().XY(), {0.0f, 1.0f}, 2.0f, CollisionMask());
  return hit && hit.collider->CompareTag("ClimbOnTop");
}

void Player::KillByMessage() {
  // A death goes through the level, so that the game over and the lives count run too.
  if (LevelManager::Instance != nullptr) LevelManager::Instance->KillPlayer();
  else Kill();
}

bool Player::ClosestHitOnGround() const {
  // Through the handle: the hit may be from a move before its object was destroyed.
  const engine::GameObject* wall = controller->collisions.ClosestHit.object.Get();
  return wall != nullptr && wall->layer() == engine::Layers::NameToLayer("Ground");
}

void Player::MakeEffect(const engine::TemplateRef& effect, engine::Vec3 position, float rotation) {
  if (!effect.Empty()) scene().Instantiate(effect, position, rotation);
}

void Player::SetTint(engine::Color c) {
  engine::GameObject* o = imageCharacterSprite.Get();
  if (o == nullptr) return;
  // Replaces the whole colour, alpha included, so a tint also overrides a fade in progress.
  if (auto* sprite = o->GetComponent<engine::SpriteRenderer>()) sprite->color = c;
}

void Player::ShowJetpackEngine(bool show) {
  // The flame is optional: without one the jetpack's look does not change.
  if (engine::GameObject* engineObject = jetpackEngine.Get()) engineObject->SetActive(show);
}

}  // namespace game
