#pragma once
// A tint over the whole logical screen (fades): a colour with alpha, or a picture tinted by it.
// Drawn after the world, either under the screen widgets or over them.

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"

namespace engine {

class DrawList;

class ScreenOverlay final : public Component {
 public:
  static constexpr std::string_view kTypeName = "ScreenOverlay";

  // The tint; alpha 0 draws nothing.
  Color color = Color::Clear();
  // Optional picture stretched over the screen and multiplied by color; none = plain colour.
  SpriteRef sprite;
  // Over the widgets (like an immediate-mode pass after everything) or between world and widgets.
  bool overWidgets = true;

  ScreenOverlay();
  void Fields(FieldVisitor& v) override;
  bool WantsFrameSteps() const override { return false; }
  void OnActivated() override;
  void OnDeactivated() override;

  // Adds the overlay's command, if it shows anything.
  void Draw(DrawList& list) const;
  std::uint64_t serial() const { return serial_; }

 private:
  std::uint64_t serial_;
};

}  // namespace engine
