/*
 * Holds the logical resolution as state shared by the whole process; the initial values are the
 * defaults.
 */
#include "engine/render/screen.h"

#include <cassert>

namespace engine {

namespace {
int gWidth = Screen::kDefaultWidth;
int gHeight = Screen::kDefaultHeight;
}  // namespace

int Screen::Width() { return gWidth; }
int Screen::Height() { return gHeight; }

void Screen::SetLogicalSize(int width, int height) {
  assert(width > 0 && height > 0);
  // Still guards builds without asserts: a zero height would break Aspect.
  if (width <= 0 || height <= 0) return;
  gWidth = width;
  gHeight = height;
}

}  // namespace engine
