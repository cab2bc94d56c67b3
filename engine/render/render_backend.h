#pragma once
// What draws a frame's commands: the SDL backend in a window, the null one in headless runs. The
// game and the widgets only fill draw lists; they never talk to a backend directly except to
// measure text for layout.

#include <cstdint>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace engine {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Draws one frame's commands, back to front, over a cleared logical screen.
  virtual void Draw(const DrawList& list) = 0;
  // The size in logical pixels of one line of text at a font size.
  virtual Vec2 MeasureText(std::string_view text, int fontSize) = 0;
};

// Draws nothing; counts what it was given, so headless runs can still be checked.
class NullRenderBackend final : public RenderBackend {
 public:
  void Draw(const DrawList& list) override {
    ++frames_;
    lastCommandCount_ = list.Size();
  }
  // A rough width per character, so layout behaves sensibly without fonts.
  Vec2 MeasureText(std::string_view text, int fontSize) override {
    return {0.6f * static_cast<float>(fontSize) * static_cast<float>(text.size()), 1.2f * static_cast<float>(fontSize)};
  }
  std::uint64_t frames() const { return frames_; }
  std::size_t lastCommandCount() const { return lastCommandCount_; }

 private:
  std::uint64_t frames_ = 0;
  std::size_t lastCommandCount_ = 0;
};

}  // namespace engine
