/*
 * Looks up the scene's main camera and hands back the object that carries it.
 */
#include "game/camera/main_camera.h"

#include "engine/render/camera.h"

namespace game {

engine::GameObject* MainCameraObject(const engine::Scene& scene) {
  engine::Camera* camera = engine::Camera::Main(scene);
  return camera != nullptr ? &camera->gameObject() : nullptr;
}

}  // namespace game
