#pragma once
// Keeps an object at a fixed offset from a target (by default the main camera), on either axis or
// both: scenery that travels with the view, such as the background layers.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace game {

class FollowObject final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "FollowObject";

  // The object to follow; the main camera's object when none is set.
  engine::ObjectRef target;
  // Added to the target's position, in world units.
  engine::Vec2 offset;
  bool followX = true;
  bool followY = true;

  void Fields(engine::FieldVisitor& v) override;
  void OnStart() override;
  void OnFrame(float dt) override;
};

}  // namespace game
