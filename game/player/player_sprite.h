#pragma once
// Sits on the player's sprite object, a child drawn at the character's feet, and passes what the
// renderer and the animator report there (leaving the screen, animation events by name) on to the
// player's own object.

#include <string_view>

#include "engine/core/component.h"

namespace game {

class PlayerSprite final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "PlayerSprite";

  bool WantsFrameSteps() const override { return false; }
  void OnLeftScreen() override;
  bool HandleMessage(std::string_view name) override;
};

}  // namespace game
