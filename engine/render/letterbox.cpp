/*
 * Fits the logical picture into the output at one scale, then splits the leftover pixels evenly on
 * both sides.
 */
#include "engine/render/letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox ComputeLetterbox(int outputWidth, int outputHeight, int logicalWidth, int logicalHeight, bool integerScale) {
  Letterbox box;
  // The default box has scale 1 and size 0, so ToLogical can still divide by its scale.
  if (outputWidth <= 0 || outputHeight <= 0 || logicalWidth <= 0 || logicalHeight <= 0) return box;
  // The tighter axis decides: 1280x720 in 1920x1080 gives 1.5, or 1 with integer scaling, leaving
  // offsets of 320 and 180.
  float scale = std::min(static_cast<float>(outputWidth) / static_cast<float>(logicalWidth),
                         static_cast<float>(outputHeight) / static_cast<float>(logicalHeight));
  // Below one logical pixel per output pixel no whole number fits: shrink smoothly instead.
  if (integerScale && scale >= 1.0f) scale = std::floor(scale);
  box.scale = scale;
  box.width = std::min(outputWidth, static_cast<int>(std::lround(static_cast<float>(logicalWidth) * scale)));
  box.height = std::min(outputHeight, static_cast<int>(std::lround(static_cast<float>(logicalHeight) * scale)));
  box.offsetX = (outputWidth - box.width) / 2;
  box.offsetY = (outputHeight - box.height) / 2;
  return box;
}

}  // namespace engine
