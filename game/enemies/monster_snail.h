#pragma once
// A snail on the general enemy: it always counts hits; down to its last hit it withdraws into its
// shell (flag "hit") for timeBackToAlive seconds, shaking ("shake") for the last one, and comes
// back with all its hits. At death it hops and falls through the level.

#include <string_view>

#include "engine/core/routine.h"
#include "game/enemies/enemy_ai.h"

namespace engine {
class Animator;
}

namespace game {

class MonsterSnail final : public EnemyAI {
 public:
  static constexpr std::string_view kTypeName = "MonsterSnail";

  // Required: receives "hit" and "shake".
  engine::ObjectRef anim;
  // Seconds from withdrawing to coming back; the last one shakes.
  float timeBackToAlive = 3.0f;

  void Fields(engine::FieldVisitor& v) override;
  std::string ValidateReferences() override;
  void OnStart() override;

 protected:
  void HitEvent() override;
  void Dead() override;
  void OnRespawn() override;

 private:
  engine::Routine BackToAliveCo(float time);
  engine::Animator* animator_ = nullptr;
};

}  // namespace game
