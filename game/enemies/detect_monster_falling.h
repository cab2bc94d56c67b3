#pragma once
// The trigger area under a hanging monster: each time the player enters it, the monster's body is
// released (made dynamic) so it drops and swings on its spring, with a sound.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class DetectMonsterFalling final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "DetectMonsterFalling";

  // The hanging monster (an object carrying MonsterIV and its Rigidbody2D).
  engine::ObjectRef monsterIV;
  engine::SoundRef soundShowUp;

  void Fields(engine::FieldVisitor& v) override;
  std::string ValidateReferences() override;
  bool WantsFrameSteps() const override { return false; }
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
