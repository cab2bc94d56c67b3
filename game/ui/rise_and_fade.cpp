#include "game/ui/rise_and_fade.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_text.h"

namespace game {

REGISTER_COMPONENT(RiseAndFade);

namespace {
// Screen pixels per world unit when the scene has no camera (about what the levels show).
constexpr float kFallbackPixelsPerUnit = 48.0f;
}  // namespace

void RiseAndFade::Fields(engine::FieldVisitor& v) {
  v("riseUnits", riseUnits);
  v("duration", duration);
}

std::string RiseAndFade::Validate() { return duration > 0.0f ? "" : "duration must be above 0 seconds"; }

void RiseAndFade::OnStart() {
  start_ = transform().Position();
  const engine::Camera* camera = engine::Camera::Main(scene());
  risePixels_ = riseUnits * (camera != nullptr ? camera->PixelsPerUnit() : kFallbackPixelsPerUnit);
  if (const auto* label = gameObject().GetComponentInChildren<engine::UiText>()) startAlpha_ = label->color.a;
}

void RiseAndFade::OnFrame(float dt) {
  elapsed_ += dt;
  const float t = std::min(elapsed_ / duration, 1.0f);
  // Quick at first, settling at the top; it stays readable for the first part, then fades.
  const float rise = 1.0f - (1.0f - t) * (1.0f - t);
  transform().SetPosition(start_ + engine::Vec3(0.0f, risePixels_ * rise, 0.0f));
  if (auto* label = gameObject().GetComponentInChildren<engine::UiText>()) {
    const float fade = t < 0.3f ? 1.0f : 1.0f - (t - 0.3f) / 0.7f;
    label->color.a = startAlpha_ * fade;
  }
  if (t >= 1.0f) scene().Destroy(gameObject());
}

}  // namespace game
