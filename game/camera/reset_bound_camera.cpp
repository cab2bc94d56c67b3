/*
 * Writes its own position into the first CameraFollow found when the player touches it, then
 * switches itself off.
 */
#include "game/camera/reset_bound_camera.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "game/camera/camera_follow.h"
#include "game/player/player.h"

namespace game {

REGISTER_COMPONENT(ResetBoundCamera);

void ResetBoundCamera::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().GetComponent<Player>() == nullptr) return;
  if (CameraFollow* camera = scene().FindFirst<CameraFollow>()) camera->_min = transform().Position().XY();
  // Reached without a camera too, so the trigger is spent either way.
  gameObject().SetActive(false);
}

}  // namespace game
