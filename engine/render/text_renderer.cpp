/*
 * Turns a text component into one draw command: the object's position and its world-unit box
 * become a screen rectangle, and the view's scale turns the letter height into pixels. Empty text
 * yields neither bounds nor a command.
 */
#include "engine/render/text_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/screen_view.h"

namespace engine {

REGISTER_COMPONENT(TextRenderer);

namespace {
constexpr std::string_view kAlignNames[] = {"Left", "Center", "Right"};
}  // namespace

void TextRenderer::Fields(FieldVisitor& v) {
  v("text", text);
  v("color", color);
  v("size", size, FieldRange{0.01, 100.0});
  v("box", box, FieldRange{0.0, 10000.0});
  v.Enum("alignment", alignment, kAlignNames);
  v("sortingOrder", sortingOrder);
}

std::string TextRenderer::Validate() { return {}; }

bool TextRenderer::Bounds(WorldRect& out) const {
  if (text.empty()) return false;
  const Vec2 at = gameObject().transform().Position().XY();
  out = WorldRect::Around(at);
  out.min -= box * 0.5f;
  out.max += box * 0.5f;
  return true;
}

void TextRenderer::Draw(DrawList& list, const ScreenView& view) const {
  if (text.empty() || color.a <= 0.0f) return;
  DrawCommand& c = list.Add();
  c.kind = DrawCommand::Kind::Text;
  c.dest = view.CenteredRect(gameObject().transform().Position().XY(), box.x, box.y);
  c.text = text;
  c.color = color;
  // Rounded to whole pixels and held at 1 or more, so a far view can't ask for a zero-sized font.
  // A size of 0.5 at 80 pixels per unit gives 40.
  c.fontSize = std::max(1, static_cast<int>(std::lround(size * view.pixelsPerUnit)));
  c.align = alignment == Alignment::Center ? TextAlign::Center : alignment == Alignment::Right ? TextAlign::Right : TextAlign::Left;
}

}  // namespace engine
