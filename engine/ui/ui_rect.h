#pragma once
// Rectangles and points of the screen widgets. Widgets live in logical screen pixels with the
// origin at the bottom left and y up, the space a camera's world-to-screen point gives, so game
// code can put a widget where a world point shows. Draw commands and pointer events use the
// top-left, y-down space of the draw list; the helpers here convert between the two.

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace engine {

// An axis-aligned rectangle in screen pixels (origin bottom left, y up).
struct UiRect {
  Vec2 min;
  Vec2 size;

  Vec2 Max() const { return min + size; }
  Vec2 Center() const { return min + size * 0.5f; }
  // Half-open on the far edges, so two rectangles side by side never both contain a point.
  bool Contains(Vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
  }
  bool operator==(const UiRect&) const = default;
};

// The whole logical screen as a widget rectangle.
UiRect ScreenArea();
// A bottom-left screen point as a top-left draw-list point, and back (the same flip both ways).
Vec2 ToDrawSpace(Vec2 screenPoint);
Vec2 FromDrawSpace(Vec2 drawPoint);
// A widget rectangle as a draw-list rectangle.
PixelRect ToDrawSpace(const UiRect& rect);

}  // namespace engine
