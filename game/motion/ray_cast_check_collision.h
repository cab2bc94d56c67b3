#pragma once
// Senses an object's surroundings each frame with four fixed rays from a reference point: left,
// right, and straight down at both sides. Other behaviours read State.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace game {

class RayCastCheckCollision final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "RayCastCheckCollision";

  // Which rays hit something on CollisionMask (spelled so in level data).
  class Collison {
   public:
    bool isCollidingLeft() const { return isCollidingLeft_; }
    bool isCollidingRight() const { return isCollidingRight_; }
    bool isCollidingBottomLeft() const { return isCollidingBottomLeft_; }
    bool isCollidingBottomRight() const { return isCollidingBottomRight_; }

   private:
    friend class RayCastCheckCollision;
    bool isCollidingLeft_ = false;
    bool isCollidingRight_ = false;
    bool isCollidingBottomLeft_ = false;
    bool isCollidingBottomRight_ = false;
  };

  // The reference point of the rays; the object itself when unset.
  engine::ObjectRef RaycastPoint;
  engine::LayerMask CollisionMask = 0;
  // Ray lengths in world units.
  float rayLengthLeft = 1.0f;
  float rayLengthRight = 1.0f;
  float rayLengthBottom = 2.0f;
  // Horizontal distance between the two downward rays.
  float rayBottomRange = 0.6f;
  Collison State;

  void Fields(engine::FieldVisitor& v) override;
  void OnStart() override;
  void OnFrame(float dt) override;

 private:
  void CheckCollision();
  engine::ObjectRef point_;  // the reference actually used, fixed at the second creation step
};

}  // namespace game
