#pragma once
// One frame's drawing as plain commands in logical screen pixels (origin top left, y down),
// back to front. The world (sprites, tiles, lines) and the screen widgets fill it; a backend
// (SDL, or none in headless runs) draws it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// An axis-aligned rectangle in logical pixels.
struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
};

enum class TextAlign : std::uint8_t { Left, Center, Right };

struct DrawCommand {
  enum class Kind : std::uint8_t { Sprite, Rect, Text, Line, Overlay };
  Kind kind = Kind::Sprite;
  const void* frame = nullptr;  // a backend-neutral pointer to the sprite frame (see sprite_sheet.h)
  PixelRect dest;
  // Sprites: source offset into the frame in its own units (0..1), for scrolling backgrounds.
  Vec2 uvOffset;
  // Sprites: how many times the frame repeats across dest (1 = once).
  Vec2 tiling{1, 1};
  Color color;
  float rotation = 0.0f;  // degrees, clockwise on screen, about the centre of dest
  bool flipX = false;
  bool flipY = false;
  // Text: what to write, pixel size and alignment inside dest.
  std::string text;
  int fontSize = 24;
  TextAlign align = TextAlign::Left;
  // Line: from (dest.x, dest.y) to (dest.x + dest.w, dest.y + dest.h), thickness in pixels.
  float thickness = 1.0f;
};

class DrawList final {
 public:
  void Clear() { count_ = 0; }
  // A command slot to fill; slots are reused frame after frame, so strings keep their capacity.
  DrawCommand& Add() {
    if (count_ == commands_.size()) commands_.emplace_back();
    DrawCommand& c = commands_[count_++];
    std::string keep = std::move(c.text);
    c = DrawCommand{};
    keep.clear();
    c.text = std::move(keep);
    return c;
  }
  std::size_t Size() const { return count_; }
  const DrawCommand& operator[](std::size_t i) const { return commands_[i]; }

 private:
  std::vector<DrawCommand> commands_;
  std::size_t count_ = 0;
};

}  // namespace engine
