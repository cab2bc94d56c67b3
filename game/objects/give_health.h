#pragma once
// A heart: touching it gives the player health (up to its maximum) and shows the amount in red.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "game/flow/i_player_respawn_listener.h"

namespace game {

class GiveHealth final : public engine::Component, public IPlayerRespawnListener {
 public:
  static constexpr std::string_view kTypeName = "GiveHealth";
  static constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

  // Health points; the default gives nothing.
  int healthToGive = 0;
  engine::TemplateRef Effect;
  // A respawn at a checkpoint brings the heart back.
  bool isRespawnCheckPoint = true;
  engine::SoundRef soundEffect;
  // 0..1
  float soundEffectVolume = 0.5f;

  void Fields(engine::FieldVisitor& v) override;
  bool WantsFrameSteps() const override { return false; }
  void OnTriggerEnter(engine::Collider& other) override;
  void OnPlayerRespawnInThisCheckPoint(CheckPoint* checkpoint, Player& player) override;
};

}  // namespace game
