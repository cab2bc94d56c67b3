#pragma once
// A sprite sheet as the art generator writes it: one PNG and a JSON sidecar naming its frames
// (format: docs/sprites.md). Only the JSON is read here, so headless runs know every frame's size
// without a GPU; the SDL backend loads the image when it first draws from the sheet.

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// One named rectangle of a sheet image.
struct SpriteFrame {
  std::string name;
  int sheet = 0;  // index into SpriteAtlas::Sheets()
  // Pixels of the sheet image, y from the top.
  int x = 0, y = 0, w = 0, h = 0;
  // The frame's anchor as fractions of its size; pivotY counts from the bottom (0 = feet).
  float pivotX = 0.5f, pivotY = 0.5f;
  float pixelsPerUnit = 32.0f;

  // Size in world units at scale 1.
  Vec2 SizeInUnits() const { return {w / pixelsPerUnit, h / pixelsPerUnit}; }
};

// A frame sequence the sheet declares for itself (tile animations such as water surfaces).
struct SheetAnimation {
  std::string name;
  std::vector<const SpriteFrame*> frames;
  float fps = 8.0f;
  bool loop = true;
};

struct SpriteSheet {
  std::string name;       // the file stem ("player")
  std::string imagePath;  // absolute or relative to the working folder
  float pixelsPerUnit = 32.0f;
  int imageWidth = 0, imageHeight = 0;  // 0 until the backend has loaded the image
};

}  // namespace engine
