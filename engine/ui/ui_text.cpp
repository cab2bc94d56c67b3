/*
 * Hands a text widget's settings to a field visitor and checks that its font size is usable.
 */
#include "engine/ui/ui_text.h"

#include <array>

#include "engine/core/type_registry.h"

namespace engine {

REGISTER_COMPONENT(UiText);

namespace {
// Same order as the Alignment enumerators, Left 0 to Right 2.
constexpr std::array<std::string_view, 3> kAlignmentNames = {"Left", "Center", "Right"};
}  // namespace

void UiText::Fields(FieldVisitor& v) {
  v("text", text);
  v("fontSize", fontSize);
  v("color", color);
  v.Enum("alignment", alignment, kAlignmentNames);
}

std::string UiText::Validate() {
  if (fontSize <= 0) return "fontSize must be above 0";
  return {};
}

}  // namespace engine
