#pragma once
// Shows the on-screen pad only to players who touch: on a touch screen (or with --touch-pad) it
// shows from the start; on a desktop its pictures stay hidden until the first touch of the app run.
// Its buttons take presses either way, so that first touch already works the pad.

#include <string_view>

#include "engine/core/component.h"

namespace game {

class TouchControls final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "TouchControls";
  // The device has a touch screen, or the command line asked for the pad.
  static inline bool alwaysShown = false;
  // A finger has touched the screen during this app run.
  static inline bool touchSeen = false;

  void OnStart() override;
  void OnFrame(float dt) override;

  bool Shown() const { return alwaysShown || touchSeen; }

 private:
  void Apply(bool shown);
  bool applied_ = true;
};

}  // namespace game
