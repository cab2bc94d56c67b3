/*
 * Casts rays to both sides and downward from a reference object and records in State which of them
 * hit something on CollisionMask. OnStart picks the reference, and CheckCollision then reads its
 * position afresh on each call, so the flags describe the latest check only.
 */
#include "game/motion/ray_cast_check_collision.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/physics/physics_world.h"

namespace game {

REGISTER_COMPONENT(RayCastCheckCollision);

using engine::Vec2;

void RayCastCheckCollision::Fields(engine::FieldVisitor& v) {
  v("RaycastPoint", RaycastPoint);
  v("CollisionMask", CollisionMask);
  v("rayLengthLeft", rayLengthLeft);
  v("rayLengthRight", rayLengthRight);
  v("rayLengthBottom", rayLengthBottom);
  v("rayBottomRange", rayBottomRange);
  v("State.isCollidingLeft", State.isCollidingLeft_, engine::FieldUse::State);
  v("State.isCollidingRight", State.isCollidingRight_, engine::FieldUse::State);
  v("State.isCollidingBottomLeft", State.isCollidingBottomLeft_, engine::FieldUse::State);
  v("State.isCollidingBottomRight", State.isCollidingBottomRight_, engine::FieldUse::State);
}

void RayCastCheckCollision::OnStart() {
  // Resolved once; CheckCollision uses point_, not RaycastPoint.
  point_ = RaycastPoint ? RaycastPoint : engine::ObjectRef(&gameObject());
  // Fills State right away, so it is meaningful before the first OnFrame.
  CheckCollision();
}

void RayCastCheckCollision::OnFrame(float /*dt*/) { CheckCollision(); }

void RayCastCheckCollision::CheckCollision() {
  // A reference object destroyed later leaves the object itself as the reference.
  engine::GameObject* reference = point_.Get();
  if (reference == nullptr) reference = &gameObject();
  const Vec2 p = reference->transform().Position().XY();
  engine::PhysicsWorld& physics = scene().Module<engine::PhysicsWorld>();
  // Starting 0.2 above the point keeps the level side rays clear of a flat floor at its height.
  State.isCollidingLeft_ = static_cast<bool>(physics.Raycast(p + Vec2{0.0f, 0.2f}, {-1.0f, 0.0f}, rayLengthLeft, CollisionMask));
  State.isCollidingRight_ = static_cast<bool>(physics.Raycast(p + Vec2{0.0f, 0.2f}, {1.0f, 0.0f}, rayLengthRight, CollisionMask));
  // With the default range of 0.6 and length of 2, the downward rays start 0.3 to either side and
  // end 2.1 below the point.
  State.isCollidingBottomLeft_ = static_cast<bool>(
      physics.Raycast(p + Vec2{-0.5f * rayBottomRange, -0.1f}, {0.0f, -1.0f}, rayLengthBottom, CollisionMask));
  State.isCollidingBottomRight_ = static_cast<bool>(
      physics.Raycast(p + Vec2{0.5f * rayBottomRange, -0.1f}, {0.0f, -1.0f}, rayLengthBottom, CollisionMask));
}

}  // namespace game
