#pragma once
// Removes its object a while after the object is created: effects (sparkles, pops, blasts) that
// should not outlive their animation.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"

namespace game {

class AutoDestroy final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "AutoDestroy";

  // Seconds of game time from creation to removal.
  float destroyAfterTime = 3.0f;

  void Fields(engine::FieldVisitor& v) override;
  bool WantsFrameSteps() const override { return false; }
  // Schedules the object's destruction.
  void OnCreate() override;
};

}  // namespace game
