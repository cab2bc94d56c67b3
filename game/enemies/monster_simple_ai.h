#pragma once
// A simple walker on the general enemy: it drives the "speed" animation and, when killed, plays
// "die" and is removed one second later, without points, effect or item.

#include <string_view>

#include "engine/render/animator.h"
#include "game/enemies/enemy_ai.h"

namespace game {

class MonsterSimpleAI final : public EnemyAI {
 public:
  static constexpr std::string_view kTypeName = "MonsterSimpleAI";
  // Seconds from death to removal.
  static constexpr float kRemoveDelay = 1.0f;

  // Required: receives "speed" and "die".
  engine::ObjectRef animator;

  void Fields(engine::FieldVisitor& v) override;
  std::string ValidateReferences() override;
  void OnStart() override;
  void OnFrame(float dt) override;
  void OnPlayerRespawnInThisCheckPoint(CheckPoint* checkpoint, Player& player) override;

 protected:
  void Dead() override;
  void OnRespawn() override;

 private:
  engine::Animator* anim_ = nullptr;
  // Set every frame, so looked up once per controller.
  engine::Animator::Param speedParam_{"speed"};
};

}  // namespace game
