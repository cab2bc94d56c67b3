#pragma once
// A fireball with no motion of its own (a path or a spring throws it up and lets it fall); it only
// turns to face its vertical motion. Only a hit whose instigator is itself a shot puts it out, and
// every weapon of the game names its shooter, not the shot, so in play it is a hazard to dodge.

#include <string_view>

#include "engine/core/component.h"
#include "game/combat/i_can_take_damage.h"
#include "game/flow/i_player_respawn_listener.h"

namespace game {

class FireBallAI final : public engine::Component, public ICanTakeDamage, public IPlayerRespawnListener {
 public:
  static constexpr std::string_view kTypeName = "FireBallAI";

  // Whether a shot (an instigator carrying Projectile) can put it out at all.
  bool isKillByProjectile = true;

  void Fields(engine::FieldVisitor& v) override;
  void OnStart() override;
  void OnFrame(float dt) override;
  void TakeDamage(float damage, engine::Vec2 force, engine::GameObject* instigator) override;
  void OnPlayerRespawnInThisCheckPoint(CheckPoint* checkpoint, Player& player) override;

 private:
  float oldY_ = 0.0f;
};

}  // namespace game
