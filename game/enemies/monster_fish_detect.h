#pragma once
// The trigger area in front of a leaping fish: the player entering it makes the fish attack, once.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class MonsterFishDetect final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "MonsterFishDetect";

  // The fish to wake (an object carrying MonsterFish).
  engine::ObjectRef monster;

  void Fields(engine::FieldVisitor& v) override;
  std::string ValidateReferences() override;
  bool WantsFrameSteps() const override { return false; }
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
