#pragma once
// A launch pad. The player, landing on a spring's collider, launches itself upwards from
// pushHeight and calls Push, which plays the spring's bounce and sound.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"

namespace engine {
class Animator;
}

namespace game {

class Spring final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "Spring";

  // World units; the player's launch speed is 2 x pushHeight / its timeToJumpApex.
  float pushHeight = 5.0f;
  engine::SoundRef soundEffect;
  // 0..1
  float soundEffectVolume = 0.5f;

  void Fields(engine::FieldVisitor& v) override;
  bool WantsFrameSteps() const override { return false; }
  void OnStart() override;
  // Fires the animator's "jump" trigger (when it has one) and plays the sound.
  void Push();

 private:
  engine::Animator* anim = nullptr;
};

}  // namespace game
