// Running, jumping, walls, facing and forces.

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/motion/controller_2d.h"
#include "game/player/player.h"
#include "game/ui/sound_manager.h"

namespace game {

// Eases velocity.x toward the input's target instead of setting it. velocityXSmoothing carries the
// damping state from call to call, so it must be left alone between calls unless the motion is
// meant to restart from rest.
void Player::UpdateHorizontalSpeed(float dt) {
  const float target = input.x * (isRunning ? runningSpeed : moveSpeed);
  const float smoothing = controller->collisions.below ? accelerationTimeGrounded : accelerationTimeAirborne;
  velocity.x = engine::SmoothDamp(velocity.x, target, velocityXSmoothing, smoothing, dt);
}

// The first call that meets all the slide conditions only marks the slide and fills
// timeToWallUnstick. Later calls hold x still while that timer lasts: pushing into the wall
// refills it, anything else runs it down. With a wallStickTime of 0.2 and dt of 0.05, letting go
// frees the character after about four calls.
void Player::UpdateWallSlide(float dt) {
  const auto& c = controller->collisions;
  wallSliding = false;
  const bool wallOnFacingSide = (c.left && wallDirX == -1) || (c.right && wallDirX == 1);
  const bool pushingIntoWall = input.x == static_cast<float>(wallDirX);
  if (timeToWallUnstick > 0.0f ||
      (allowSlideWall && wallOnFacingSide && !c.below && velocity.y < 0.0f && pushingIntoWall)) {
    // Only walls of the level proper hold a sliding character; walls of other layers neither
    // start nor stop the loop.
    if (ClosestHitOnGround()) {
      wallSliding = true;
      if (soundFx != nullptr && !soundFx->isPlaying()) soundFx->Play();
      if (timeToWallUnstick > 0.0f) {
        // Cleared together with the speed, or the next damping step would start from the old rate
        // of change.
        velocityXSmoothing = 0.0f;
        velocity.x = 0.0f;
        if (!pushingIntoWall) {
          timeToWallUnstick -= dt;
        } else {
          timeToWallUnstick = wallStickTime;
        }
      } else {
        timeToWallUnstick = wallStickTime;
      }
    }
  } else if (soundFx != nullptr && soundFx->isPlaying()) {
    soundFx->Stop();
  }
  // A running timer can keep the branch above active after the wall has ended, so the flag is
  // taken back here.
  if (!wallOnFacingSide) wallSliding = false;
}

// On a ladder velocity.y belongs to the climbing methods, so gravity stays out. Elsewhere the
// order matters: gravity first, then the slide limit, which turns -5 into -3 for a
// wallSlideSpeedMax of 3 and leaves upward speed alone, and last the hang, which cancels whatever
// remains.
void Player::ApplyGravity(float dt) {
  if (isClimbing) return;
  velocity.y += gravity * dt;
  if (wallSliding && velocity.y < -wallSlideSpeedMax) velocity.y = -wallSlideSpeedMax;
  if (isClimbOnTop) velocity.y = 0.0f;
}

// isPlayedLandSound works as a latch: the landing steps run once on touching ground and are armed
// again only after a call that finds no ground below.
void Player::CheckLanding() {
  const bool below = controller->collisions.below;
  if (below && !isPlayedLandSound) {
    isPlayedLandSound = true;
    timeToWallUnstick = 0.0f;
    isClimbing = false;
    SoundManager::PlaySfx(landSound, landSoundVolume);
  } else if (!below && isPlayedLandSound) {
    isPlayedLandSound = false;
  }
}

void Player::Jump() {
  if (!isPlaying) return;
  if (isClimbing) {
    // No stepping off a ladder while the body is inside solid ground.
    if (!BoxTestPasses()) return;
    isClimbing = false;
    velocity.y = minJumpVelocity;
    return;
  }
  if (wallSliding) {
    WallJump();
    return;
  }
  if (controller != nullptr && controller->collisions.below && PlayerState == State::Ground) {
    velocity.y = maxJumpVelocity;
    GroundOrAirJumpEffects();
    // The ground jump counts toward the allowance, because the air branch subtracts before it
    // tests. With numberOfJumpMax at 2, the first air jump brings the count to 1 and goes ahead,
    // the second brings it to 0 and does nothing; with 1 there is no air jump.
    numberOfJumpLeft = numberOfJumpMax;
  } else if (PlayerState == State::Water) {
    // Strokes are unlimited and leave the jump allowance alone.
    velocity.y = minJumpVelocity;
    SoundManager::PlaySfx(waterIN, 0.25f);
  } else {
    numberOfJumpLeft -= 1;
    if (numberOfJumpLeft >= 1) {
      velocity.y = minJumpVelocity;
      GroundOrAirJumpEffects();
    }
  }
  isClimbOnTop = false;
}

void Player::GroundOrAirJumpEffects() {
  MakeEffect(JumpEffect, transform().Position(), transform().Rotation());
  SoundManager::PlaySfx(jumpSound, jumpSoundVolume);
}

void Player::WallJump() {
  // A timer still running would make the next UpdateWallSlide hold x at zero and swallow the push
  // away from the wall.
  timeToWallUnstick = 0.0f;
  SoundManager::PlaySfx(jumpSound, jumpSoundVolume);
  const float away = static_cast<float>(-wallDirX);
  if (AutoRun) {
    // Must precede Flip, which refuses to turn a character that is still wall sliding.
    wallSliding = false;
    const float h = PlayerState == State::Water ? 1.0f : wallLeap.x;
    velocity = {h * away, wallLeap.y, 0.0f};
    Flip();
    // Auto-run turns round with the character.
    input.x = -input.x;
    return;
  }
  // Pushing into the wall hops up it, so the facing is kept and there is no Flip. The other two
  // cases leave the wall and turn round.
  if (input.x == static_cast<float>(wallDirX)) {
    velocity = {wallJumpClimb.x * away, wallJumpClimb.y, 0.0f};
  } else if (input.x == 0.0f) {
    wallSliding = false;
    velocity = {wallJumpOff.x * away, wallJumpOff.y, 0.0f};
    Flip();
  } else {
    wallSliding = false;
    velocity = {wallLeap.x * away, wallLeap.y, 0.0f};
    Flip();
  }
  isClimbOnTop = false;
}

// Only trims a fast rise: with minJumpVelocity at 8, a release at 15 drops to 8, while one at 5 or
// during a fall changes nothing.
void Player::JumpOff() {
  if (isPlaying && velocity.y > minJumpVelocity) velocity.y = minJumpVelocity;
}

void Player::MoveLeft() {
  if (!isPlaying) return;
  if (isClimbing && !BoxTestPasses()) return;
  input = {-1.0f, 0.0f};
  if (isFacingRight) Flip();
}

void Player::MoveRight() {
  if (!isPlaying) return;
  if (isClimbing && !BoxTestPasses()) return;
  input = {1.0f, 0.0f};
  if (!isFacingRight) Flip();
}

// The input is cleared even out of play, which Kill relies on since it drops isPlaying first.
// Ending the sprint needs isPlaying, so ISuccess and TeleportCo call this before clearing it.
void Player::StopMove() {
  if (!AutoRun) input = {0.0f, 0.0f};
  if (!isPlaying) return;
  if (isClimbing) velocity.y = 0.0f;
  if (isRunning) StopRunning();
}

void Player::Flip() {
  if (wallSliding) return;
  engine::Vec3 scale = transform().LocalScale();
  scale.x = -scale.x;
  transform().SetLocalScale(scale);
  isFacingRight = scale.x > 0.0f;
}

void Player::SetForce(engine::Vec2 force) { velocity = {force.x, force.y, 0.0f}; }

void Player::AddForce(engine::Vec2 force) { velocity += engine::Vec3(force.x, force.y, 0.0f); }

}  // namespace game
