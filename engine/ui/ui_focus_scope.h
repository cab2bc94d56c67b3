#pragma once
// Makes a panel a menu that keyboard and controller can work: while it is the topmost shown scope,
// its buttons take the focus, which the arrows (W A S D, D-pad, left stick) move to the nearest
// button that way, Enter / Space / controller A presses, and Escape / Backspace / controller B
// presses backButton (close, resume, back). Only buttons on the screen and open for presses take
// the focus; a button belongs to the nearest scope above it. The object needs a widget (a
// ScreenRect) like every panel. The keys that work a scope are consumed, so the game never sees them.

#include <string_view>

#include "engine/core/handle.h"
#include "engine/ui/ui_element.h"

namespace engine {

class UiFocusScope final : public UiElement {
 public:
  Role role() const override { return Role::FocusScope; }
  static constexpr std::string_view kTypeName = "UiFocusScope";

  // The button focused when the scope first shows; none = its first button.
  ObjectRef firstFocus;
  // The button that back presses; none = back does nothing here.
  ObjectRef backButton;
  // The button focused when the scope was last left, focused again when it shows again.
  ObjectRef lastFocus;

  void Fields(FieldVisitor& v) override;
};

}  // namespace engine
