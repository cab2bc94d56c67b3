#include "game/motion/controller_2d.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace game {

REGISTER_COMPONENT(Controller2D);

using engine::Sign;
using engine::Vec2;
using engine::Vec3;

namespace {
Controller2D::ClimbingPlayerCheck gClimbingPlayerCheck = nullptr;
constexpr std::string_view kThroughTag = "Through";
// Length of the side probe of a character that moves less than skinWidth.
constexpr float kStillProbeLength = 0.075f;
constexpr float kFallThroughSeconds = 0.5f;
const Vec2 kUp{0.0f, 1.0f};
const Vec2 kRight{1.0f, 0.0f};
float Radians(float degrees) { return degrees * engine::kDegToRad; }
}  // namespace

void Controller2D::CollisionInfo::Reset() {
  above = below = false;
  left = right = false;
  isGrounedAhead = false;
  climbingSlope = false;
  descendingSlope = false;
  slopeAngleOld = slopeAngle;
  slopeAngle = 0.0f;
}

void Controller2D::SetClimbingPlayerCheck(ClimbingPlayerCheck check) { gClimbingPlayerCheck = check; }

void Controller2D::Fields(engine::FieldVisitor& v) {
  RaycastController::Fields(v);
  v("maxClimbAngle", maxClimbAngle);
  v("maxDescendAngle", maxDescendAngle);
  v("checkGroundAheadLength", checkGroundAheadLength);
  v("HandlePhysic", HandlePhysic);
  v("playerInput", playerInput, engine::FieldUse::State);
  v("collisions.above", collisions.above, engine::FieldUse::State);
  v("collisions.below", collisions.below, engine::FieldUse::State);
  v("collisions.left", collisions.left, engine::FieldUse::State);
  v("collisions.right", collisions.right, engine::FieldUse::State);
  v("collisions.isGrounedAhead", collisions.isGrounedAhead, engine::FieldUse::State);
  v("collisions.climbingSlope", collisions.climbingSlope, engine::FieldUse::State);
  v("collisions.descendingSlope", collisions.descendingSlope, engine::FieldUse::State);
  v("collisions.slopeAngle", collisions.slopeAngle, engine::FieldUse::State);
  v("collisions.faceDir", collisions.faceDir, engine::FieldUse::State);
  v("collisions.fallingThroughPlatform", collisions.fallingThroughPlatform, engine::FieldUse::State);
}

void Controller2D::OnStart() {
  RaycastController::OnStart();
  collisions.faceDir = 1;
}

void Controller2D::OnDeactivated() {
  // Otherwise the flag would stay set for good: no new reset is scheduled while it is set.
  collisions.fallingThroughPlatform = false;
}

bool Controller2D::HandleMessage(std::string_view name) {
  if (name != "ResetFallingThroughPlatform") return false;
  ResetFallingThroughPlatform();
  return true;
}

void Controller2D::ResetFallingThroughPlatform() { collisions.fallingThroughPlatform = false; }

void Controller2D::Move(Vec3 velocity, bool standingOnPlatform) { Move(velocity, Vec2{0.0f, 0.0f}, standingOnPlatform); }

void Controller2D::Move(Vec3 velocity, Vec2 input, bool standingOnPlatform) {
  engine::Bounds b;
  const bool hasBox = RefreshRays(b);
  collisions.Reset();
  // A kept hit must not point at a collider that is gone.
  if (collisions.ClosestHit.collider != nullptr && !collisions.ClosestHit.object) collisions.ClosestHit = {};
  collisions.velocityOld = velocity;
  playerInput = input;
  if (velocity.x != 0.0f) collisions.faceDir = static_cast<int>(Sign(velocity.x));
  // Without its (required) box the controller has nowhere to cast from; the object still moves.
  if (hasBox) {
    // All the rays of this move start inside the box and reach at most this far from it.
    const float reach = std::fabs(velocity.x) + std::fabs(velocity.y) + kStillProbeLength + skinWidth;
    const float descend = DescendProbeLength(velocity.x);
    const float down = std::max(checkGroundAheadLength, std::isfinite(descend) ? descend : 0.0f);
    Physics().PrepareRays({{b.min.x - reach, b.min.y - reach - down}, {b.max.x + reach, b.max.y + reach}}, collisionMask);
  }
  if (velocity.y < 0.0f && hasBox) DescendSlope(velocity);
  if (HandlePhysic && hasBox) {
    HorizontalCollisions(velocity);
    if (velocity.y != 0.0f) VerticalCollisions(velocity);
  }
  if (hasBox) CheckGroundedAhead();
  Physics().TranslateObject(gameObject(), velocity);
  if (standingOnPlatform) collisions.below = true;
}

