/*
 * Enables or disables the images and texts of this object and its descendants whenever the answer
 * of Shown() changes.
 */
#include "game/ui/touch_controls.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace game {

REGISTER_COMPONENT(TouchControls);

namespace {
void SetPictures(engine::GameObject& object, bool shown) {
  for (const auto& c : object.Components()) {
    // Only the pictures are switched; the objects stay active, so the buttons keep taking presses.
    if (dynamic_cast<engine::UiImage*>(c.get()) != nullptr || dynamic_cast<engine::UiText*>(c.get()) != nullptr) {
      c->SetEnabled(shown);
    }
  }
  for (engine::GameObject* child : object.transform().Children()) SetPictures(*child, shown);
}
}  // namespace

// Applied without comparing, because applied_ starts as true before any picture has been set.
void TouchControls::OnStart() { Apply(Shown()); }

void TouchControls::OnFrame(float) {
  // The flag is static and is not cleared here, so after the first touch the scan is skipped in
  // later scenes too.
  if (!touchSeen) {
    for (const engine::PointerEvent& e : engine::Input::Current().Pointers()) {
      // Touches count from 1; the mouse (0) does not reveal the pad.
      if (e.pointerId > 0 && e.kind == engine::PointerEvent::Kind::Down) touchSeen = true;
    }
  }
  if (Shown() != applied_) Apply(Shown());
}

void TouchControls::Apply(bool shown) {
  applied_ = shown;
  SetPictures(gameObject(), shown);
}

}  // namespace game
