#pragma once
// The logical screen: the resolution the game is laid out and drawn in (1280 x 720 unless the
// window says otherwise). The window letter-boxes it into whatever size the real window has.

#include "engine/core/math.h"

namespace engine {

class Screen final {
 public:
  static int Width();
  static int Height();
  static Vec2 Size() { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
  // Width over height.
  static float Aspect() { return static_cast<float>(Width()) / static_cast<float>(Height()); }
  // Set once at start-up by the window (or by a test); both must be positive.
  static void SetLogicalSize(int width, int height);

  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
};

}  // namespace engine
