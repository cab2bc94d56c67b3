/*
 * Holds the settings of a spring and hands the component to PhysicsWorld on activation, then has
 * it removed on deactivation or destruction if it is still registered there.
 */
#include "engine/physics/spring_joint_2d.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/physics/physics_world.h"

namespace engine {

REGISTER_COMPONENT(SpringJoint2D);

SpringJoint2D::~SpringJoint2D() {
  if (world_ != nullptr) world_->RemoveJoint(*this);
}

void SpringJoint2D::Fields(FieldVisitor& v) {
  v("connectedBody", connectedBody, "Rigidbody2D");
  v("anchor", anchor);
  v("connectedAnchor", connectedAnchor);
  v("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
  v("autoConfigureDistance", autoConfigureDistance);
  v("distance", distance);
  v("frequency", frequency);
  v("dampingRatio", dampingRatio);
  v("enableCollision", enableCollision);
}

std::string SpringJoint2D::Validate() {
  if (frequency < 0.0f) return "frequency must not be negative";
  if (dampingRatio < 0.0f) return "dampingRatio must not be negative";
  // A negative distance is accepted under autoConfigureDistance, because the measured distance
  // replaces it when the joint is made.
  if (!autoConfigureDistance && distance < 0.0f) return "distance must not be negative";
  return "";
}

void SpringJoint2D::OnActivated() { scene().Module<PhysicsWorld>().AddJoint(*this); }

void SpringJoint2D::OnDeactivated() {
  if (world_ != nullptr) world_->RemoveJoint(*this);
}

}  // namespace engine
