#pragma once
// A fish that waits in the water until its detector calls Attack, then turns towards its attack
// direction and leaps along it as a dynamic body. One hit kills it; it stays in the level with its
// colliders off.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/combat/i_can_take_damage.h"
#include "game/flow/i_player_respawn_listener.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class MonsterFish final : public engine::Component, public ICanTakeDamage, public IPlayerRespawnListener {
 public:
  static constexpr std::string_view kTypeName = "MonsterFish";

  // The leap's direction; (0, 0) leaps to the left.
  engine::Vec2 Attackdirection;
  // Newtons, applied once along the fish's turned left side.
  float AttackForce = 750.0f;
  // Seconds between turning and leaping.
  float delayAttack = 0.35f;
  engine::SoundRef soundAttack;
  engine::SoundRef soundDead;
  engine::TemplateRef deadFx;
  int scoreRewarded = 200;

  void Fields(engine::FieldVisitor& v) override;
  bool WantsFrameSteps() const override { return false; }
  void OnStart() override;
  bool HandleMessage(std::string_view name) override;

  // Turns towards Attackdirection and leaps after delayAttack.
  void Attack();
  // The death: sound, points, effect, the body stopped and every collider off.
  void Dead();
  void TakeDamage(float damage, engine::Vec2 force, engine::GameObject* instigator) override;
  void OnPlayerRespawnInThisCheckPoint(CheckPoint* checkpoint, Player& player) override;

  // Degrees the fish turns by when it attacks: minus the angle between Attackdirection and left.
  float rotation() const { return rotation_; }

 private:
  engine::Routine WaitAndAttack(float delay);

  engine::Rigidbody2D* body_ = nullptr;
  engine::Vec3 oldPosition_;
  float rotation_ = 0.0f;
};

}  // namespace game
