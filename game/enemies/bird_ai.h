#pragma once
// A flying general enemy: it patrols as EnemyAI does (with whatever gravity the level gives it, 0
// for a flyer) and, while isChasing, homes in on the player in a straight line through walls. Hit
// and death fire the animator triggers the level names; at death it hops and falls through the
// level.

#include <string>
#include <string_view>

#include "game/enemies/enemy_ai.h"

namespace engine {
class Animator;
}

namespace game {

class BirdAI final : public EnemyAI {
 public:
  static constexpr std::string_view kTypeName = "BirdAI";
  // The trigger name that means "no trigger".
  static constexpr std::string_view kNoEvent = "n/a";

  // Units per second.
  float chaseSpeed = 3.0f;
  // Height above the player's position that the bird homes in on, units.
  float offsetPlayerY = 0.5f;
  // The bird stops homing this close to the player, units.
  float finishDistance = 0.5f;
  // Read by no step.
  bool chasePlayer = true;
  // Optional: receives the hit and death triggers.
  engine::ObjectRef animator;
  std::string hitEventName{kNoEvent};
  std::string deadEventName{kNoEvent};
  // Homing on; a level may set it, or a trigger may message "Chase".
  bool isChasing = false;

  void Fields(engine::FieldVisitor& v) override;
  bool HandleMessage(std::string_view name) override;
  bool HasOperation(std::string_view name) const override;
  void OnStart() override;
  void OnLateFrame(float dt) override;

 protected:
  void HitEvent() override;
  void Dead() override;
  void OnRespawn() override;

 private:
  void FireTrigger(const std::string& name);

  float _directionFace = 0.0f;
  // The gravity and homing the level gave the bird, put back by the respawn reset.
  float levelGravity_ = 0.0f;
  bool levelChasing_ = false;
};

}  // namespace game
