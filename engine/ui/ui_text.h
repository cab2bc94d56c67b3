#pragma once
// A line of text on the screen, drawn with the game's font (DejaVu Sans) at fontSize logical
// pixels times the object's vertical scale. With a ScreenRect it is aligned inside that
// rectangle and centred vertically; without one it is placed at its object's position (left
// alignment starts there, centre centres on it, right ends there), as floating labels are.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/ui_element.h"

namespace engine {

class UiText final : public UiElement {
 public:
  Role role() const override { return Role::Text; }
  static constexpr std::string_view kTypeName = "UiText";

  enum class Alignment : std::int32_t { Left, Center, Right };

  std::string text;
  // Logical pixels.
  int fontSize = 24;
  // Alpha is the opacity.
  Color color = Color::White();
  Alignment alignment = Alignment::Center;

  void Fields(FieldVisitor& v) override;
  std::string Validate() override;

  // Replaces the text; reuses the string's storage, so counters updated every frame do not
  // allocate.
  void SetText(std::string_view value) { text.assign(value.data(), value.size()); }
};

}  // namespace engine
