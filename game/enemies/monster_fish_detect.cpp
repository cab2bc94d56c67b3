/*
 * Turns the entry of an object tagged Player into one Attack call on the fish, then removes its
 * own object so that re-entering cannot start a second leap.
 */
#include "game/enemies/monster_fish_detect.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "game/enemies/monster_fish.h"

namespace game {

REGISTER_COMPONENT(MonsterFishDetect);

void MonsterFishDetect::Fields(engine::FieldVisitor& v) { v("monster", monster, MonsterFish::kTypeName); }

std::string MonsterFishDetect::ValidateReferences() { return monster ? "" : "monster: a fish to wake is required"; }

void MonsterFishDetect::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().tag() != "Player") return;
  // The detector is used up even when the fish is gone.
  if (engine::GameObject* fish = monster.Get()) {
    if (auto* m = fish->GetComponent<MonsterFish>()) m->Attack();
  }
  scene().Destroy(gameObject());
}

}  // namespace game
