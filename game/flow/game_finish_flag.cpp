/*
 * Ends the level when the player enters, then lets the flag's Animator run. The Animator is
 * switched off at creation, and both switches go through EnableAnim, which does nothing when the
 * object or its Animator is absent.
 */
#include "game/flow/game_finish_flag.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"

namespace game {

REGISTER_COMPONENT(GameFinishFlag);

void GameFinishFlag::Fields(engine::FieldVisitor& v) { v("anim", anim, "Animator"); }

void GameFinishFlag::OnCreate() { EnableAnim(false); }

void GameFinishFlag::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().GetComponent<game::Player>() == nullptr) return;
  if (GameManager::Instance != nullptr) GameManager::Instance->GameFinish();
  EnableAnim(true);
}

void GameFinishFlag::EnableAnim(bool enabled) {
  engine::GameObject* object = anim.Get();
  if (object == nullptr) return;
  if (auto* animator = object->GetComponent<engine::Animator>()) animator->SetEnabled(enabled);
}

}  // namespace game
