#include "game/combat/give_damage_to_player.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "game/player/player.h"

namespace game {

REGISTER_COMPONENT(GiveDamageToPlayer);

namespace {
// Units per second: the highest a damage zone throws the player up or down.
constexpr float kThrowUpDownMax = 9.0f;
}  // namespace

void GiveDamageToPlayer::Fields(engine::FieldVisitor& v) {
  v("isDestroyWhenHitPlayer", isDestroyWhenHitPlayer);
  v("DestroyFx", DestroyFx);
  v("DamageToPlayer", DamageToPlayer);
  v("rateDamage", rateDamage);
  v("pushPlayer", pushPlayer);
  v("nextDamage", nextDamage, engine::FieldUse::State);
}

void GiveDamageToPlayer::OnTriggerEnter(engine::Collider& other) {
  Player* player = other.gameObject().GetComponent<Player>();
  if (player == nullptr || !player->isPlaying || gameObject().IsDestroying()) return;
  const float now = static_cast<float>(Time().time);
  if (now < nextDamage + rateDamage) return;
  nextDamage = now;
  if (DamageToPlayer == 0) return;

  // A damage zone throws less high than a hit does.
  player->SetForce(player->ThrowBackFrom(transform().Position().x, kThrowUpDownMax));
  // No force: the throw above is the only one.
  player->TakeDamage(static_cast<float>(DamageToPlayer), {0.0f, 0.0f}, &gameObject());

  if (isDestroyWhenHitPlayer) {
    if (!DestroyFx.Empty()) scene().Instantiate(DestroyFx, transform().Position());
    scene().Destroy(gameObject());
  }
}

}  // namespace game
