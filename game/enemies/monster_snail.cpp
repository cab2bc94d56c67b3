/*
 * A hit that leaves exactly one more makes the snail withdraw and starts BackToAliveCo, which
 * later restores its full hit count. A killing hit before then goes to Dead, which cancels that
 * recovery and throws the snail upwards. The "hit" animation flag is thus cleared either by the
 * routine or by OnRespawn.
 */
#include "game/enemies/monster_snail.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/render/animator.h"
#include "game/enemies/enemy_support.h"
#include "game/motion/controller_2d.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(MonsterSnail);

namespace {
// Upward speed of the hop a dead snail falls out of the level with.
constexpr float kDeadHopSpeed = 5.0f;
// Seconds of shaking before coming back.
constexpr float kShakeTime = 1.0f;
}  // namespace

void MonsterSnail::Fields(engine::FieldVisitor& v) {
  EnemyAI::Fields(v);
  v("anim", anim, engine::Animator::kTypeName);
  v("timeBackToAlive", timeBackToAlive);
}

std::string MonsterSnail::ValidateReferences() {
  if (!anim) return "anim is required";
  return EnemyAI::ValidateReferences();
}

void MonsterSnail::OnStart() {
  EnemyAI::OnStart();
  healthType = HealthType::HitToKill;
  engine::GameObject* o = anim.Get();
  animator_ = o != nullptr ? o->GetComponent<engine::Animator>() : nullptr;
}

void MonsterSnail::HitEvent() {
  EnemyAI::HitEvent();
  // A dead snail has nothing to withdraw from.
  if (isDead || currentHitLeft != 1) return;
  if (animator_ != nullptr) animator_->SetBool("hit", true);
  isPlaying = false;
  SoundManager::PlaySfx(hurtSound, hurtSoundVolume);
  MakeEffect(scene(), HurtEffect, transform().Position(), transform().Rotation());
  StartRoutine(BackToAliveCo(timeBackToAlive));
}

engine::Routine MonsterSnail::BackToAliveCo(float time) {
  isSocking = true;
  // The shake is part of the total time, not added to it: a time of 4 waits 3 seconds, then shakes
  // for 1.
  co_await engine::WaitSeconds(time - kShakeTime);
  if (animator_ != nullptr) animator_->SetTrigger("shake");
  co_await engine::WaitSeconds(kShakeTime);
  if (animator_ != nullptr) animator_->SetBool("hit", false);
  currentHitLeft = maxHitToKill;
  isSocking = false;
}

void MonsterSnail::Dead() {
  // A recovery still waiting would otherwise refill currentHitLeft on a dead snail.
  StopAllRoutines();
  EnemyAI::Dead();
  SetForce(0.0f, kDeadHopSpeed);
  controller->HandlePhysic = false;
}

void MonsterSnail::OnRespawn() {
  // Dead may have stopped the routine before it could clear this flag.
  if (animator_ != nullptr) animator_->SetBool("hit", false);
  controller->HandlePhysic = true;
}

}  // namespace game
