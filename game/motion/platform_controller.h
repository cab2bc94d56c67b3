#pragma once
// A solid platform that runs along waypoints (easing, a wait at each waypoint, looping or back and
// forth) and carries its passengers: characters standing on it or pushed by it are moved by their
// own Controller2D before or after the platform moves, found by rays from the platform's box.

#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/motion/raycast_controller.h"

namespace engine {
class Transform;
}

namespace game {

class Controller2D;

class PlatformController final : public RaycastController {
 public:
  static constexpr std::string_view kTypeName = "PlatformController";

  struct PassengerMovement {
    engine::Transform* transform = nullptr;
    // Displacement to apply, world units.
    engine::Vec3 velocity;
    bool standingOnPlatform = false;
    // Applied before (not after) the platform's own move.
    bool moveBeforePlatform = false;
    PassengerMovement() = default;
    PassengerMovement(engine::Transform* transformIn, engine::Vec3 velocityIn, bool standing, bool before)
        : transform(transformIn), velocity(velocityIn), standingOnPlatform(standing), moveBeforePlatform(before) {}
  };

  // Moves only in frames in which it has a passenger.
  bool moveWhenPlayer = false;
  // Layers of the objects that can be passengers (each must carry a Controller2D).
  engine::LayerMask passengerMask = 0;
  // The path, relative to the platform's position at its second creation step.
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
  std::string Validate() override;
  void OnStart() override;
  void OnFrame(float dt) override;
  void WarmFrameSteps(int stage) const override;

 private:
  float Ease(float x) const;
  engine::Vec3 CalculatePlatformMovement();
  // box: the platform's box as it is now, or nullptr when it has none.
  bool CalculatePassengerMovement(engine::Vec3 velocity, const engine::Bounds* box);
  void MovePassengers(bool beforeMovePlatform);
  // Adds one passenger found by a ray, unless it was found already this frame.
  void AddPassenger(engine::Transform& passenger, engine::Vec3 velocity, bool standing, bool before);

  struct CachedController {
    engine::ObjectRef object;
    Controller2D* controller = nullptr;
  };

  bool isStanding = false;
  std::vector<engine::Vec3> globalWaypoints;
  int fromWaypointIndex = 0;
  float percentBetweenWaypoints = 0.0f;
  float nextMoveTime = 0.0f;
  std::vector<PassengerMovement> passengerMovement;
  // Keyed by handle, so a destroyed passenger's entry can never match a new object.
  std::vector<CachedController> passengerDictionary;
  std::vector<engine::Transform*> movedPassengers_;  // the handled set of this frame
};

}  // namespace game
