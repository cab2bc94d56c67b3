#pragma once
// Where the logical screen lands inside a window's drawable pixels: one uniform scale (whole
// numbers only with integer scaling, as long as the window is at least the logical size) and the
// offsets of the centred picture; the rest is black bars.

#include "engine/core/math.h"

namespace engine {

struct Letterbox {
  float scale = 1.0f;  // output pixels per logical pixel
  int offsetX = 0;     // output pixels left of the picture
  int offsetY = 0;     // output pixels above the picture
  int width = 0;       // the picture's size in output pixels
  int height = 0;

  // A point in output pixels to logical pixels (origin top left); points on the bars map outside
  // 0..logical size.
  Vec2 ToLogical(Vec2 output) const { return {(output.x - offsetX) / scale, (output.y - offsetY) / scale}; }
};

Letterbox ComputeLetterbox(int outputWidth, int outputHeight, int logicalWidth, int logicalHeight, bool integerScale);

}  // namespace engine
