#include "game/camera/camera_fade_in_effect.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/render/screen_overlay.h"

namespace game {

REGISTER_COMPONENT(CameraFadeInEffect);

void CameraFadeInEffect::Fields(engine::FieldVisitor& v) {
  v("whiteTexture", whiteTexture);
  v("color", color);
  v("time", time);
  v("currentTime", currentTime_, engine::FieldUse::State);
  v("colorLerp", colorLerp_, engine::FieldUse::State);
}

void CameraFadeInEffect::OnCreate() {
  overlay_ = gameObject().GetComponent<engine::ScreenOverlay>();
  if (overlay_ == nullptr) overlay_ = &gameObject().AddComponent<engine::ScreenOverlay>();
  // Covered from the first drawn frame, before the level starts running.
  colorLerp_ = color;
  overlay_->sprite = whiteTexture;
  ShowColour();
}

void CameraFadeInEffect::OnStart() {
  if (overlay_ != nullptr) overlay_->sprite = whiteTexture;
  currentTime_ = 0.0f;
  colorLerp_ = color;
  ShowColour();
}

void CameraFadeInEffect::OnFrame(float dt) {
  currentTime_ += dt;
  // A fade of no length is over at once (and 0 / 0 while paused would make the colour NaN).
  const float t = time > 0.0f ? engine::Clamp01(currentTime_ / time) : 1.0f;
  colorLerp_ = {engine::Lerp(color.r, 0.0f, t), engine::Lerp(color.g, 0.0f, t),
                engine::Lerp(color.b, 0.0f, t), engine::Lerp(color.a, 0.0f, t)};
  ShowColour();
  if (currentTime_ > time) scene().Destroy(gameObject());
}

void CameraFadeInEffect::ShowColour() {
  if (overlay_ != nullptr) overlay_->color = colorLerp_;
}

}  // namespace game
