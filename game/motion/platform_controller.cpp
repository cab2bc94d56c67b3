#include "game/motion/platform_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/prefetch.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/motion/controller_2d.h"

namespace game {

REGISTER_COMPONENT(PlatformController);

using engine::Sign;
using engine::Vec2;
using engine::Vec3;

namespace {
const Vec2 kUp{0.0f, 1.0f};
const Vec2 kRight{1.0f, 0.0f};
}  // namespace

void PlatformController::Fields(engine::FieldVisitor& v) {
  RaycastController::Fields(v);
  v("moveWhenPlayer", moveWhenPlayer);
  v("passengerMask", passengerMask);
  v("localWaypoints", localWaypoints);
  v("speed", speed);
  v("cyclic", cyclic);
  v("waitTime", waitTime);
  v("easeAmount", easeAmount);
  v("isStanding", isStanding, engine::FieldUse::State);
  v("globalWaypoints", globalWaypoints, engine::FieldUse::State);
  v("fromWaypointIndex", fromWaypointIndex, engine::FieldUse::State);
  v("percentBetweenWaypoints", percentBetweenWaypoints, engine::FieldUse::State);
  v("nextMoveTime", nextMoveTime, engine::FieldUse::State);
}

std::string PlatformController::Validate() {
  if (localWaypoints.size() < 2) return "localWaypoints needs at least two waypoints";
  // Back and forth runs the same segments both ways; only a loop also joins the last to the first.
  const std::size_t segments = cyclic ? localWaypoints.size() : localWaypoints.size() - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const Vec3& a = localWaypoints[i];
    // With three points a loop checks 0-1, 1-2 and 2-0, the modulo turning index 3 into 0; back
    // and forth stops after 1-2.
    const Vec3& b = localWaypoints[(i + 1) % localWaypoints.size()];
    if (engine::PositionsEqual(a, b)) return "localWaypoints " + std::to_string(i) + " and the next are the same point";
  }
  // Ease uses easeAmount + 1 as its exponent: at -1 each x would give 0.5, and below that a zero
  // base would yield infinity.
  if (easeAmount < 0.0f) return "easeAmount must not be negative";
  return "";
}

void PlatformController::OnStart() {
  // This override replaces the base OnStart, so the spacing has to be computed here too.
  CalculateRaySpacing();
  const Vec3 position = transform().Position();
  globalWaypoints.resize(localWaypoints.size());
  // Made absolute once, so the path stays put while the platform moves along it.
  for (std::size_t i = 0; i < localWaypoints.size(); ++i) globalWaypoints[i] = localWaypoints[i] + position;
  // Room for eight passengers spares early reallocation; more still fit.
  passengerMovement.reserve(8);
  movedPassengers_.reserve(8);
}

void PlatformController::OnFrame(float /*dt*/) {
  engine::Bounds box;
  const bool hasBox = UpdateRaycastOrigins(box);
  const Vec3 velocity = CalculatePlatformMovement();
  // The platform has not moved yet: its box is still the one just read.
  CalculatePassengerMovement(velocity, hasBox ? &box : nullptr);
  MovePassengers(true);
  if (!moveWhenPlayer || isStanding) Physics().TranslateObject(gameObject(), velocity);
  MovePassengers(false);
}

void PlatformController::WarmFrameSteps(int stage) const {
  // The step reads the object (its transform), the box, the path and the passengers' lists, and
  // then moves its passenger, whose object and controller the later stage asks for.
  if (stage == 0) {
    engine::PrefetchObject(this, sizeof(*this));
    engine::PrefetchObject(&gameObject(), sizeof(engine::GameObject));
    if (boxcollider != nullptr) engine::PrefetchObject(boxcollider, sizeof(engine::BoxCollider2D));
    if (!globalWaypoints.empty()) engine::PrefetchObject(globalWaypoints.data(), 2 * sizeof(Vec3));
    if (!passengerDictionary.empty()) engine::PrefetchObject(passengerDictionary.data(), sizeof(CachedController));
  } else if (!passengerDictionary.empty()) {
    // Most platforms carry the same passenger from frame to frame (only asked for: the passenger
    // may be gone).
    const CachedController& passenger = passengerDictionary.front();
    if (const engine::GameObject* object = passenger.object.Get()) {
      engine::PrefetchObject(object, sizeof(engine::GameObject));
      if (passenger.controller != nullptr) engine::PrefetchObject(passenger.controller, sizeof(Controller2D));
    }
  }
}

