#pragma once
// Sits on a character's sprite object, a child drawn at the character's feet while the character's
// own position is its body's centre, and passes what the animator and the renderer report there
// (animation events by name, leaving the screen) on to the character's object.

#include <string_view>

#include "engine/core/component.h"

namespace game {

class SpriteRelay final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "SpriteRelay";

  bool WantsFrameSteps() const override { return false; }
  void OnLeftScreen() override;
  bool HandleMessage(std::string_view name) override;
};

}  // namespace game
