#pragma once
// The one player character of a level. This header is the contract the game flow relies on; the
// player's movement, modes and health fill it in.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/combat/i_can_take_damage.h"
#include "game/flow/i_listener.h"

namespace game {

class Player final : public engine::Component, public IListener, public ICanTakeDamage {
 public:
  static constexpr std::string_view kTypeName = "Player";

  // Set by the game manager when the level starts; the player ignores control while false.
  bool isPlaying = false;
  int maxHealth = 100;
  float jetpackEnegry = 100.0f;
  float runningEnegry = 100.0f;

  int Health() const { return health_; }
  // Ends the player's life (does nothing while not playing).
  void Kill();
  // Puts the player back in play at pos, facing checkpointDir (+1 right, -1 left).
  void RespawnAt(engine::Vec2 pos, int checkpointDir);

  void TakeDamage(float damage, engine::Vec2 force, engine::GameObject* instigator) override;
  void IPlay() override;
  void ISuccess() override;
  void IPause() override;
  void IUnPause() override;
  void IGameOver() override;
  void IOnRespawn() override;

  void Fields(engine::FieldVisitor& v) override;

 private:
  int health_ = 100;
};

}  // namespace game
