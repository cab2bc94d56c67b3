#pragma once
// Steps the scene's following cameras once per frame after every late step, whatever the order of
// the objects in the scene: the player moves in its late step, and a camera that stepped before it
// would frame where the player was a frame ago. It runs before the leaving-screen checks, so they
// see this frame's view.

#include <vector>

#include "engine/core/scene_module.h"

namespace engine {
class Scene;
}

namespace game {

class CameraFollow;

class CameraFollowModule final : public engine::SceneModule {
 public:
  explicit CameraFollowModule(engine::Scene& /*scene*/) {}
  // Ahead of the render module (100), which reports objects leaving the view.
  int Order() const override { return 50; }
  void AfterLateFrame(engine::Scene& scene) override;

  // Registration, called by the cameras while they are active and enabled.
  void Add(CameraFollow& camera);
  void Remove(CameraFollow& camera);

 private:
  std::vector<CameraFollow*> cameras_;
};

}  // namespace game
