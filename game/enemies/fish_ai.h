#pragma once
// A fish with no motion of its own (a path or a platform moves it) that dies from one hit of
// anything and comes back at a checkpoint respawn.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/combat/i_can_take_damage.h"
#include "game/flow/i_player_respawn_listener.h"

namespace game {

class FishAI final : public engine::Component, public ICanTakeDamage, public IPlayerRespawnListener {
 public:
  static constexpr std::string_view kTypeName = "FishAI";

  engine::TemplateRef DestroyEffect;
  engine::SoundRef deadSound;
  float deadSoundVolume = 0.5f;

  void Fields(engine::FieldVisitor& v) override;
  bool WantsFrameSteps() const override { return false; }
  void OnStart() override;
  void TakeDamage(float damage, engine::Vec2 force, engine::GameObject* instigator) override;
  void OnPlayerRespawnInThisCheckPoint(CheckPoint* checkpoint, Player& player) override;

 private:
  engine::Vec3 oldPosition_;
};

}  // namespace game
