#pragma once
// A stone that flies straight at where the player was when it was created, at a speed drawn once,
// and never steers. It deals no damage itself (its template carries a damage zone and a timed
// removal).

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class ChasingStone final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "ChasingStone";

  // Units per second; the speed is drawn in [speedMin, speedMax] at the start.
  float speedMin = 2.0f;
  float speedMax = 3.0f;
  // Set at the start: the unit vector towards the player (zero with no player, or on top of it).
  engine::Vec2 direction;

  void Fields(engine::FieldVisitor& v) override;
  void OnStart() override;
  void OnFrame(float dt) override;

  float speed() const { return speed_; }

 private:
  float speed_ = 0.0f;
};

}  // namespace game
