// The keyboard mapping, the animation parameters, and the player's side of the attacks.

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/animator.h"
#include "game/combat/melee_attack.h"
#include "game/combat/range_attack.h"
#include "game/flow/game_manager.h"
#include "game/motion/controller_2d.h"
#include "game/player/player.h"
#include "game/ui/sound_manager.h"

namespace game {

// Turns held, pressed and released keys into calls to the player's own operations, passes the
// resulting state to the animator, and carries out attacks through the weapon components or a new
// grenade. The key mapping changes no state itself, so each operation decides whether it applies.
// Movement is repeated while a key is held, whereas jumps, modes and attacks react to the press or
// release alone.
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
  // Comes after Jump, so a frame that reports both a press and a release ends with the short jump.
  if (in.GetKeyUp(Key::Space) || in.GetKeyUp(Key::Up)) JumpOff();
  if (in.GetKeyDown(Key::F)) RangeAttack();
  if (in.GetKeyDown(Key::C)) MeleeAttack();
}

void Player::HandleAnimation() {
  if (anim == nullptr) return;
  AnimationParams& p = animParams_;
  // Speed is a magnitude, the same running left or right; the vertical speed below keeps its sign,
  // which tells rising from falling.
  anim->SetFloat(p.speed, std::fabs(velocity.x));
  anim->SetFloat(p.heightSpeed, velocity.y);
  anim->SetBool(p.grounded, controller->collisions.below);
  anim->SetBool(p.wall, wallSliding);
  anim->SetBool(p.inWater, PlayerState == State::Water);
  anim->SetBool(p.climbLadder, isClimbing);
  anim->SetBool(p.usingJetpack, isUsingJetpack);
  anim->SetBool(p.running, isRunning);
  anim->SetBool(p.sliding, isSliding);
  anim->SetBool(p.climbOnTop, isClimbOnTop);
  if (isClimbing) {
    // The climb pose freezes while the character stands still on the ladder.
    anim->SetEnabled(velocity.y != 0.0f);
  } else if (isClimbOnTop) {
    StartRoutine(ClimbOnTopCo());
  } else {
    // Undoes the ladder freeze; without it, a player leaving the ladder while still would stay
    // frozen.
    anim->SetEnabled(true);
  }
}

// The animation and the sound follow only an attack that the weapon reports made.
void Player::RangeAttack() {
  // Fire comes last in the test, so no shot is made when an earlier condition refuses.
  if (!isPlaying || !allowRangeAttack || rangeAttack == nullptr || !rangeAttack->Fire()) return;
  if (anim != nullptr) anim->SetTrigger("range_attack");
  SoundManager::PlaySfx(rangeAttackSound, rangeAttackSoundVolume);
}

// The strike lands on the melee animation's "CheckEnemy" event; a player drawn without an animator
// strikes attackAfterTime seconds later instead.
void Player::MeleeAttack() {
  if (!isPlaying || !allowMeleeAttack || meleeAttack == nullptr || !meleeAttack->Attack()) return;
  if (anim != nullptr) {
    anim->SetTrigger("melee_attack");
  } else {
    meleeAttack->CallLater("CheckEnemy", meleeAttack->attackAfterTime);
  }
  SoundManager::PlaySfx(meleeAttackSound, meleeAttackSoundVolume);
}

void Player::ThrowGrenade() {
  GameManager* gm = GameManager::Instance;
  if (!allowThrowGrenade || _Grenade.Empty() || gm == nullptr || gm->Bomb < 1) return;
  gm->Bomb -= 1;
  const engine::GameObject* from = throwPosition.Get();
  const engine::Vec3 at = from != nullptr ? from->transform().Position() : transform().Position();
  engine::GameObject* grenade = scene().Instantiate(_Grenade, at, 0.0f);
  if (grenade == nullptr) return;
  const bool right = controller == nullptr || controller->collisions.faceDir == 1;
  // Mirrors the angle for a throw to the left: 60 degrees becomes 180 - 60 = 120.
  grenade->transform().SetRotation(right ? angleThrow : 180.0f - angleThrow);
  char line[32];
  std::snprintf(line, sizeof line, "%g", grenade->transform().Rotation());
  engine::Log(line);
  // Along the launch direction, over one physics step.
  if (auto* body = grenade->GetComponent<engine::Rigidbody2D>()) {
    // The force lies along the grenade's own x axis, so the rotation must be set first. At 120
    // degrees, a force of 300 pushes about 150 left and 260 up.
    body->AddForce({throwForce, 0.0f}, engine::ForceSpace::Body);
  }
}

}  // namespace game
