#pragma once
// A swinging obstacle (a spiked ball on a chain, a blade): it swings about its own position
// between +maxAngle and -maxAngle, slowing as it nears each end and turning back turnOffset
// degrees before it.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"

namespace game {

class ObstacleRotate final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "ObstacleRotate";

  // Fraction of the way to the end covered per second (per frame: speed x dt, at most all of it).
  float speed = 3.0f;
  // Degrees either side of upright.
  float maxAngle = 60.0f;
  // Degrees before an end at which the swing turns back.
  float turnOffset = 2.0f;

  void Fields(engine::FieldVisitor& v) override;
  void OnFrame(float dt) override;

 private:
  // +1 swinging towards +maxAngle, -1 towards -maxAngle.
  int dir = 1;
};

}  // namespace game
