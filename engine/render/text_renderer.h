#pragma once
// Text written in the world (signs, labels of a map's text objects), scrolling with the level
// like a sprite: laid out in a box of world units centred on its object, letters `size` units
// high, centred vertically and aligned left, centre or right.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"

namespace engine {

class TextRenderer final : public Renderer {
 public:
  static constexpr std::string_view kTypeName = "TextRenderer";
  enum class Alignment : std::int32_t { Left, Center, Right };

  std::string text;
  Color color = Color::White();
  // Letter height in world units.
  float size = 0.5f;
  // The box the text is laid out in, in world units, centred on the object.
  Vec2 box{4, 1};
  Alignment alignment = Alignment::Left;

  void Fields(FieldVisitor& v) override;
  std::string Validate() override;
  bool Bounds(WorldRect& out) const override;
  void Draw(DrawList& list, const ScreenView& view) const override;
};

}  // namespace engine
