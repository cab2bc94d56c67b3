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
constexpr float kFallbackPixelsPerUnit = 45.0f;
// The label stays fully readable for this part of its life, then fades.
constexpr float kSolidPart = 0.3f;

engine::UiText* TextOf(const engine::ObjectRef& ref) {
  engine::GameObject* o = ref.Get();
  return o != nullptr ? o->GetComponent<engine::UiText>() : nullptr;
}

}  // namespace

void RiseAndFade::Fields(engine::FieldVisitor& v) {
  v("label", label, "UiText");
  v("shadow", shadow, "UiText");
  v("riseUnits", riseUnits);
  v("duration", duration);
}

std::string RiseAndFade::Validate() { return duration > 0.0f ? "" : "duration must be above 0 seconds"; }

void RiseAndFade::OnStart() {
  start_ = transform().Position();
  const engine::Camera* camera = engine::Camera::Main(scene());
  risePixels_ = riseUnits * (camera != nullptr ? camera->PixelsPerUnit() : kFallbackPixelsPerUnit);
  // The colour was set when the label was made; its opacity is where the fade starts.
  if (const engine::UiText* text = TextOf(label)) labelAlpha_ = text->color.a;
  if (const engine::UiText* text = TextOf(shadow)) shadowAlpha_ = text->color.a;
}

void RiseAndFade::OnFrame(float dt) {
  elapsed_ += dt;
  const float t = std::min(elapsed_ / duration, 1.0f);
  // Quick at first, settling at the top.
  const float rise = 1.0f - (1.0f - t) * (1.0f - t);
  transform().SetPosition(start_ + engine::Vec3(0.0f, risePixels_ * rise, 0.0f));
  const float fade = t < kSolidPart ? 1.0f : 1.0f - (t - kSolidPart) / (1.0f - kSolidPart);
  engine::UiText* text = TextOf(label);
  if (text != nullptr) text->color.a = labelAlpha_ * fade;
  if (engine::UiText* under = TextOf(shadow)) {
    if (text != nullptr && under->text != text->text) under->SetText(text->text);
    under->color.a = shadowAlpha_ * fade;
  }
  if (t >= 1.0f) scene().Destroy(gameObject());
}

}  // namespace game
