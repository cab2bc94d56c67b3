/*
 * Passes a text and its colour on to the UiText of the referenced object. The reference is
 * resolved on each call, and a missing object or label drops the text silently.
 */
#include "game/objects/floating_text.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/ui_text.h"

namespace game {

REGISTER_COMPONENT(FloatingText);

void FloatingText::Fields(engine::FieldVisitor& v) { v("floatingText", floatingText, "UiText"); }

void FloatingText::SetText(std::string_view text, engine::Color color) {
  engine::GameObject* object = floatingText.Get();
  if (object == nullptr) return;
  auto* label = object->GetComponent<engine::UiText>();
  if (label == nullptr) return;
  label->color = color;
  label->SetText(text);
}

}  // namespace game
