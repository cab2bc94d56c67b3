#pragma once
// How one frame maps the world onto the draw list: the camera's view and its scale. Draw-list
// pixels have the origin at the top left and y down.

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/world_rect.h"

namespace engine {

struct ScreenView {
  WorldRect rect;            // what the camera sees, in world units
  float pixelsPerUnit = 1;   // logical pixels per world unit
  float screenHeight = 720;  // logical pixels

  // A world point in draw-list pixels.
  Vec2 ToPixels(Vec2 world) const {
    return {(world.x - rect.min.x) * pixelsPerUnit, screenHeight - (world.y - rect.min.y) * pixelsPerUnit};
  }
  // A draw-list rectangle of size (w, h) world units centred on a world point.
  PixelRect CenteredRect(Vec2 worldCenter, float w, float h) const {
    const Vec2 c = ToPixels(worldCenter);
    const float pw = w * pixelsPerUnit;
    const float ph = h * pixelsPerUnit;
    return {c.x - pw * 0.5f, c.y - ph * 0.5f, pw, ph};
  }
};

}  // namespace engine
