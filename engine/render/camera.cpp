/*
 * Derives the view rectangle, the scale and the point conversions from the orthographic size, the
 * object's position and the logical screen's current size. Nothing is cached, so a moved object, a
 * new size or a new screen resolution shows in the next call. Activation and deactivation enter
 * and remove the camera in the scene's render module, which Main asks to pick one.
 */
#include "engine/render/camera.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/render/render_module.h"
#include "engine/render/screen.h"

namespace engine {

REGISTER_COMPONENT(Camera);

Camera::Camera() : serial_(RenderModule::NextSerial()) {}

void Camera::Fields(FieldVisitor& v) {
  v("orthographicSize", orthographicSize);
  v("backgroundColor", backgroundColor);
}

std::string Camera::Validate() {
  // Negated so that NaN fails as well; at zero, PixelsPerUnit would divide by zero.
  if (!(orthographicSize > 0.0f)) return "orthographicSize must be above 0";
  return {};
}

void Camera::OnActivated() { scene().Module<RenderModule>().AddCamera(*this); }
void Camera::OnDeactivated() { scene().Module<RenderModule>().RemoveCamera(*this); }

Camera* Camera::Main(const Scene& scene) {
  const RenderModule* module = scene.FindModule<RenderModule>();
  return module != nullptr ? module->MainCamera() : nullptr;
}

Vec2 Camera::HalfExtents() const { return {orthographicSize * Screen::Aspect(), orthographicSize}; }

// The full height is twice the size: 720 pixels at size 5 show 10 units, so 72 pixels per unit.
float Camera::PixelsPerUnit() const { return static_cast<float>(Screen::Height()) / (2.0f * orthographicSize); }

WorldRect Camera::ViewRect() const {
  const Vec2 c = gameObject().transform().Position().XY();
  const Vec2 h = HalfExtents();
  return {c - h, c + h};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 p = gameObject().transform().Position();
  const Vec2 h = HalfExtents();
  const float k = PixelsPerUnit();
  return {(world.x - (p.x - h.x)) * k, (world.y - (p.y - h.y)) * k, world.z - p.z};
}

// Undoes WorldToScreenPoint step by step, so a change to one must be mirrored in the other.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Vec3 p = gameObject().transform().Position();
  const Vec2 h = HalfExtents();
  const float k = PixelsPerUnit();
  return {p.x - h.x + screen.x / k, p.y - h.y + screen.y / k, p.z + screen.z};
}

int Camera::ScreenWidth() { return Screen::Width(); }
int Camera::ScreenHeight() { return Screen::Height(); }

}  // namespace engine
