#include "game/player/player.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace game {

REGISTER_COMPONENT(Player);

void Player::Fields(engine::FieldVisitor& v) {
  v("isPlaying", isPlaying, engine::FieldUse::State);
  v("maxHealth", maxHealth);
  v("Health", health_, engine::FieldUse::State);
  v("jetpackEnegry", jetpackEnegry, engine::FieldUse::State);
  v("runningEnegry", runningEnegry, engine::FieldUse::State);
}

void Player::Kill() {
  if (!isPlaying) return;
  isPlaying = false;
}

void Player::RespawnAt(engine::Vec2 pos, int checkpointDir) {
  transform().SetPosition(pos);
  engine::Vec3 s = transform().LocalScale();
  s.x = checkpointDir > 0 ? std::abs(s.x) : -std::abs(s.x);
  transform().SetLocalScale(s);
  isPlaying = true;
  health_ = maxHealth;
}

void Player::TakeDamage(float, engine::Vec2, engine::GameObject*) {}
void Player::IPlay() {}
void Player::ISuccess() {}
void Player::IPause() {}
void Player::IUnPause() {}
void Player::IGameOver() {}
void Player::IOnRespawn() {}

}  // namespace game