float PlatformController::Ease(float x) const {
  const float a = easeAmount + 1.0f;
  // Without easing (the usual case) both powers are of 1, which std::pow returns exactly as x.
  if (a == 1.0f) return x / (x + (1.0f - x));
  const float xa = std::pow(x, a);
  return xa / (xa + std::pow(1.0f - x, a));
}

Vec3 PlatformController::CalculatePlatformMovement() {
  const double now = Time().time;
  if (now < nextMoveTime) return {};
  const int n = static_cast<int>(globalWaypoints.size());
  // A path needs two points; bad data leaves the platform where it is.
  if (n < 2) return {};
  // On a loop the index may have been stepped past the last waypoint: with four points, 4 becomes
  // 0 here.
  fromWaypointIndex %= n;
  const int toWaypointIndex = (fromWaypointIndex + 1) % n;
  const Vec3& from = globalWaypoints[fromWaypointIndex];
  const Vec3& to = globalWaypoints[toWaypointIndex];
  const float distanceBetweenWaypoints = engine::Distance(from, to);
  // Two equal waypoints in a row count as a segment already run.
  percentBetweenWaypoints = distanceBetweenWaypoints > 0.0f
                                ? percentBetweenWaypoints + Time().dt * speed / distanceBetweenWaypoints
                                : 1.0f;
  // Stops exactly on the waypoint and keeps 1 - x in Ease from going negative, where a fractional
  // power is not a number.
  percentBetweenWaypoints = engine::Clamp01(percentBetweenWaypoints);
  const float easedPercent = Ease(percentBetweenWaypoints);
  const Vec3 newPos = from + (to - from) * easedPercent;
  if (percentBetweenWaypoints >= 1.0f) {
    percentBetweenWaypoints = 0.0f;
    ++fromWaypointIndex;
    // Back and forth is run as a forward path over a reversed list: after A, B, C the list becomes
    // C, B, A and index 0 is again where the platform stands. newPos must be computed before this,
    // since from and to refer into the list.
    if (!cyclic && fromWaypointIndex >= n - 1) {
      fromWaypointIndex = 0;
      std::reverse(globalWaypoints.begin(), globalWaypoints.end());
    }
    nextMoveTime = static_cast<float>(now) + waitTime;
  }
  // Measured from the actual position, so rounding errors do not add up over many frames.
  return newPos - transform().Position();
}

// Neighbouring rays often hit the same character, and the first find wins. The order of the passes
// in CalculatePassengerMovement therefore ranks them: vertical push, then sideways push, then
// riding.
void PlatformController::AddPassenger(engine::Transform& passenger, Vec3 velocity, bool standing, bool before) {
  if (std::find(movedPassengers_.begin(), movedPassengers_.end(), &passenger) != movedPassengers_.end()) return;
  movedPassengers_.push_back(&passenger);
  passengerMovement.emplace_back(&passenger, velocity, standing, before);
  isStanding = true;
}

