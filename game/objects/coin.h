#pragma once
// A coin: touching it adds coins and points (each shown as a floating text where it was).

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "game/flow/i_player_respawn_listener.h"

namespace game {

class Coin final : public engine::Component, public IPlayerRespawnListener {
 public:
  static constexpr std::string_view kTypeName = "Coin";

  int coinToAdd = 1;
  int pointToAdd = 25;
  engine::TemplateRef Effect;
  // A respawn at a checkpoint brings the coin back.
  bool isRespawnCheckPoint = true;
  engine::SoundRef sound;
  // 0..1
  float soundVolume = 0.5f;

  void Fields(engine::FieldVisitor& v) override;
  bool WantsFrameSteps() const override { return false; }
  void OnTriggerEnter(engine::Collider& other) override;
  void OnPlayerRespawnInThisCheckPoint(CheckPoint* checkpoint, Player& player) override;
};

}  // namespace game
