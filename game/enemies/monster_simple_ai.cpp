/*
 * Adds animation and a delayed removal to EnemyAI. Dead alone replaces the base behaviour; the
 * other overrides build on it, and OnStart resolves the Animator that OnFrame and Dead then use
 * when there is one.
 */
#include "game/enemies/monster_simple_ai.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/render/animator.h"
#include "game/motion/controller_2d.h"

namespace game {

REGISTER_COMPONENT(MonsterSimpleAI);

void MonsterSimpleAI::Fields(engine::FieldVisitor& v) {
  EnemyAI::Fields(v);
  v("animator", animator, engine::Animator::kTypeName);
}

std::string MonsterSimpleAI::ValidateReferences() {
  if (!animator) return "animator is required";
  return EnemyAI::ValidateReferences();
}

void MonsterSimpleAI::OnStart() {
  EnemyAI::OnStart();
  engine::GameObject* o = animator.Get();
  anim_ = o != nullptr ? o->GetComponent<engine::Animator>() : nullptr;
}

void MonsterSimpleAI::OnFrame(float dt) {
  EnemyAI::OnFrame(dt);
  // Left and right both count as speed: a velocity.x of -3 sends 3.
  if (anim_ != nullptr) anim_->SetFloat(speedParam_, std::fabs(velocity.x));
}

void MonsterSimpleAI::Dead() {
  engine::Log("die");
  if (anim_ != nullptr) anim_->SetTrigger("die");
  // Only the horizontal part is cleared; velocity.y keeps its value.
  velocity.x = 0.0f;
  // The delay leaves the object in the scene long enough for "die" to show.
  scene().Destroy(gameObject(), kRemoveDelay);
}

void MonsterSimpleAI::OnPlayerRespawnInThisCheckPoint(CheckPoint* checkpoint, Player& player) {
  // Its removal is already scheduled: bringing it back would only have it vanish.
  if (isDead) return;
  EnemyAI::OnPlayerRespawnInThisCheckPoint(checkpoint, player);
}

void MonsterSimpleAI::OnRespawn() {
  EnemyAI::OnRespawn();
  controller->HandlePhysic = true;
}

}  // namespace game