bool PlatformController::CalculatePassengerMovement(Vec3 velocity, const engine::Bounds* box) {
  movedPassengers_.clear();
  passengerMovement.clear();
  isStanding = false;
  const float directionX = Sign(velocity.x);
  const float directionY = Sign(velocity.y);
  if (box != nullptr) {
    // Every passenger ray starts inside the box and reaches at most this far from it.
    const float reach = std::fabs(velocity.x) + std::fabs(velocity.y) + skinWidth * 3.0f;
    const engine::Bounds& b = *box;
    Physics().PrepareRays({{b.min.x - reach, b.min.y - reach}, {b.max.x + reach, b.max.y + reach}}, passengerMask);
  }

  // Vertically moving platform: lifts riders on top and carries them sideways, or pushes down
  // what is below it.
  if (velocity.y != 0.0f) {
    const float rayLength = std::fabs(velocity.y) + skinWidth;
    const Vec2 left = directionY == -1.0f ? raycastOrigins.bottomLeft : raycastOrigins.topLeft;
    const Vec2 right = left + kRight * (verticalRaySpacing * static_cast<float>(verticalRayCount - 1));
    const bool mayHit = FanMayHit(left, right, kUp * directionY, rayLength, passengerMask);
    for (int i = 0; i < verticalRayCount && mayHit; ++i) {
      Vec2 rayOrigin = left;
      rayOrigin += kRight * (verticalRaySpacing * static_cast<float>(i));
      const engine::RaycastHit2D hit = Raycast(rayOrigin, kUp * directionY, rayLength, passengerMask);
      if (!hit || hit.distance == 0.0f) continue;
      const float pushX = directionY == 1.0f ? velocity.x : 0.0f;
      const float pushY = velocity.y - (hit.distance - skinWidth) * directionY;
      AddPassenger(hit.collider->transform(), {pushX, pushY, 0.0f}, directionY == 1.0f, true);
    }
  }

  // Horizontally moving platform: shoves what it runs into, pressed down a little so that it keeps
  // ground contact.
  if (velocity.x != 0.0f) {
    const float rayLength = std::fabs(velocity.x) + skinWidth;
    const Vec2 bottom = directionX == -1.0f ? raycastOrigins.bottomLeft : raycastOrigins.bottomRight;
    const Vec2 top = bottom + kUp * (horizontalRaySpacing * static_cast<float>(horizontalRayCount - 1));
    const bool mayHit = FanMayHit(bottom, top, kRight * directionX, rayLength, passengerMask);
    for (int i = 0; i < horizontalRayCount && mayHit; ++i) {
      Vec2 rayOrigin = bottom;
      rayOrigin += kUp * (horizontalRaySpacing * static_cast<float>(i));
      const engine::RaycastHit2D hit = Raycast(rayOrigin, kRight * directionX, rayLength, passengerMask);
      if (!hit || hit.distance == 0.0f) continue;
      const float pushX = velocity.x - (hit.distance - skinWidth) * directionX;
      AddPassenger(hit.collider->transform(), {pushX, -skinWidth, 0.0f}, false, true);
    }
  }

  // Riders of a sinking or purely sideways platform follow after it moved, so they do not fall
  // through it.
  if (directionY == -1.0f || (velocity.y == 0.0f && velocity.x != 0.0f)) {
    const float rayLength = skinWidth * 2.0f;
    const Vec2 right = raycastOrigins.topLeft + kRight * (verticalRaySpacing * static_cast<float>(verticalRayCount - 1));
    const bool mayHit = FanMayHit(raycastOrigins.topLeft, right, kUp, rayLength, passengerMask);
    for (int i = 0; i < verticalRayCount && mayHit; ++i) {
      const Vec2 rayOrigin = raycastOrigins.topLeft + kRight * (verticalRaySpacing * static_cast<float>(i));
      const engine::RaycastHit2D hit = Raycast(rayOrigin, kUp, rayLength, passengerMask);
      if (!hit || hit.distance == 0.0f) continue;
      AddPassenger(hit.collider->transform(), {velocity.x, velocity.y, 0.0f}, true, false);
    }
  }
  return isStanding;
}

// Called twice a frame over the same list; each entry matches moveBeforePlatform in exactly one of
// the calls, so nobody is moved twice.
void PlatformController::MovePassengers(bool beforeMovePlatform) {
  for (const PassengerMovement& passenger : passengerMovement) {
    engine::GameObject& object = passenger.transform->gameObject();
    Controller2D* controller = nullptr;
    auto cached = std::find_if(passengerDictionary.begin(), passengerDictionary.end(),
                               [&](const CachedController& c) { return c.object == engine::ObjectRef(&object); });
    if (cached == passengerDictionary.end()) {
      controller = object.GetComponent<Controller2D>();
      // A null result is stored as well, so the component lookup is done once per object.
      passengerDictionary.push_back({object.Ref(), controller});
    } else {
      controller = cached->controller;
    }
    // An object on the passenger layers without a controller cannot be carried.
    if (controller == nullptr) continue;
    if (passenger.moveBeforePlatform == beforeMovePlatform) {
      controller->Move(passenger.velocity, passenger.standingOnPlatform);
    }
  }
}

}  // namespace game
