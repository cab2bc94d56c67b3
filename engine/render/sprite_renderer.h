#pragma once
// Draws one frame of a sprite sheet at its object: tinted, flipped (also by a negative scale),
// rotated with the object, sized by the frame's pixels per unit times the object's scale. A
// texture offset and tiling scroll the picture inside its rectangle (parallax backgrounds).

#include <string>
#include <string_view>

#include "engine/render/renderer.h"

namespace engine {

struct SpriteFrame;

enum class SpriteDrawMode : std::int32_t {
  Simple,  // the frame once, at its own size
  Tiled,   // the frame repeated over `size` world units
};

class SpriteRenderer final : public Renderer {
 public:
  static constexpr std::string_view kTypeName = "SpriteRenderer";

  // What placing the sprite reads comes first: the leaving-screen test places every sprite each
  // frame.
  SpriteRef sprite;

 private:
  // The name the frame below was resolved from, beside the name it is compared with.
  mutable std::string resolvedName_;
  mutable const SpriteFrame* resolved_ = nullptr;

 public:
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  // World units covered in Tiled mode (before the object's scale).
  Vec2 size{1, 1};
  // Multiplies the picture; alpha is the opacity.
  Color color = Color::White();
  // Shift of the picture inside its rectangle, in fractions of the frame; wraps around.
  Vec2 uvOffset;
  // How many times the frame repeats across the rectangle in Simple mode.
  Vec2 tiling{1, 1};

  void Fields(FieldVisitor& v) override;
  std::string Validate() override;

  // Shows another frame by name; "" shows nothing.
  void SetSprite(std::string_view name);
  // Shows a frame of the sprite sheets (its name, as SetSprite would).
  void ShowFrame(const SpriteFrame& frame);
  // The frame being shown, or nullptr for none or an unknown name.
  const SpriteFrame* Frame() const;

  bool Bounds(WorldRect& out) const override;
  void Draw(DrawList& list, const ScreenView& view) const override;

 private:
  struct Placement {
    Vec2 center;      // world centre of the drawn rectangle
    float w = 0;      // world width and height before rotation
    float h = 0;
    float rotation = 0;  // world degrees, counter-clockwise
    bool mirrorX = false;
    bool mirrorY = false;
  };
  bool Place(Placement& out) const;

  // The last placement and bounds, and everything they were worked out from: the frame, the
  // object's world position, rotation and scale, and the fields that size and mirror the picture.
  // Every frame asks twice (leaving the screen, drawing) and most sprites stand still.
  struct Placed {
    const SpriteFrame* frame = nullptr;
    Vec2 position;
    float rotation = 0;
    Vec2 scale;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size;
    bool flipX = false;
    bool flipY = false;
    bool valid = false;
    bool boundsValid = false;
    Placement placement;
    WorldRect bounds;
  };
  mutable Placed placed_;
};

}  // namespace engine
