/*
 * Holds plain pointers to the registered cameras and steps them in order of registration, all with
 * the same frame time.
 */
#include "game/camera/camera_follow_module.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "game/camera/camera_follow.h"

namespace game {

void CameraFollowModule::AfterLateFrame(engine::Scene& scene) {
  const float dt = scene.time().dt;
  for (CameraFollow* camera : cameras_) camera->Step(dt);
}

void CameraFollowModule::Add(CameraFollow& camera) {
  // A camera listed twice would step twice a frame, so a repeated Add is ignored.
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void CameraFollowModule::Remove(CameraFollow& camera) {
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &camera), cameras_.end());
}

}  // namespace game
