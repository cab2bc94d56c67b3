#pragma once
// What the screen widgets (ScreenRect, UiText, UiImage, UiButton) share: they are data that the
// scene's UiModule lays out, hit-tests and draws, so they take no frame steps themselves. Any
// object carrying one of them is drawn in screen space.

#include <cstdint>

#include "engine/core/component.h"

namespace engine {

class UiElement : public Component {
 public:
  UiElement();
  ~UiElement() override;

  // Which widget this is, so the UI module can sort them without a cast per kind.
  enum class Role : std::uint8_t { Rect, Image, Text, Button, FocusScope };
  virtual Role role() const = 0;

  bool WantsFrameSteps() const override { return false; }
  UiElement* AsUiElement() final { return this; }
  // Makes sure the scene has a UiModule, so screens work without the app asking for one.
  void OnCreate() override;

  // Grows whenever a widget component is made or destroyed anywhere; the module rebuilds its
  // draw order when it changes instead of walking every object each frame.
  static std::uint64_t Epoch() { return epoch_; }

 private:
  static inline std::uint64_t epoch_ = 0;
};

}  // namespace engine
