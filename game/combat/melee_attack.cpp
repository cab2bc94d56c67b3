/*
 * Lands a melee strike in two separate steps. Attack compares the game time with nextAttack and
 * moves it forward; CheckEnemy, reached directly or by name through HandleMessage, queries the
 * circle and deals the damage. CheckEnemy does not look at the clock, so its caller must have
 * passed Attack first.
 */
#include "game/combat/melee_attack.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "game/combat/circle_hits.h"
#include "game/combat/i_can_take_damage.h"

namespace game {

REGISTER_COMPONENT(MeleeAttack);

void MeleeAttack::Fields(engine::FieldVisitor& v) {
  v("CollisionMask", CollisionMask);
  v("multiDamage", multiDamage);
  v("damageToGive", damageToGive);
  v("pushObject", pushObject);
  v("MeleePoint", MeleePoint);
  v("attackZone", attackZone);
  v("attackRate", attackRate);
  v("attackAfterTime", attackAfterTime);
  v("nextAttack", nextAttack, engine::FieldUse::State);
}

std::string MeleeAttack::ValidateReferences() {
  return MeleePoint ? std::string() : "MeleePoint: the centre of the strike is required";
}

bool MeleeAttack::HandleMessage(std::string_view name) {
  if (name != "CheckEnemy") return false;
  CheckEnemy();
  return true;
}

bool MeleeAttack::Attack() {
  const float now = static_cast<float>(Time().time);
  // The comparison is strict: with attackRate 0.25, a strike accepted at 1.0 sets nextAttack to
  // 1.25, and a request at exactly 1.25 is still refused.
  if (!(now > nextAttack)) return false;
  nextAttack = now + attackRate;
  return true;
}

void MeleeAttack::CheckEnemy() {
  const engine::GameObject* point = MeleePoint.Get();
  if (point == nullptr) return;
  const CircleHits hits(scene(), point->transform().Position().XY(), attackZone, CollisionMask);
  for (int i = 0; i < hits.Count(); ++i) {
    engine::GameObject& object = hits.Collider(i).gameObject();
    // The attacker's own body may sit on a layer of the mask.
    if (&object == &gameObject()) continue;
    engine::Log(object.name());
    ICanTakeDamage* receiver = hits.Receiver(i);
    // Something that takes no damage is passed over without using up the single hit allowed when
    // multiDamage is off.
    if (receiver == nullptr) continue;
    receiver->TakeDamage(damageToGive, pushObject, &gameObject());
    if (!multiDamage) return;
  }
}

}  // namespace game
