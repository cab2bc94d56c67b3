#pragma once
// A one-shot trigger area: when the player enters it, it invokes the operation named by message
// on every behaviour of each target that has it (a spawner's or a boss's "Play"), plays its sound
// and switches its own object off.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/handle.h"

namespace game {

class DetectPlayerAndSendMessage final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "DetectPlayerAndSendMessage";

  engine::SoundRef detectSound;
  float detectSoundVolume = 0.5f;
  // Every entry must be set.
  std::vector<engine::ObjectRef> Targets;
  // The operation invoked on each target.
  std::string message;

  void Fields(engine::FieldVisitor& v) override;
  std::string ValidateReferences() override;
  bool WantsFrameSteps() const override { return false; }
  void OnStart() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
