/*
 * Hides and shows a group of objects around a trigger area. Level start and respawn both launch
 * the same delayed hide, while the player's entry shows the group at once; both ways end in
 * SetGroupActive, which does the actual switching.
 */
#include "game/enemies/monster_trigger_helper.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "game/player/player.h"

namespace game {

REGISTER_COMPONENT(MonsterTriggerHelper);

void MonsterTriggerHelper::Fields(engine::FieldVisitor& v) { v("Monsters", Monsters); }

void MonsterTriggerHelper::OnStart() { StartRoutine(DisableAllEnemiesCo(kHideDelay)); }

void MonsterTriggerHelper::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().GetComponent<Player>() == nullptr) return;
  SetGroupActive(true);
}

void MonsterTriggerHelper::OnPlayerRespawnInThisCheckPoint(CheckPoint* /*checkpoint*/, Player& /*player*/) {
  // The group may still be showing from an earlier entry, so it is hidden again until the next
  // one.
  StartRoutine(DisableAllEnemiesCo(kHideDelay));
}

engine::Routine MonsterTriggerHelper::DisableAllEnemiesCo(float delay) {
  co_await engine::WaitSeconds(delay);
  SetGroupActive(false);
}

void MonsterTriggerHelper::SetGroupActive(bool active) {
  for (const engine::ObjectRef& ref : Monsters) {
    if (engine::GameObject* monster = ref.Get()) monster->SetActive(active);
  }
}

}  // namespace game
