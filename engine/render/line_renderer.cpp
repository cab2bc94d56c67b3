/*
 * Stores a list of points and turns each neighbouring pair into one line command. Bounds and Draw
 * both read the points through WorldPoint, so culling and drawing agree on which space they are
 * in. Indexed access is range-checked and falls back to doing nothing or to the origin.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace engine {

REGISTER_COMPONENT(LineRenderer);

void LineRenderer::Fields(FieldVisitor& v) {
  v("positions", positions);
  v("useWorldSpace", useWorldSpace);
  v("width", width);
  v("color", color);
  v("sortingOrder", sortingOrder);
}

std::string LineRenderer::Validate() {
  if (width < 0.0f) return "width must not be negative";
  return {};
}

// A negative count empties the list instead of wrapping to a huge unsigned size.
void LineRenderer::SetPositionCount(int count) { positions.resize(count > 0 ? static_cast<std::size_t>(count) : 0); }

void LineRenderer::SetPosition(int index, Vec3 point) {
  if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = point;
}

Vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[static_cast<std::size_t>(index)] : Vec3{};
}

Vec2 LineRenderer::WorldPoint(int index) const {
  const Vec3 p = GetPosition(index);
  return useWorldSpace ? p.XY() : gameObject().transform().TransformPoint(p).XY();
}

bool LineRenderer::Bounds(WorldRect& out) const {
  if (positions.empty()) return false;
  out = WorldRect::Around(WorldPoint(0));
  for (int i = 1; i < positionCount(); ++i) out.Include(WorldPoint(i));
  // Padding by half the width on every side covers the thickness whatever way a segment runs.
  const Vec2 half{width * 0.5f, width * 0.5f};
  out.min -= half;
  out.max += half;
  return true;
}

void LineRenderer::Draw(DrawList& list, const ScreenView& view) const {
  if (color.a <= 0.0f || width <= 0.0f) return;
  // Fewer than two points give no segment; n points give n - 1.
  for (int i = 0; i + 1 < positionCount(); ++i) {
    const Vec2 a = view.ToPixels(WorldPoint(i));
    const Vec2 b = view.ToPixels(WorldPoint(i + 1));
    DrawCommand& c = list.Add();
    c.kind = DrawCommand::Kind::Line;
    // Width and height are signed offsets to the end point, negative when the segment runs left or
    // up.
    c.dest = {a.x, a.y, b.x - a.x, b.y - a.y};
    c.color = color;
    c.thickness = width * view.pixelsPerUnit;
  }
}

}  // namespace engine
