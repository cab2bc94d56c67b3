/*
 * Ties a rigid body component to PhysicsWorld: activation adds the body, deactivation or
 * destruction removes it, and forces given between steps gather in pendingForce_ and
 * pendingTorque_.
 */
#include "engine/physics/rigidbody_2d.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/physics/physics_world.h"

namespace engine {

REGISTER_COMPONENT(Rigidbody2D);

Rigidbody2D::~Rigidbody2D() {
  if (world_ != nullptr) world_->RemoveBody(*this);
}

void Rigidbody2D::Fields(FieldVisitor& v) {
  v.Enum("bodyType", bodyType, kBodyTypeNames);
  v("mass", mass);
  v("gravityScale", gravityScale);
  v("velocity", velocity);
  v("angularVelocity", angularVelocity);
}

std::string Rigidbody2D::Validate() {
  // The negated comparison also rejects NaN, which mass <= 0 would let through.
  if (!(mass > 0.0f)) return "mass must be greater than 0";
  return "";
}

void Rigidbody2D::OnActivated() { scene().Module<PhysicsWorld>().AddBody(*this); }

void Rigidbody2D::OnDeactivated() {
  if (world_ != nullptr) world_->RemoveBody(*this);
}

void Rigidbody2D::AddForce(Vec2 force, ForceSpace space) {
  if (space == ForceSpace::Body) {
    const float rotation = transform().Rotation();
    if (rotation != 0.0f) force = Rotate(force, rotation);
  }
  // Calls add up: forces of 3 and 4 along one axis act as 7.
  pendingForce_ += force;
}

void Rigidbody2D::AddTorque(float torque) { pendingTorque_ += torque; }

}  // namespace engine
