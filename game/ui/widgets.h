#pragma once
// Setters for the screen widgets the screens point at. A reference the scene leaves unset (or an
// object without the widget) is skipped, so a level may lay out only the screens it needs.

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace game {

// Sets the text of the object's UiText, if any; unchanged texts are left alone.
inline void SetWidgetText(engine::GameObject* object, std::string_view text) {
  if (object == nullptr) return;
  if (auto* label = object->GetComponent<engine::UiText>()) {
    if (label->text != text) label->SetText(text);
  }
}

// Sets the colour of the object's UiImage, if any.
inline void SetWidgetColor(engine::GameObject* object, engine::Color color) {
  if (object == nullptr) return;
  if (auto* image = object->GetComponent<engine::UiImage>()) image->color = color;
}

}  // namespace game
