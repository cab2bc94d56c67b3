/*
 * Reacts to an object tagged Player entering the area by playing a sound and setting the linked
 * monster's Rigidbody2D to Dynamic, keeping no memory of earlier entries.
 */
#include "game/enemies/detect_monster_falling.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/enemies/monster_iv.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(DetectMonsterFalling);

void DetectMonsterFalling::Fields(engine::FieldVisitor& v) {
  v("monsterIV", monsterIV, MonsterIV::kTypeName);
  v("soundShowUp", soundShowUp);
}

std::string DetectMonsterFalling::ValidateReferences() { return monsterIV ? "" : "monsterIV: the monster to release is required"; }

void DetectMonsterFalling::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().tag() != "Player") return;
  SoundManager::PlaySfx(soundShowUp);
  engine::GameObject* monster = monsterIV.Get();
  // The sound has already played by now, so if the monster is gone the entry makes the sound
  // alone.
  if (monster == nullptr) return;
  if (auto* body = monster->GetComponent<engine::Rigidbody2D>()) body->bodyType = engine::RigidbodyType2D::Dynamic;
}

}  // namespace game
