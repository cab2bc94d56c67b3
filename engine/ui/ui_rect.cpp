#include "engine/ui/ui_rect.h"

#include "engine/render/screen.h"

namespace engine {

UiRect ScreenArea() { return {{0, 0}, Screen::Size()}; }

Vec2 ToDrawSpace(Vec2 screenPoint) {
  return {screenPoint.x, static_cast<float>(Screen::Height()) - screenPoint.y};
}

Vec2 FromDrawSpace(Vec2 drawPoint) { return ToDrawSpace(drawPoint); }

PixelRect ToDrawSpace(const UiRect& rect) {
  // The top edge of the widget becomes the draw rectangle's y.
  const float top = static_cast<float>(Screen::Height()) - (rect.min.y + rect.size.y);
  return {rect.min.x, top, rect.size.x, rect.size.y};
}

}  // namespace engine
