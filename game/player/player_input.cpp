// The keyboard mapping, the animation parameters, and the player's side of the attacks.

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/animator.h"
#include "game/flow/game_manager.h"
#include "game/motion/controller_2d.h"
#include "game/player/player.h"
#include "game/ui/sound_manager.h"

namespace game {

void Player::HandleInput() {
  using engine::Key;
  const engine::Input& in = engine::Input::Current();
  if (in.GetKey(Key::A) || in.GetKey(Key::Left)) {
    MoveLeft();
  } else if (in.GetKey(Key::D) || in.GetKey(Key::Right)) {
    MoveRight();
  } else if (in.GetKeyUp(Key::A) || in.GetKeyUp(Key::Left) || in.GetKeyUp(Key::D) || in.GetKeyUp(Key::Right)) {
    StopMove();
  }

  if (in.GetKeyDown(Key::S)) {
    MoveDown();
  } else if (in.GetKeyUp(Key::S)) {
    StopMove();
  }

  if (in.GetKeyDown(Key::W)) {
    MoveUp();
  } else if (in.GetKeyUp(Key::W)) {
    StopLadder();
  }

  if (in.GetKeyDown(Key::G)) ThrowGrenade();

  if (in.GetKeyDown(Key::T)) {
    UseJetpack();
  } else if (in.GetKeyUp(Key::T)) {
    StopUseJetpack();
  }

  if (in.GetKeyDown(Key::R)) RunAndSlide();
  if (in.GetKeyDown(Key::Space) || in.GetKeyDown(Key::Up)) Jump();
  if (in.GetKeyUp(Key::Space) || in.GetKeyUp(Key::Up)) JumpOff();
  if (in.GetKeyDown(Key::F)) RangeAttack();
  if (in.GetKeyDown(Key::C)) MeleeAttack();
}

void Player::HandleAnimation() {
  if (anim == nullptr) return;
  anim->SetFloat("speed", std::fabs(velocity.x));
  anim->SetFloat("height_speed", velocity.y);
  anim->SetBool("isGrounded", controller->collisions.below);
  anim->SetBool("isWall", wallSliding);
  anim->SetBool("isInWater", PlayerState == State::Water);
  anim->SetBool("isClimbLadder", isClimbing);
  anim->SetBool("isUsingJetpack", isUsingJetpack);
  anim->SetBool("running", isRunning);
  anim->SetBool("isSliding", isSliding);
  anim->SetBool("isClimbOnTop", isClimbOnTop);
  if (isClimbing) {
    // The climb pose freezes while the character stands still on the ladder.
    anim->SetEnabled(velocity.y != 0.0f);
  } else if (isClimbOnTop) {
    StartRoutine(ClimbOnTopCo());
  } else {
    anim->SetEnabled(true);
  }
}

// The shot, the trigger "range_attack" and rangeAttackSound follow a shot that the shooting
// component of this object reports fired; until that component exists there is nothing to fire.
void Player::RangeAttack() {}

// Likewise the strike, "melee_attack" and meleeAttackSound follow the melee component.
void Player::MeleeAttack() {}

void Player::ThrowGrenade() {
  GameManager* gm = GameManager::Instance;
  if (!allowThrowGrenade || _Grenade.Empty() || gm == nullptr || gm->Bomb < 1) return;
  gm->Bomb -= 1;
  const engine::GameObject* from = throwPosition.Get();
  const engine::Vec3 at = from != nullptr ? from->transform().Position() : transform().Position();
  engine::GameObject* grenade = scene().Instantiate(_Grenade, at, 0.0f);
  if (grenade == nullptr) return;
  const bool right = controller == nullptr || controller->collisions.faceDir == 1;
  grenade->transform().SetRotation(right ? angleThrow : 180.0f - angleThrow);
  char line[32];
  std::snprintf(line, sizeof line, "%g", grenade->transform().Rotation());
  engine::Log(line);
  // Along the launch direction, over one physics step.
  if (auto* body = grenade->GetComponent<engine::Rigidbody2D>()) {
    body->AddForce({throwForce, 0.0f}, engine::ForceSpace::Body);
  }
}

}  // namespace game
