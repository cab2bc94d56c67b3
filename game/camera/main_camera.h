#pragma once
// The object of the scene's main camera, which scenery follows when no target is set.

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

// The main camera's object, or nullptr when the scene has no active camera.
engine::GameObject* MainCameraObject(const engine::Scene& scene);

}  // namespace game
