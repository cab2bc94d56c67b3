#pragma once
// A fuel can: touching it fills the player's jetpack tank. Once taken it stays gone for the level.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"

namespace game {

class JetpackItem final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "JetpackItem";
  // A full tank.
  static constexpr float kFullTank = 100.0f;

  engine::TemplateRef Effect;
  engine::SoundRef sound;
  // 0..1
  float soundVolume = 0.5f;

  void Fields(engine::FieldVisitor& v) override;
  bool WantsFrameSteps() const override { return false; }
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
