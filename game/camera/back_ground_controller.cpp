/*
 * Turns a target's sideways travel into texture offsets: OnStart records the x that counts as
 * zero, and OnFrame passes the distance from it to Scroll for each layer.
 */
#include "game/camera/back_ground_controller.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/sprite_renderer.h"
#include "game/camera/main_camera.h"

namespace game {

REGISTER_COMPONENT(BackGroundController);

void BackGroundController::Fields(engine::FieldVisitor& v) {
  v("Background", Background, "SpriteRenderer");
  v("speedBG", speedBG);
  v("Midground", Midground, "SpriteRenderer");
  v("speedMG", speedMG);
  v("Forceground", Forceground, "SpriteRenderer");
  v("speedFG", speedFG);
  v("target", target);
  v("startPosX", startPosX_, engine::FieldUse::State);
}

void BackGroundController::OnStart() {
  // Must come before the read below, or an empty target would leave startPosX_ unset.
  if (!target) target = MainCameraObject(scene());
  if (const engine::GameObject* t = target.Get()) startPosX_ = t->transform().Position().x;
}

void BackGroundController::OnFrame(float /*dt*/) {
  const engine::GameObject* t = target.Get();
  if (t == nullptr) return;
  // Measured from the start, not summed per frame, so no error builds up: start 2, target 12 and
  // speed 0.25 give 10 * 0.25 = 2.5, wrapped to 0.5.
  const float dx = t->transform().Position().x - startPosX_;
  Scroll(Background, speedBG, dx);
  Scroll(Midground, speedMG, dx);
  Scroll(Forceground, speedFG, dx);
}

void BackGroundController::Scroll(const engine::ObjectRef& layer, float speed, float dx) {
  const engine::GameObject* o = layer.Get();
  if (o == nullptr) return;
  auto* renderer = o->GetComponent<engine::SpriteRenderer>();
  if (renderer == nullptr) return;
  // fmod keeps the sign of the travel, so the offset stays in (-1, 1) and the picture wraps.
  renderer->uvOffset = {std::fmod(dx * speed, 1.0f), renderer->uvOffset.y};
}

}  // namespace game
