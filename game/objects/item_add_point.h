#pragma once
// A point gem: touching it adds points. A respawn at a checkpoint always brings it back.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "game/flow/i_player_respawn_listener.h"

namespace game {

class ItemAddPoint final : public engine::Component, public IPlayerRespawnListener {
 public:
  static constexpr std::string_view kTypeName = "ItemAddPoint";

  // The default adds nothing.
  int pointToAdd = 0;
  engine::TemplateRef PointEffect;
  engine::SoundRef soundEffect;
  // 0..1
  float soundEffectVolume = 0.5f;

  void Fields(engine::FieldVisitor& v) override;
  bool WantsFrameSteps() const override { return false; }
  void OnTriggerEnter(engine::Collider& other) override;
  void OnPlayerRespawnInThisCheckPoint(CheckPoint* checkpoint, Player& player) override;
};

}  // namespace game
