#pragma once
// The level camera: follows the player through a focus area, raised by a vertical offset, shifted
// by a look-ahead in the direction of travel, smoothed, and clamped so that the view stays inside
// the level's bounds. It steps once per frame after every late step (CameraFollowModule), so it
// frames the player where its late step has just moved it.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/bounds.h"
#include "game/camera/focus_area.h"

namespace game {

class CameraFollow final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CameraFollow";

  // The level's bounds object; the bounding box of its BoxCollider2D limits the view.
  engine::ObjectRef Bounds;
  // Height of the camera focus above the centre of the focus area, in world units.
  float verticalOffset = 0.0f;
  // How far ahead of the focus area the camera looks while the player travels, in world units.
  float lookAheadDstX = 0.0f;
  // Seconds the look-ahead takes to settle.
  float lookSmoothTimeX = 0.0f;
  // Seconds the vertical motion takes to settle.
  float verticalSmoothTime = 0.0f;
  // Width and height of the focus area, in world units.
  engine::Vec2 focusAreaSize;
  // Lower-left and upper-right limits of the view. _min moves forward at bound-reset triggers.
  engine::Vec2 _min;
  engine::Vec2 _max;
  // Units per second at which the view follows a raised lower limit: a bound reset pans the view
  // forward instead of jumping it (the view never goes back behind where it was, though).
  float boundFollowSpeed = 15.0f;

  void Fields(engine::FieldVisitor& v) override;
  void OnStart() override;
  void OnActivated() override;
  void OnDeactivated() override;
  // The module steps it; the scene need not visit it.
  bool WantsFrameSteps() const override { return false; }
  // The camera step of one frame; dt is the frame's scaled time. Called by CameraFollowModule.
  void Step(float dt);

  // Whether the camera follows; only when Bounds was given at start.
  bool isFollowing() const { return isFollowing_; }
  const FocusArea& focusArea() const { return focusArea_; }
  float currentLookAheadX() const { return currentLookAheadX_; }
  float targetLookAheadX() const { return targetLookAheadX_; }
  bool lookAheadStopped() const { return lookAheadStopped_; }

 private:
  // The player's collision box and its horizontal input of this move; false when it is gone.
  bool ReadTarget(engine::Bounds& box, float& inputX) const;
  void UpdateLookAhead(float inputX);
  engine::Vec2 ViewHalfExtents() const;
  // Moves the limit the view is clamped to towards _min, see boundFollowSpeed.
  void FollowLowerLimit(engine::Vec2 half, float dt);

  bool started_ = false;
  bool isFollowing_ = false;
  // The player's object, found at start.
  engine::ObjectRef target_;
  FocusArea focusArea_;
  float currentLookAheadX_ = 0.0f;
  float targetLookAheadX_ = 0.0f;
  // +1 or -1: the direction of the focus area's last horizontal move.
  float lookAheadDirX_ = 0.0f;
  float smoothLookVelocityX_ = 0.0f;
  float smoothVelocityY_ = 0.0f;
  // Set once the look-ahead has been eased back after the input stopped.
  bool lookAheadStopped_ = false;
  // The lower limit in force: _min, or on its way there after a bound reset.
  engine::Vec2 viewMin_;
};

}  // namespace game
