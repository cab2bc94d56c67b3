/*
 * Moves an object along waypoints fixed in world space when it starts. Each frame
 * CalculateMovement advances the progress along the current leg, eases it and returns the step
 * from the object's present position, which OnFrame passes to the physics world. OnStart must run
 * first, as it fills the world waypoints and records whether the path can be run.
 */
#include "game/objects/simple_pathed_moving.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/physics/physics_world.h"

namespace game {

REGISTER_COMPONENT(SimplePathedMoving);

using engine::Vec3;

void SimplePathedMoving::Fields(engine::FieldVisitor& v) {
  v("localWaypoints", localWaypoints);
  v("speed", speed);
  v("cyclic", cyclic);
  v("waitTime", waitTime);
  v("easeAmount", easeAmount);
  v("globalWaypoints", globalWaypoints, engine::FieldUse::State);
  v("fromWaypointIndex", fromWaypointIndex, engine::FieldUse::State);
  v("percentBetweenWaypoints", percentBetweenWaypoints, engine::FieldUse::State);
  v("nextMoveTime", nextMoveTime, engine::FieldUse::State);
}

std::string SimplePathedMoving::Validate() {
  if (easeAmount < 0.0f) return "easeAmount must not be negative";
  if (!PathIsRunnable()) {
    engine::LogWarning("SimplePathedMoving on '" + gameObject().Path() +
                       "': localWaypoints needs two or more points with no two equal in a row; "
                       "it stays at its first point");
  }
  return "";
}

bool SimplePathedMoving::PathIsRunnable() const {
  const std::size_t n = localWaypoints.size();
  if (n < 2) return false;
  // Back and forth runs the same legs both ways; only a loop also joins the last to the first.
  const std::size_t legs = cyclic ? n : n - 1;
  // Three points give two legs back and forth but three in a loop, where % n pairs the last point
  // with the first. A leg of zero length would make CalculateMovement divide by zero.
  for (std::size_t i = 0; i < legs; ++i) {
    if (engine::PositionsEqual(localWaypoints[i], localWaypoints[(i + 1) % n])) return false;
  }
  return true;
}

void SimplePathedMoving::OnStart() {
  const Vec3 position = transform().Position();
  globalWaypoints.resize(localWaypoints.size());
  for (std::size_t i = 0; i < localWaypoints.size(); ++i) globalWaypoints[i] = localWaypoints[i] + position;
  runnable_ = PathIsRunnable();
}

void SimplePathedMoving::OnFrame(float dt) {
  const Vec3 movement = CalculateMovement(dt);
  if (movement.x != 0.0f || movement.y != 0.0f || movement.z != 0.0f) {
    scene().Module<engine::PhysicsWorld>().TranslateObject(gameObject(), movement);
  }
}

float SimplePathedMoving::Ease(float x) const {
  const float a = easeAmount + 1.0f;
  const float xa = std::pow(x, a);
  // The ends stay at 0 and 1 whatever the strength. With easeAmount 1 the exponent is 2, so x =
  // 0.25 gives 0.0625 / (0.0625 + 0.5625) = 0.1, a slow start.
  return xa / (xa + std::pow(1.0f - x, a));
}

Vec3 SimplePathedMoving::CalculateMovement(float dt) {
  // This also protects front() and the % n below from an empty list.
  if (globalWaypoints.empty()) return {};
  // A path it cannot run: to the first point, and no further.
  if (!runnable_) return globalWaypoints.front() - transform().Position();
  const double now = Time().time;
  if (now < nextMoveTime) return {};
  const int n = static_cast<int>(globalWaypoints.size());
  // In a loop the index reaches n after the last leg, and wraps to 0 here.
  fromWaypointIndex %= n;
  const int toWaypointIndex = (fromWaypointIndex + 1) % n;
  const Vec3& from = globalWaypoints[fromWaypointIndex];
  const Vec3& to = globalWaypoints[toWaypointIndex];
  // Dividing by the leg's length keeps the average speed equal on long and short legs: speed 2
  // over 4 units adds 0.01 in 0.02 seconds.
  percentBetweenWaypoints =
      engine::Clamp01(percentBetweenWaypoints + dt * speed / engine::Distance(from, to));
  const Vec3 newPos = from + (to - from) * Ease(percentBetweenWaypoints);
  if (percentBetweenWaypoints >= 1.0f) {
    percentBetweenWaypoints = 0.0f;
    ++fromWaypointIndex;
    if (!cyclic && fromWaypointIndex >= n - 1) {
      fromWaypointIndex = 0;
      // The list is turned round, so index 0 is now the point just reached and the next leg leads
      // back. newPos must be worked out before this, because from and to refer into the list.
      std::reverse(globalWaypoints.begin(), globalWaypoints.end());
    }
    nextMoveTime = static_cast<float>(now) + waitTime;
  }
  return newPos - transform().Position();
}

}  // namespace game
