/*
 * Turns a steady run of overlap calls into spaced touches. Apply passes a time gate first, then
 * takes either the landing branch or the throw-back branch, never both.
 */
#include "game/enemies/boss_contact.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/combat/i_can_take_damage.h"
#include "game/player/player.h"

namespace game {

void BossContact::Fields(engine::FieldVisitor& v) {
  v("DamageToPlayer", DamageToPlayer);
  v("rateDamage", rateDamage);
  v("pushPlayer", pushPlayer);
  v("canBeKillOnHead", canBeKillOnHead);
  v("nextDamage", nextDamage, engine::FieldUse::State);
}

void BossContact::Apply(engine::Collider& other, engine::GameObject& boss, float damagePerHit, float now) {
  Player* player = other.gameObject().GetComponent<Player>();
  if (player == nullptr || !player->isPlaying) return;
  // After a touch at 5.0 with rateDamage 0.2, calls before 5.2 are dropped.
  if (now < nextDamage + rateDamage) return;
  nextDamage = now;
  const engine::Vec3 playerAt = player->transform().Position();
  const engine::Vec3 bossAt = boss.transform().Position();
  if (canBeKillOnHead && playerAt.y > bossAt.y) {
    // Above is judged by the two positions, not by the point of contact. The sideways push follows
    // the scale's sign: a pushPlayer of (3, 10) becomes (-3, 10) when the scale is positive.
    const float sx = boss.transform().LocalScale().x > 0.0f ? -pushPlayer.x : pushPlayer.x;
    player->SetForce({sx, pushPlayer.y});
    if (ICanTakeDamage* self = FindReceiver(boss)) self->TakeDamage(damagePerHit, {}, &boss);
    return;
  }
  player->SetForce(player->ThrowBackFrom(bossAt.x));
  if (DamageToPlayer != 0) player->TakeDamage(static_cast<float>(DamageToPlayer), {}, &boss);
}

}  // namespace game
