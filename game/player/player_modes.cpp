// Ladders, water, jetpack, sprint and slide, hanging under "ClimbOnTop" objects.

#include <cmath>

#include "engine/core/component_ref.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/animator.h"
#include "game/combat/block.h"
#include "game/motion/controller_2d.h"
#include "game/objects/spring.h"
#include "game/player/player.h"
#include "game/ui/sound_manager.h"

namespace game {

namespace {
// Energies and fuel are percentages.
constexpr float kFull = 100.0f;
// Slower than this (units per second) counts as standing still for the sprint.
constexpr float kStillSpeed = 0.1f;
// Energy a sprint needs to start.
constexpr float kSprintStartEnergy = 10.0f;
}  // namespace

// ---- ladders

void Player::MoveUp() {
  if (isPlaying && isInLadderZone) {
    isClimbing = true;
    velocity.y = climbSpeed;
  }
  isClimbOnTop = false;
}

void Player::MoveDown() {
  if (isPlaying && isInLadderZone) {
    isClimbing = true;
    velocity.y = -climbSpeed;
  } else {
    // Down also cancels the horizontal input, and drops through one-way platforms.
    input = {0.0f, -1.0f};
  }
  isClimbOnTop = false;
}

void Player::StopLadder() {
  if (isPlaying) velocity.y = 0.0f;
}

// ---- water

void Player::OnWaterEnter() {
  SoundManager::PlaySfx(waterIN);
  PlayerState = State::Water;
  StopRunning();
  SetupParameter();
}

void Player::OnWaterExit() {
  SoundManager::PlaySfx(waterOUT);
  PlayerState = State::Ground;
  SetupParameter();
}

// ---- jetpack

void Player::UseJetpack() {
  if (!isPlaying || !(jetpackEnegry > 0.0f)) return;
  isUsingJetpack = true;
  allowRechargeJetpack = false;
  ShowJetpackEngine(true);
  isClimbOnTop = false;
}

void Player::StopUseJetpack() {
  if (!isPlaying) return;
  isUsingJetpack = false;
  ShowJetpackEngine(false);
}

void Player::UpdateJetpack(float dt) {
  if (isUsingJetpack && jetpackEnegry > 0.0f) {
    // The thrust replaces this frame's gravity.
    velocity.y = jetpackForce;
    jetpackEnegry -= jetpackUseSpeed * dt;
    if (jetpackEnegry <= 0.0f) StopUseJetpack();
  } else if (allowRechargeJetpack && allowAutoRecharge) {
    jetpackEnegry += jetpackRechargeSpeed * dt;
  }
  jetpackEnegry = engine::Clamp(jetpackEnegry, 0.0f, kFull);
}

// ---- sprint and slide

void Player::RunAndSlide() {
  if (AutoRun || isRunning) {
    if (!isSliding) slideRoutine = StartRoutine(Slide());
    return;
  }
  if (PlayerState == State::Ground && controller != nullptr && controller->collisions.below &&
      std::fabs(velocity.x) > kStillSpeed && runningEnegry >= kSprintStartEnergy) {
    isRunning = true;
    allowRechargeRunning = false;
  }
}

void Player::UpdateSprint(float dt) {
  if (isRunning && runningEnegry > 0.0f) {
    runningEnegry -= runningUseSpeed * dt;
    if (runningEnegry <= 0.0f || std::fabs(velocity.x) < kStillSpeed) StopRunning();
  } else if (allowRechargeRunning) {
    runningEnegry += runningRechargeSpeed * dt;
  }
  runningEnegry = engine::Clamp(runningEnegry, 0.0f, kFull);
}

void Player::StopRunning() {
  if (isRunning) runningBreakRoutine = StartRoutine(RunningBreak());
}

engine::Routine Player::RunningBreak() {
  isRunning = false;
  co_await engine::WaitSeconds(1.0f);
  allowRechargeRunning = true;
}

engine::Routine Player::Slide() {
  isSliding = true;
  SoundManager::PlaySfx(SoundSlide);
  // A handle, not a pointer: the collider may be gone when the wait is over.
  const engine::ComponentRef<engine::BoxCollider2D> box = Box();
  if (box != nullptr) {
    slideSavedSize = box->size;
    slideSavedOffset = box->offset;
    // Half as tall with the bottom edge kept: the head comes down, the feet stay.
    box->size = {slideSavedSize.x, slideSavedSize.y * 0.5f};
    box->offset = {slideSavedOffset.x, -0.5f * box->size.y};
    box->Refresh();
  }
  co_await engine::WaitSeconds(slidingTime);
  isSliding = false;
  if (engine::BoxCollider2D* restored = box.Get()) {
    restored->size = slideSavedSize;
    restored->offset = slideSavedOffset;
    restored->Refresh();
  }
}

void Player::FinishInterruptedModes() {
  if (isSliding && IsRoutineRunning(slideRoutine)) {
    isSliding = false;
    if (engine::BoxCollider2D* box = Box()) {
      box->size = slideSavedSize;
      box->offset = slideSavedOffset;
      box->Refresh();
    }
  }
  if (IsRoutineRunning(runningBreakRoutine)) allowRechargeRunning = true;
  // A hang routine cut short may have left the animation frozen; the next frame decides again.
  if (anim != nullptr) anim->SetEnabled(true);
}

// ---- hanging

void Player::CheckSpring() {
  // Through the handle: the hit may be from a move before its object was destroyed.
  engine::GameObject* ground = controller->collisions.ClosestHit.object.Get();
  Spring* spring = ground != nullptr ? ground->GetComponent<Spring>() : nullptr;
  if (spring == nullptr) return;
  // 2 x pushHeight / timeToJumpApex of the active parameter set (a pushHeight of 0 leaves it at rest).
  velocity.y = std::fabs(2.0f * spring->pushHeight / (timeToJumpApex * timeToJumpApex)) * timeToJumpApex;
  spring->Push();
}

void Player::CheckClimbOnTop() {
  if (!allowClimbOnTop) return;
  if (isClimbOnTop) isClimbOnTop = ClimbOnTopAbove();
  if (controller->collisions.above && allowClimpOnTopAgain && ClimbOnTopAbove()) {
    allowClimpOnTopAgain = false;
    isClimbOnTop = true;
  }
}

engine::Routine Player::ClimbOnTopCo() {
  co_await engine::WaitSeconds(0.1f);
  // The hang pose moves only while the character moves along.
  if (anim != nullptr) anim->SetEnabled(input.x != 0.0f);
}

void Player::CheckBox() {
  // Through the handle: what the head met may be gone since the move.
  engine::GameObject* above = controller->collisions.ClosestHit.object.Get();
  if (above == nullptr) return;
  if (Block* block = above->GetComponent<Block>()) block->Hit();
}

}  // namespace game
