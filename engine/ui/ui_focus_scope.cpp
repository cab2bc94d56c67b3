/*
 * Lists a focus scope's fields for visitors; lastFocus is marked as state, unlike the two button
 * references.
 */
#include "engine/ui/ui_focus_scope.h"

#include "engine/core/type_registry.h"

namespace engine {

REGISTER_COMPONENT(UiFocusScope);

void UiFocusScope::Fields(FieldVisitor& v) {
  v("firstFocus", firstFocus, "UiButton");
  v("backButton", backButton, "UiButton");
  v("lastFocus", lastFocus, {}, FieldUse::State);
}

}  // namespace engine
