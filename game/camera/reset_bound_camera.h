#pragma once
// A trigger area that, once the player enters it, moves the camera's lower-left limit to the
// trigger's own position, so the view can no longer go back behind it. It acts once: its object
// is deactivated, and nothing brings it back for the rest of the level.

#include <string_view>

#include "engine/core/component.h"

namespace game {

class ResetBoundCamera final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "ResetBoundCamera";

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
