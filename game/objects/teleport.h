#pragma once
// A teleporter: two pads (TeleportPoint) at position1 and position2. The pad at position1 sends
// the player to position2; any other pad sends it to position1. The player fades out, its centre
// is placed on the far pad, and it fades back in.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace game {

class Teleport final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "Teleport";

  // The two ends (usually the pads themselves).
  engine::ObjectRef position1;
  engine::ObjectRef position2;
  // Seconds of the fade out, and again of the fade in.
  float teleportTimer = 1.2f;
  // Steps of each fade.
  float smoothTranparent = 20.0f;
  engine::SoundRef sound;

  void Fields(engine::FieldVisitor& v) override;
  bool WantsFrameSteps() const override { return false; }
  // Sends the level's player to the end that is not at currentPos (position1 unless currentPos is
  // position1's position).
  void TeleportPlayer(engine::Vec3 currentPos);
};

}  // namespace game
