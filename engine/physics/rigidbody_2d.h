#pragma once
// A rigid body: the object is moved by the physics steps (dynamic: forces, gravity, contacts;
// kinematic: its velocity only). Colliders on the same object become its shapes. Field writes
// (bodyType, mass, gravityScale, velocity, angularVelocity) take effect at the next physics step,
// and the step writes velocity and angularVelocity back.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;

namespace engine {

class Collider;
class PhysicsWorld;

enum class RigidbodyType2D : std::int32_t { Dynamic, Kinematic };
// The axes a force is given in.
enum class ForceSpace : std::int32_t { World, Body };

class Rigidbody2D final : public Component {
 public:
  static constexpr std::string_view kTypeName = "Rigidbody2D";
  static constexpr std::array<std::string_view, 2> kBodyTypeNames{"Dynamic", "Kinematic"};

  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  // Mass of the whole body (shapes share it by area).
  float mass = 1.0f;
  // Multiplies the world's gravity for this body.
  float gravityScale = 1.0f;
  // Units per second.
  Vec2 velocity;
  // Degrees per second, counter-clockwise.
  float angularVelocity = 0.0f;

  ~Rigidbody2D() override;
  void Fields(FieldVisitor& v) override;
  std::string Validate() override;
  bool WantsFrameSteps() const override { return false; }
  Rigidbody2D* AsRigidbody2D() override { return this; }
  void OnActivated() override;
  void OnDeactivated() override;

  bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
  // Applies a force once: it acts over the next physics step only. In body axes it turns with the
  // object (its rotation when this is called). Ignored by kinematic bodies.
  void AddForce(Vec2 force, ForceSpace space = ForceSpace::World);
  // Applies a torque once, over the next physics step.
  void AddTorque(float torque);
  // In the physics world now: enabled, on an active object.
  bool IsRegistered() const { return world_ != nullptr; }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<Collider*> colliders_;  // attached colliders
  Vec2 pendingForce_;
  float pendingTorque_ = 0.0f;
  // What the body was last given or last reported, to see field writes.
  RigidbodyType2D appliedType_ = RigidbodyType2D::Dynamic;
  float appliedMass_ = 0.0f;
  float appliedGravityScale_ = 1.0f;
  Vec2 readVelocity_;
  float readAngularVelocity_ = 0.0f;
  std::uint64_t syncedVersion_ = 0;
  Vec2 appliedScale_{1, 1};
  int index_ = -1;
};

}  // namespace engine