void Controller2D::HorizontalCollisions(Vec3& velocity) {
  const float directionX = static_cast<float>(collisions.faceDir);
  float rayLength = std::fabs(velocity.x) + skinWidth;
  if (std::fabs(velocity.x) < skinWidth) rayLength = kStillProbeLength;
  const Vec2 bottom = directionX == -1.0f ? raycastOrigins.bottomLeft : raycastOrigins.bottomRight;
  const Vec2 top = bottom + kUp * (horizontalRaySpacing * static_cast<float>(horizontalRayCount - 1));
  // A fan that meets nothing leaves everything as it was (a character with no wall beside it).
  if (!FanMayHit(bottom, top, kRight * directionX, rayLength, collisionMask)) return;
  for (int i = 0; i < horizontalRayCount; ++i) {
    Vec2 rayOrigin = bottom;
    rayOrigin += kUp * (horizontalRaySpacing * static_cast<float>(i));
    const engine::RaycastHit2D hit = Raycast(rayOrigin, kRight * directionX, rayLength, collisionMask);
    // No hit, or a ray that starts inside a collider.
    if (!hit || hit.distance == 0.0f) continue;
    const float slopeAngle = SurfaceAngle(hit.normal);
    if (i == 0 && slopeAngle <= maxClimbAngle) {
      if (collisions.descendingSlope) {
        collisions.descendingSlope = false;
        velocity = collisions.velocityOld;
      }
      float distanceToSlopeStart = 0.0f;
      if (slopeAngle != collisions.slopeAngleOld) {
        distanceToSlopeStart = hit.distance - skinWidth;
        velocity.x -= distanceToSlopeStart * directionX;
      }
      ClimbSlope(velocity, slopeAngle);
      velocity.x += distanceToSlopeStart * directionX;
    }
    if (!collisions.climbingSlope || slopeAngle > maxClimbAngle) {
      velocity.x = (hit.distance - skinWidth) * directionX;
      // Later rays can only shorten the move further.
      rayLength = hit.distance;
      if (collisions.climbingSlope) {
        velocity.y = std::tan(Radians(collisions.slopeAngle)) * std::fabs(velocity.x);
      }
      collisions.left = directionX == -1.0f;
      collisions.right = directionX == 1.0f;
      collisions.ClosestHit = hit;
    }
  }
}

void Controller2D::VerticalCollisions(Vec3& velocity) {
  const float directionY = Sign(velocity.y);
  float rayLength = std::fabs(velocity.y) + skinWidth;
  const Vec2 left = directionY == -1.0f ? raycastOrigins.bottomLeft : raycastOrigins.topLeft;
  // Shifted by the horizontal move already corrected (which only the rays' hits change).
  const Vec2 first = left + kRight * (0.0f + velocity.x);
  const Vec2 last = left + kRight * (verticalRaySpacing * static_cast<float>(verticalRayCount - 1) + velocity.x);
  const bool mayHit = FanMayHit(first, last, kUp * directionY, rayLength, collisionMask);
  // Whether this is the climbing player, asked at the first solid hit: nothing the rays do can
  // change it.
  int climbingPlayer = -1;
  for (int i = 0; i < verticalRayCount && mayHit; ++i) {
    Vec2 rayOrigin = left;
    rayOrigin += kRight * (verticalRaySpacing * static_cast<float>(i) + velocity.x);
    const engine::RaycastHit2D hit = Raycast(rayOrigin, kUp * directionY, rayLength, collisionMask);
    if (!hit) continue;
    if (hit.collider->CompareTag(kThroughTag)) {
      if (directionY == 1.0f) continue;
      if (hit.distance == 0.0f) continue;
      if (collisions.fallingThroughPlatform) continue;
      if (playerInput.y == -1.0f) {
        collisions.fallingThroughPlatform = true;
        CallLater("ResetFallingThroughPlatform", kFallThroughSeconds);
        continue;
      }
    } else if (gClimbingPlayerCheck != nullptr) {
      if (climbingPlayer < 0) climbingPlayer = gClimbingPlayerCheck(gameObject()) ? 1 : 0;
      if (climbingPlayer == 1) continue;
    }
    velocity.y = (hit.distance - skinWidth) * directionY;
    rayLength = hit.distance;
    if (collisions.climbingSlope) {
      velocity.x = velocity.y / std::tan(Radians(collisions.slopeAngle)) * Sign(velocity.x);
    }
    collisions.below = directionY == -1.0f;
    collisions.above = directionY == 1.0f;
    collisions.ClosestHit = hit;
  }
  if (collisions.climbingSlope) {
    // The slope may change within this step: look ahead at the new height.
    const float directionX = Sign(velocity.x);
    rayLength = std::fabs(velocity.x) + skinWidth;
    const Vec2 rayOrigin = (directionX == -1.0f ? raycastOrigins.bottomLeft : raycastOrigins.bottomRight) + kUp * velocity.y;
    const engine::RaycastHit2D hit = Raycast(rayOrigin, kRight * directionX, rayLength, collisionMask);
    if (hit) {
      const float slopeAngle = SurfaceAngle(hit.normal);
      if (slopeAngle != collisions.slopeAngle) {
        velocity.x = (hit.distance - skinWidth) * directionX;
        collisions.slopeAngle = slopeAngle;
      }
    }
  }
}

