#include "game/enemies/boss_2.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/render/animator.h"
#include "game/enemies/enemy_support.h"

namespace game {

REGISTER_COMPONENT(BOSS_2);

void BOSS_2::Fields(engine::FieldVisitor& v) {
  Boss::Fields(v);
  v("Stone", Stone);
  v("attackPoint", attackPoint);
  v("MinAttackTime", MinAttackTime);
  v("MaxAttackTime", MaxAttackTime);
  v("attacks", attackCount_, engine::FieldUse::State);
}

std::string BOSS_2::Validate() { return Stone.Empty() ? "Stone: the template of the thrown object is required" : ""; }

std::string BOSS_2::ValidateReferences() {
  return attackPoint ? "" : "attackPoint: where stones appear is required";
}

bool BOSS_2::HandleOwnMessage(std::string_view name) {
  if (name != "ThrowStone") return false;
  ThrowStone();
  return true;
}

float BOSS_2::NextDelay() {
  return scene().random().RangeOrdered(MinAttackTime, MaxAttackTime);
}

void BOSS_2::Play() {
  // A second Play while the cycle runs would start a second, overlapping cycle.
  if (attacking_) return;
  StartRoutine(Attack(NextDelay()));
}

engine::Routine BOSS_2::Attack(float delay) {
  attacking_ = true;
  for (;;) {
    ++attackCount_;
    if (anim_ != nullptr) anim_->SetTrigger("Attack");
    co_await engine::WaitSeconds(delay);
    // The cycle waits through the player's death and goes on after the respawn; it ends with a
    // win or the last life.
    CycleGate gate = PlayCycleGate();
    while (gate == CycleGate::Wait) {
      co_await engine::NextFrame();
      gate = PlayCycleGate();
    }
    if (gate == CycleGate::End) break;
    delay = NextDelay();
  }
  attacking_ = false;
}

void BOSS_2::ThrowStone() {
  engine::GameObject* point = attackPoint.Get();
  if (point == nullptr || Stone.Empty()) return;
  scene().Instantiate(Stone, point->transform().Position());
}

void BOSS_2::OnDeath() {
  if (anim_ != nullptr) anim_->SetTrigger("Dead");
  // A dead boss neither falls nor glides away.
  HoldStill(body_);
}

}  // namespace game
