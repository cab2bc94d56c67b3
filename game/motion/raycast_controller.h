#pragma once
// Shared base of the ray-based movers (Controller2D, PlatformController): the ray counts and
// spacing, and the four corners of the object's box shrunk by skinWidth, from which rays start.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/bounds.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit_2d.h"

namespace engine {
class BoxCollider2D;
}  // namespace engine

namespace game {

// Unsigned angle in degrees (0..180) between a surface normal and up, rounded to 1/1000 degree so
// that a slope built at an exact angle reports exactly that angle despite float normals.
float SurfaceAngle(engine::Vec2 normal);

class RaycastController : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "RaycastController";

  struct RaycastOrigins {
    engine::Vec2 topLeft;
    engine::Vec2 topRight;
    engine::Vec2 bottomLeft;
    engine::Vec2 bottomRight;
  };

  // Inset of the ray origins inside the box, in world units.
  static constexpr float skinWidth = 0.015f;

  // The collision layers the rays hit.
  engine::LayerMask collisionMask = 0;
  // Rays per horizontal and vertical pass; raised to at least 2 before use.
  int horizontalRayCount = 4;
  int verticalRayCount = 4;
  // Distance between neighbouring rays, in world units (computed).
  float horizontalRaySpacing = 0.0f;
  float verticalRaySpacing = 0.0f;
  // The object's own box collider, found at creation.
  engine::BoxCollider2D* boxcollider = nullptr;
  RaycastOrigins raycastOrigins;

  void Fields(engine::FieldVisitor& v) override;
  // First creation step: fetches boxcollider.
  void OnCreate() override;
  // Second creation step: computes the ray spacing.
  void OnStart() override;

  // Recomputes the four corners of the shrunken box at the object's current place.
  void UpdateRaycastOrigins();
  // The same, handing the box's bounds back in bounds; false, doing nothing, without a box.
  bool UpdateRaycastOrigins(engine::Bounds& bounds);
  // Clamps the ray counts to at least 2 and recomputes their spacing from the shrunken box.
  void CalculateRaySpacing();
  // Both of the above at once (from one reading of the box), handing the box's bounds back in
  // bounds; false, with the counts clamped and nothing else done, when there is no box.
  bool RefreshRays(engine::Bounds& bounds);

 protected:
  // The box collider, fetched again if it was added after this component.
  engine::BoxCollider2D* Box();
  engine::PhysicsWorld& Physics() { return physics_ != nullptr ? *physics_ : FindPhysics(); }
  engine::RaycastHit2D Raycast(engine::Vec2 origin, engine::Vec2 direction, float distance, engine::LayerMask mask) {
    return Physics().Raycast(origin, direction, distance, mask);
  }
  // Whether any ray of a fan (origins from first to last, all cast along direction, a unit axis,
  // no further than length) may hit something: false only when the shapes gathered for this move
  // leave the whole fan clear, so every one of its rays would find nothing (see
  // PhysicsWorld::RaysMayHit).
  bool FanMayHit(engine::Vec2 first, engine::Vec2 last, engine::Vec2 direction, float length, engine::LayerMask mask);

 private:
  engine::PhysicsWorld& FindPhysics();
  void ClampRayCounts();
  // From the box shrunk by skinWidth.
  void SetRaySpacing(const engine::Bounds& inset);
  void SetRaycastOrigins(const engine::Bounds& inset);
  engine::PhysicsWorld* physics_ = nullptr;
};

}  // namespace game
