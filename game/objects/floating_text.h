#pragma once
// The text of a floating score label. How the label rises, fades and goes away belongs to the
// label object's other behaviours (RiseAndFade in the floating-text template).

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace game {

class FloatingText final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "FloatingText";

  // The screen text (UiText) that shows it.
  engine::ObjectRef floatingText;

  void Fields(engine::FieldVisitor& v) override;
  bool WantsFrameSteps() const override { return false; }

  // Colours the label, then sets its text.
  void SetText(std::string_view text, engine::Color color);
};

}  // namespace game
