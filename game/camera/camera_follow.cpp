#include "game/camera/camera_follow.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "game/camera/camera_follow_module.h"
#include "game/motion/controller_2d.h"
#include "game/player/player.h"

namespace game {

REGISTER_COMPONENT(CameraFollow);

namespace {

// The world bounding box of the object's box collider; false when it carries none.
bool ColliderBox(const engine::GameObject& object, engine::Bounds& out) {
  const auto* box = object.GetComponent<engine::BoxCollider2D>();
  if (box == nullptr) return false;
  out = box->bounds();
  return true;
}

// Keeps the view's centre between lo and hi. Where the level is smaller than the view the two
// cross; the view then rests on the lower limit, so it neither jumps from one edge to the other as
// the player passes the middle nor shows what lies behind a bound reset.
float ClampView(float v, float lo, float hi) { return engine::Clamp(v, lo, std::max(lo, hi)); }

}  // namespace

void CameraFollow::Fields(engine::FieldVisitor& v) {
  v("Bounds", Bounds, "BoxCollider2D");
  v("verticalOffset", verticalOffset);
  v("lookAheadDstX", lookAheadDstX);
  v("lookSmoothTimeX", lookSmoothTimeX);
  v("verticalSmoothTime", verticalSmoothTime);
  v("focusAreaSize", focusAreaSize);
  v("_min", _min, engine::FieldUse::State);
  v("_max", _max, engine::FieldUse::State);
  v("boundFollowSpeed", boundFollowSpeed);
  v("viewMin", viewMin_, engine::FieldUse::State);
  v("isFollowing", isFollowing_, engine::FieldUse::State);
  v("target", target_, "", engine::FieldUse::State);
  v("focusArea.centre", focusArea_.centre, engine::FieldUse::State);
  v("focusArea.velocity", focusArea_.velocity, engine::FieldUse::State);
  v("focusArea.left", focusArea_.left, engine::FieldUse::State);
  v("focusArea.right", focusArea_.right, engine::FieldUse::State);
  v("focusArea.top", focusArea_.top, engine::FieldUse::State);
  v("focusArea.bottom", focusArea_.bottom, engine::FieldUse::State);
  v("currentLookAheadX", currentLookAheadX_, engine::FieldUse::State);
  v("targetLookAheadX", targetLookAheadX_, engine::FieldUse::State);
  v("lookAheadDirX", lookAheadDirX_, engine::FieldUse::State);
  v("smoothLookVelocityX", smoothLookVelocityX_, engine::FieldUse::State);
  v("smoothVelocityY", smoothVelocityY_, engine::FieldUse::State);
  v("lookAheadStopped", lookAheadStopped_, engine::FieldUse::State);
}

void CameraFollow::OnActivated() { scene().Module<CameraFollowModule>().Add(*this); }
void CameraFollow::OnDeactivated() { scene().Module<CameraFollowModule>().Remove(*this); }

void CameraFollow::OnStart() {
  started_ = true;
  if (Player* player = scene().FindFirst<Player>()) target_ = &player->gameObject();
  engine::Bounds box;
  float inputX = 0.0f;
  if (ReadTarget(box, inputX)) focusArea_ = FocusArea(box, focusAreaSize);

  engine::Bounds limits;
  const engine::GameObject* bounds = Bounds.Get();
  if (bounds != nullptr && ColliderBox(*bounds, limits)) {
    _min = limits.min;
    _max = limits.max;
    viewMin_ = _min;
    isFollowing_ = true;
  } else {
    engine::LogError(gameObject().Path() +
                     ": add the level's camera bounds object (a BoxCollider2D) to CameraFollow.Bounds "
                     "to limit the camera");
  }
}

void CameraFollow::Step(float dt) {
  if (!started_ || !isFollowing_) return;
  engine::Bounds box;
  float inputX = 0.0f;
  // Without a player there is nothing to follow; the camera stays where it is.
  if (!ReadTarget(box, inputX)) return;

  focusArea_.Update(box);
  engine::Vec2 focus = focusArea_.centre + engine::Vec2(0.0f, verticalOffset);
  UpdateLookAhead(inputX);
  currentLookAheadX_ =
      engine::SmoothDamp(currentLookAheadX_, targetLookAheadX_, smoothLookVelocityX_, lookSmoothTimeX, dt);
  // Only y is smoothed; x follows the focus area directly, softened by the look-ahead alone.
  focus.y = engine::SmoothDamp(transform().Position().y, focus.y, smoothVelocityY_, verticalSmoothTime, dt);
  focus.x += currentLookAheadX_;

  const engine::Vec2 half = ViewHalfExtents();
  FollowLowerLimit(half, dt);
  focus.x = ClampView(focus.x, viewMin_.x + half.x, _max.x - half.x);
  focus.y = ClampView(focus.y, viewMin_.y + half.y, _max.y - half.y);
  transform().SetPosition({focus.x, focus.y, -10.0f});
}

void CameraFollow::FollowLowerLimit(engine::Vec2 half, float dt) {
  const engine::Vec2 at = transform().Position().XY();
  const float step = boundFollowSpeed * dt;
  // No speed takes the limit at once; frozen time (a tip, the pause screen) holds a pan where it is.
  const bool atOnce = !(boundFollowSpeed > 0.0f);
  const auto follow = [step, atOnce](float limit, float target, float viewEdge) {
    // A lowered limit (none in play) is taken at once.
    if (target <= limit) return target;
    // Never behind where the view is now, and from there towards the new limit at the speed.
    limit = std::min(std::max(limit, viewEdge), target);
    return atOnce ? target : std::min(limit + step, target);
  };
  viewMin_.x = follow(viewMin_.x, _min.x, at.x - half.x);
  viewMin_.y = follow(viewMin_.y, _min.y, at.y - half.y);
}

void CameraFollow::UpdateLookAhead(float inputX) {
  const float moved = focusArea_.velocity.x;
  // While the area rests the look-ahead keeps its target.
  if (moved == 0.0f) return;
  lookAheadDirX_ = engine::Sign(moved);
  if (inputX != 0.0f && engine::Sign(inputX) == engine::Sign(moved)) {
    lookAheadStopped_ = false;
    targetLookAheadX_ = lookAheadDirX_ * lookAheadDstX;
  } else if (!lookAheadStopped_) {
    // Input released while still pushing: go a quarter of the remaining way and hold there.
    lookAheadStopped_ = true;
    targetLookAheadX_ = currentLookAheadX_ + (lookAheadDirX_ * lookAheadDstX - currentLookAheadX_) / 4.0f;
  }
}

bool CameraFollow::ReadTarget(engine::Bounds& box, float& inputX) const {
  const engine::GameObject* player = target_.Get();
  if (player == nullptr || !ColliderBox(*player, box)) return false;
  const auto* controller = player->GetComponent<Controller2D>();
  inputX = controller != nullptr ? controller->playerInput.x : 0.0f;
  return true;
}

engine::Vec2 CameraFollow::ViewHalfExtents() const {
  const engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
  if (camera == nullptr) camera = engine::Camera::Main(scene());
  return camera != nullptr ? camera->HalfExtents() : engine::Vec2();
}

}  // namespace game
