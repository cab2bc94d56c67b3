#include "game/camera/focus_area.h"

namespace game {

FocusArea::FocusArea(const engine::Bounds& bounds, engine::Vec2 size) {
  const float cx = bounds.center().x;
  left = cx - size.x / 2.0f;
  right = cx + size.x / 2.0f;
  // The area stands on the bottom of the box, so a player on the ground starts at its floor.
  bottom = bounds.min.y;
  top = bounds.min.y + size.y;
  velocity = {0.0f, 0.0f};
  centre = {(left + right) / 2.0f, (top + bottom) / 2.0f};
}

void FocusArea::Update(const engine::Bounds& bounds) {
  float shiftX = 0.0f;
  if (bounds.min.x < left) {
    shiftX = bounds.min.x - left;
  } else if (bounds.max.x > right) {
    shiftX = bounds.max.x - right;
  }
  left += shiftX;
  right += shiftX;

  float shiftY = 0.0f;
  if (bounds.min.y < bottom) {
    shiftY = bounds.min.y - bottom;
  } else if (bounds.max.y > top) {
    shiftY = bounds.max.y - top;
  }
  top += shiftY;
  bottom += shiftY;

  centre = {(left + right) / 2.0f, (top + bottom) / 2.0f};
  velocity = {shiftX, shiftY};
}

}  // namespace game
