#pragma once
// A checkpoint: the first time the player enters its box trigger it becomes the respawn point,
// with the facing the player had at that moment.

#include <string_view>

#include "engine/core/component.h"

namespace game {

class CheckPoint final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CheckPoint";

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
