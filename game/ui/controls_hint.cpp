/*
 * Builds a hint text by replacing action names in braces with the names of the keys bound to them,
 * then puts it on the object's widget at start. Validate reports the first unclosed brace or
 * unknown action, whereas Fill tolerates both and leaves such text as written.
 */
#include "game/ui/controls_hint.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/input/control_bindings.h"
#include "game/ui/widgets.h"

namespace game {

REGISTER_COMPONENT(ControlsHint);

std::string ControlsHint::Validate() {
  const engine::ControlBindings& controls = engine::ControlBindings::Active();
  for (std::size_t open = format.find('{'); open != std::string::npos; open = format.find('{', open + 1)) {
    const std::size_t close = format.find('}', open);
    if (close == std::string::npos) return "a '{' without its '}'";
    const std::string action = format.substr(open + 1, close - open - 1);
    if (controls.Find(action) == controls.Count()) return "no action called '" + action + "'";
  }
  // An empty result means that the format was accepted.
  return {};
}

std::string ControlsHint::Fill(std::string_view format) {
  const engine::ControlBindings& controls = engine::ControlBindings::Active();
  std::string out;
  std::size_t at = 0;
  while (at < format.size()) {
    const std::size_t open = format.find('{', at);
    const std::size_t close = open == std::string_view::npos ? open : format.find('}', open);
    // No complete placeholder is left, so the rest is copied unchanged after the loop.
    if (close == std::string_view::npos) break;
    out.append(format.substr(at, open - at));
    // Find answers Count() for an unknown name, hence the range test before KeyOf.
    const std::size_t i = controls.Find(format.substr(open + 1, close - open - 1));
    if (i < controls.Count()) out.append(engine::KeyName(controls.KeyOf(i)));
    else out.append(format.substr(open, close - open + 1));
    at = close + 1;
  }
  if (at < format.size()) out.append(format.substr(at));
  return out;
}

void ControlsHint::OnStart() { SetWidgetText(&gameObject(), Fill(format)); }

}  // namespace game
