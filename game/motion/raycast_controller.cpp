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
  const double m = std::sqrt(double{normal.x} * normal.x + double{normal.y} * normal.y);
  if (m == 0.0) return 0.0f;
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
  if (boxcollider == nullptr) boxcollider = gameObject().GetComponent<engine::BoxCollider2D>();
  return boxcollider;
}

engine::PhysicsWorld& RaycastController::FindPhysics() {
  physics_ = &scene().Module<engine::PhysicsWorld>();
  return *physics_;
}

void RaycastController::UpdateRaycastOrigins() {
  engine::BoxCollider2D* box = Box();
  if (box == nullptr) return;
  const engine::Bounds b = box->bounds().Inset(skinWidth);
  raycastOrigins.bottomLeft = {b.min.x, b.min.y};
  raycastOrigins.bottomRight = {b.max.x, b.min.y};
  raycastOrigins.topLeft = {b.min.x, b.max.y};
  raycastOrigins.topRight = {b.max.x, b.max.y};
}

void RaycastController::CalculateRaySpacing() {
  horizontalRayCount = std::clamp(horizontalRayCount, 2, INT_MAX);
  verticalRayCount = std::clamp(verticalRayCount, 2, INT_MAX);
  engine::BoxCollider2D* box = Box();
  if (box == nullptr) return;
  const engine::Bounds b = box->bounds().Inset(skinWidth);
  horizontalRaySpacing = b.size().y / static_cast<float>(horizontalRayCount - 1);
  verticalRaySpacing = b.size().x / static_cast<float>(verticalRayCount - 1);
}

}  // namespace game

namespace game {

bool RaycastController::RefreshRays(engine::Bounds& bounds) {
  horizontalRayCount = std::clamp(horizontalRayCount, 2, INT_MAX);
  verticalRayCount = std::clamp(verticalRayCount, 2, INT_MAX);
  engine::BoxCollider2D* box = Box();
  if (box == nullptr) return false;
  bounds = box->bounds();
  const engine::Bounds b = bounds.Inset(skinWidth);
  horizontalRaySpacing = b.size().y / static_cast<float>(horizontalRayCount - 1);
  verticalRaySpacing = b.size().x / static_cast<float>(verticalRayCount - 1);
  raycastOrigins.bottomLeft = {b.min.x, b.min.y};
  raycastOrigins.bottomRight = {b.max.x, b.min.y};
  raycastOrigins.topLeft = {b.min.x, b.max.y};
  raycastOrigins.topRight = {b.max.x, b.max.y};
  return true;
}

}  // namespace game
