#pragma once
// The keyboard's (and a controller's Start button's) way to the pause screen: Escape works like the
// pause button while the level is played and like the resume button while the pause screen shows.
// The window sends "FocusLost" when the player switches away, which pauses a level being played.

#include <string_view>

#include "engine/core/component.h"

namespace game {

class PauseKey final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "PauseKey";

  bool HandleMessage(std::string_view name) override;
  void OnFrame(float dt) override;

 private:
  // The running display shows and time runs (not the start screen, an end screen or a pop-up).
  bool Playing() const;
  bool Paused() const;
};

}  // namespace game