void Controller2D::ClimbSlope(Vec3& velocity, float slopeAngle) {
  const float moveDistance = std::fabs(velocity.x);
  const float climbVelocityY = std::sin(Radians(slopeAngle)) * moveDistance;
  // Not when jumping up faster than the slope rises.
  if (velocity.y > climbVelocityY) return;
  velocity.y = climbVelocityY;
  velocity.x = std::cos(Radians(slopeAngle)) * moveDistance * Sign(velocity.x);
  collisions.below = true;
  collisions.climbingSlope = true;
  collisions.slopeAngle = slopeAngle;
}

void Controller2D::DescendSlope(Vec3& velocity) {
  const float directionX = Sign(velocity.x);
  const Vec2 rayOrigin = directionX == -1.0f ? raycastOrigins.bottomRight : raycastOrigins.bottomLeft;
  const engine::RaycastHit2D hit = Raycast(rayOrigin, -kUp, DescendProbeLength(velocity.x), collisionMask);
  if (!hit) return;
  const float slopeAngle = SurfaceAngle(hit.normal);
  if (slopeAngle == 0.0f || slopeAngle > maxDescendAngle) return;
  // The slope must fall away in the direction of travel, and the character be close to it.
  if (Sign(hit.normal.x) != directionX) return;
  if (hit.distance - skinWidth > std::tan(Radians(slopeAngle)) * std::fabs(velocity.x)) return;
  const float moveDistance = std::fabs(velocity.x);
  const float descendVelocityY = std::sin(Radians(slopeAngle)) * moveDistance;
  velocity.x = std::cos(Radians(slopeAngle)) * moveDistance * Sign(velocity.x);
  velocity.y -= descendVelocityY;
  collisions.slopeAngle = slopeAngle;
  collisions.descendingSlope = true;
  collisions.below = true;
}

float Controller2D::DescendProbeLength(float moveX) const {
  // Only ground closer than skinWidth + tan(slope) * |moveX| starts a descent, and the slope is at
  // most maxDescendAngle: nothing further down can count, so the ray need not reach it (a ray to
  // the bottom of the world walks every collider below). The small margin keeps float rounding
  // from ever cutting off a hit that would have counted.
  if (!(maxDescendAngle < 89.0f)) return std::numeric_limits<float>::infinity();
  const float angle = std::max(maxDescendAngle, 0.0f);
  if (std::bit_cast<std::uint32_t>(angle) != std::bit_cast<std::uint32_t>(descendTanAngle_)) {
    descendTan_ = std::tan(Radians(angle));
    descendTanAngle_ = angle;
  }
  const float reach = skinWidth + descendTan_ * std::fabs(moveX);
  return reach * 1.01f + 0.01f;
}

void Controller2D::CheckGroundedAhead() {
  const Vec2 rayOrigin = collisions.faceDir == -1 ? raycastOrigins.bottomLeft : raycastOrigins.bottomRight;
  const engine::RaycastHit2D hit = Raycast(rayOrigin, -kUp, checkGroundAheadLength, collisionMask);
  if (hit) collisions.isGrounedAhead = true;
}

}  // namespace game
