#pragma once
// A picture or a plain coloured rectangle filling its object's ScreenRect (scale applied, so a
// bar drawn with pivot (0, 0.5) shrinks towards its left end as its horizontal scale falls). A
// negative scale mirrors the picture. Images take pointer presses, so a panel's background stops
// touches reaching buttons under it; the press goes to a UiButton on the image's object or its
// parents, if any.

#include <string_view>

#include "engine/ui/sprite_lookup.h"
#include "engine/ui/ui_element.h"

namespace engine {

class UiImage final : public UiElement {
 public:
  Role role() const override { return Role::Image; }
  static constexpr std::string_view kTypeName = "UiImage";

  // Multiplies the picture, or fills the rectangle when there is none; alpha is the opacity.
  Color color = Color::White();
  // A sprite frame by name; empty draws a plain rectangle of color.
  SpriteRef sprite;
  // Whether pointer presses stop here; false lets them through to whatever lies below.
  bool blocksPointers = true;

  void Fields(FieldVisitor& v) override;

  // Shows another picture by name; "" shows a plain rectangle.
  void SetSprite(std::string_view name);
  // The frame being shown, or nullptr for none or an unknown name.
  const SpriteFrame* Frame() const;

 private:
  mutable SpriteLookup lookup_;
};

}  // namespace engine
