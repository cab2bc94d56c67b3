/*
 * Turns an object's box collider into the evenly spaced ray origins that ray-based movers cast
 * from. Bounds are read from the collider and inset by skinWidth, then give both the gaps between
 * rays and the corner points. Ray counts must be clamped before the gaps are computed, and the
 * corners must be refreshed after the object moves, or rays start from its old place. FanMayHit
 * tests a whole row of rays at once, so callers can skip casting them singly.
 */
#include "game/motion/raycast_controller.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_world.h"

namespace game {

using engine::Vec2;

float SurfaceAngle(Vec2 normal) {
  // Flat ground, the most common normal by far: exactly what the arithmetic below gives for it.
  if (normal.x == 0.0f && normal.y == 1.0f) return 0.0f;
  const double m = std::sqrt(double{normal.x} * normal.x + double{normal.y} * normal.y);
  // A zero normal has no direction; it counts as flat, which also avoids dividing by zero below.
  if (m == 0.0) return 0.0f;
  // Rounding can push the ratio slightly past 1, where acos returns NaN. Normal (1, 1) gives about
  // 0.7071, hence 45 degrees.
  const double c = std::clamp(normal.y / m, -1.0, 1.0);
  const double degrees = std::acos(c) * 180.0 / 3.14159265358979323846;
  return static_cast<float>(std::round(degrees * 1000.0) / 1000.0);
}

void RaycastController::Fields(engine::FieldVisitor& v) {
  v("collisionMask", collisionMask);
  v("horizontalRayCount", horizontalRayCount);
  v("verticalRayCount", verticalRayCount);
  v("horizontalRaySpacing", horizontalRaySpacing, engine::FieldUse::State);
  v("verticalRaySpacing", verticalRaySpacing, engine::FieldUse::State);
}

void RaycastController::OnCreate() { boxcollider = gameObject().GetComponent<engine::BoxCollider2D>(); }

void RaycastController::OnStart() { CalculateRaySpacing(); }

engine::BoxCollider2D* RaycastController::Box() {
  // A failed lookup is not remembered, so it repeats on each call until a box exists.
  if (boxcollider == nullptr) boxcollider = gameObject().GetComponent<engine::BoxCollider2D>();
  return boxcollider;
}

engine::PhysicsWorld& RaycastController::FindPhysics() {
  physics_ = &scene().Module<engine::PhysicsWorld>();
  return *physics_;
}

void RaycastController::ClampRayCounts() {
  // One ray would leave no gap, and SetRaySpacing would divide by zero.
  horizontalRayCount = std::clamp(horizontalRayCount, 2, INT_MAX);
  verticalRayCount = std::clamp(verticalRayCount, 2, INT_MAX);
}

void RaycastController::SetRaySpacing(const engine::Bounds& inset) {
  // Horizontal rays are stacked up the box's side, so its height sets their gap: 0.9 high with 4
  // rays gives 0.3.
  horizontalRaySpacing = inset.size().y / static_cast<float>(horizontalRayCount - 1);
  verticalRaySpacing = inset.size().x / static_cast<float>(verticalRayCount - 1);
}

void RaycastController::SetRaycastOrigins(const engine::Bounds& inset) {
  raycastOrigins.bottomLeft = {inset.min.x, inset.min.y};
  raycastOrigins.bottomRight = {inset.max.x, inset.min.y};
  raycastOrigins.topLeft = {inset.min.x, inset.max.y};
  raycastOrigins.topRight = {inset.max.x, inset.max.y};
}

void RaycastController::UpdateRaycastOrigins() {
  engine::Bounds bounds;
  UpdateRaycastOrigins(bounds);
}

bool RaycastController::UpdateRaycastOrigins(engine::Bounds& bounds) {
  engine::BoxCollider2D* box = Box();
  if (box == nullptr) return false;
  bounds = box->bounds();
  SetRaycastOrigins(bounds.Inset(skinWidth));
  return true;
}

void RaycastController::CalculateRaySpacing() {
  ClampRayCounts();
  engine::BoxCollider2D* box = Box();
  if (box == nullptr) return;
  SetRaySpacing(box->bounds().Inset(skinWidth));
}

bool RaycastController::RefreshRays(engine::Bounds& bounds) {
  ClampRayCounts();
  engine::BoxCollider2D* box = Box();
  if (box == nullptr) return false;
  bounds = box->bounds();
  const engine::Bounds inset = bounds.Inset(skinWidth);
  SetRaySpacing(inset);
  SetRaycastOrigins(inset);
  return true;
}

bool RaycastController::FanMayHit(Vec2 first, Vec2 last, Vec2 direction, float length, engine::LayerMask mask) {
  const Vec2 reach = direction * length;
  // The rays are parallel and equally long, so the end origins and their tips bound them all.
  // Origins (0, 0) to (3, 0) cast down by 2 give (0, -2) to (3, 0).
  const Vec2 lo{std::min({first.x, last.x, first.x + reach.x, last.x + reach.x}),
                std::min({first.y, last.y, first.y + reach.y, last.y + reach.y})};
  const Vec2 hi{std::max({first.x, last.x, first.x + reach.x, last.x + reach.x}),
                std::max({first.y, last.y, first.y + reach.y, last.y + reach.y})};
  return Physics().RaysMayHit({lo, hi}, mask);
}

}  // namespace game
