#pragma once
// A trigger area that lets one grounded enemy start chasing the player when the player enters it
// (if that enemy is alive and allows chasing). It stays armed.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/handle.h"

namespace game {

class BirdDetectPlayerHelper final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "BirdDetectPlayerHelper";

  // Required: an object carrying an EnemyGrounded.
  engine::ObjectRef bird;

  void Fields(engine::FieldVisitor& v) override;
  std::string ValidateReferences() override;
  bool WantsFrameSteps() const override { return false; }
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
