#pragma once
// An item that pops out when it is created (from a block, a chest, a defeated enemy): it jumps
// straight up at a random speed, falls back under its own gravity through its Controller2D and
// rests on the first ground below it; optionally it goes away after a while.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/math.h"

namespace game {

class Controller2D;

class SpawnItem final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "SpawnItem";

  // Seconds of game time until the item is removed; 0 keeps it for good.
  float timeToLive = 0.0f;
  // Units per second squared, pulling down.
  float gravity = 35.0f;
  // Range of the upward launch speed, units per second (ends in either order).
  float minForce = 9.0f;
  float maxForce = 9.0f;

  void Fields(engine::FieldVisitor& v) override;
  void OnStart() override;
  void OnLateFrame(float dt) override;

 private:
  // Units per second.
  engine::Vec3 velocity;
  Controller2D* controller = nullptr;
};

}  // namespace game
