#pragma once
// An object that travels along waypoints (a saw, a floating gem, a decoration), with easing and a
// wait at each waypoint, looping or back and forth. Unlike PlatformController it carries nobody.
// It moves in world space, so a rotated or spinning mover keeps to its path.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/math.h"

namespace game {

class SimplePathedMoving final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "SimplePathedMoving";

  // The path, relative to the object's position at its second creation step.
  std::vector<engine::Vec3> localWaypoints;
  // Units per second along the path.
  float speed = 0.0f;
  // Loops from the last waypoint to the first; otherwise runs back and forth.
  bool cyclic = false;
  // Pause at each waypoint, seconds.
  float waitTime = 0.0f;
  // Easing strength; 0 is linear.
  float easeAmount = 0.0f;

  void Fields(engine::FieldVisitor& v) override;
  // Rejects a negative easeAmount; warns about a path it cannot run (it then stays at its first point).
  std::string Validate() override;
  void OnStart() override;
  void OnFrame(float dt) override;

 private:
  float Ease(float x) const;
  // The path has at least two points and no leg of zero length.
  bool PathIsRunnable() const;
  engine::Vec3 CalculateMovement(float dt);

  std::vector<engine::Vec3> globalWaypoints;
  int fromWaypointIndex = 0;
  float percentBetweenWaypoints = 0.0f;
  // Game-clock seconds.
  float nextMoveTime = 0.0f;
  bool runnable_ = false;
};

}  // namespace game
