#pragma once
// A monster hanging from the ceiling on a spring, its rope drawn by a line renderer from linePoint.
// Kinematic until its detector releases it; one hit cuts the rope and it falls out of the level.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/combat/i_can_take_damage.h"
#include "game/flow/i_player_respawn_listener.h"

namespace engine {
class LineRenderer;
class Rigidbody2D;
class SpringJoint2D;
}  // namespace engine

namespace game {

class MonsterIV final : public engine::Component, public ICanTakeDamage, public IPlayerRespawnListener {
 public:
  static constexpr std::string_view kTypeName = "MonsterIV";

  engine::SoundRef soundDead;
  engine::TemplateRef deadFx;
  int scoreRewarded = 200;
  // Where the rope is tied (the first point of the line follows it).
  engine::ObjectRef linePoint;

  void Fields(engine::FieldVisitor& v) override;
  std::string ValidateReferences() override;
  void OnStart() override;
  void OnFrame(float dt) override;
  bool HandleMessage(std::string_view name) override;

  // The death: sound, points, effect, colliders off, rope cut, a hop up and the fall.
  void Dead();
  void TakeDamage(float damage, engine::Vec2 force, engine::GameObject* instigator) override;
  void OnPlayerRespawnInThisCheckPoint(CheckPoint* checkpoint, Player& player) override;

 private:
  engine::LineRenderer* line_ = nullptr;
  engine::SpringJoint2D* joint_ = nullptr;
  engine::Rigidbody2D* body_ = nullptr;
  engine::Vec3 oldPosition_;
};

}  // namespace game
