#pragma once
// A spring between this object's rigid body and another rigid body, or a fixed point in the world.
// The joint exists while the component is enabled and both bodies are in the physics world.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

class b2Joint;

namespace engine {

class PhysicsWorld;

class SpringJoint2D final : public Component {
 public:
  static constexpr std::string_view kTypeName = "SpringJoint2D";

  // The object whose Rigidbody2D is the other end; none ties the spring to connectedAnchor in the world.
  ObjectRef connectedBody;
  // The spring's end on this object, in its local units.
  Vec2 anchor;
  // The other end: local to connectedBody, or a world point when there is none.
  Vec2 connectedAnchor;
  // Sets connectedAnchor to where anchor is when the joint is made, so the spring starts at rest there.
  bool autoConfigureConnectedAnchor = true;
  // Sets distance to the anchors' distance when the joint is made.
  bool autoConfigureDistance = true;
  // Rest length, in world units.
  float distance = 1.0f;
  // Oscillations per second; 0 makes a rigid rod.
  float frequency = 1.0f;
  // 0 = no damping, 1 = critical damping.
  float dampingRatio = 0.0f;
  // Whether the two bodies still collide with each other.
  bool enableCollision = false;

  ~SpringJoint2D() override;
  void Fields(FieldVisitor& v) override;
  std::string Validate() override;
  bool WantsFrameSteps() const override { return false; }
  void OnActivated() override;
  void OnDeactivated() override;

  // True while the Box2D joint exists.
  bool IsConnected() const { return joint_ != nullptr; }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  b2Joint* joint_ = nullptr;
};

}  // namespace engine
