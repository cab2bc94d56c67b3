#pragma once
// The part every drawn component shares: a sorting order, a place in creation order, world
// bounds for culling and for the leaving-the-screen report, and the draw commands it makes.
// A renderer is shown while it is enabled and its object active: SetEnabled(false) hides it.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/render/screen_view.h"

namespace engine {

class Renderer : public Component {
 public:
  // Lower orders are drawn first (further back); equal orders keep creation order.
  int sortingOrder = 0;

  Renderer();
  bool WantsFrameSteps() const override { return false; }
  void OnActivated() final;
  void OnDeactivated() final;

  // The world rectangle it covers; false when it draws nothing (no frame, no points).
  virtual bool Bounds(WorldRect& out) const = 0;
  // Adds its commands for this frame's view.
  virtual void Draw(DrawList& list, const ScreenView& view) const = 0;

  // Whether some camera saw it at the last leaving-the-screen check.
  bool isVisible() const { return seen_; }
  std::uint64_t serial() const { return serial_; }

 private:
  friend class RenderModule;
  bool seen_ = false;  // beside sortingOrder, in what would be padding
  std::uint64_t serial_;
};

}  // namespace engine
