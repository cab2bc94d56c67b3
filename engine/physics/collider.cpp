/*
 * Links a collider to its scene's physics world: activation adds it, deactivation or destruction
 * removes it, and Refresh reports changes in between. While world_ is null, removal and refresh do
 * nothing. Tag and layer are read from the game object at each call.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
// Counting from 1 keeps 0 off every collider until the counter wraps.
std::uint32_t gNextColliderId = 1;
}  // namespace

Collider::Collider() : id_(gNextColliderId++) {}

Collider::~Collider() {
  // Normally OnDeactivated has already left the world; this covers objects freed while registered.
  if (world_ != nullptr) world_->RemoveCollider(*this, false);
}

void Collider::Fields(FieldVisitor& v) {
  v("isTrigger", isTrigger);
  v("offset", offset);
}

void Collider::OnActivated() { scene().Module<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDeactivated() {
  if (world_ != nullptr) world_->RemoveCollider(*this, true);
}

const std::string& Collider::tag() const { return gameObject().tag(); }
bool Collider::CompareTag(std::string_view tag) const { return gameObject().CompareTag(tag); }
int Collider::layer() const { return gameObject().layer(); }

void Collider::Refresh() {
  if (world_ != nullptr) world_->RefreshCollider(*this);
}

// Applies only turn and position, so the point must come already scaled: an offset of 1 at scale 2
// is passed as 2.
Vec2 Collider::BodyToWorld(Vec2 bodyPoint) const {
  const Transform& t = transform();
  return BodyToWorld(bodyPoint, t.Rotation(), t.Position().XY());
}

}  // namespace engine
