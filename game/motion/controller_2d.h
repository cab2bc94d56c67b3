#pragma once
// Moves a character by a displacement per frame without the physics simulation: fans of short
// rays from just inside its box shorten the move against solid colliders, follow slopes up and
// down, let it pass up through one-way ("Through") platforms and drop down through them on
// request, and leave a collision record for the owner to read on its next frame.

#include <string_view>

#include "engine/core/math.h"
#include "engine/physics/raycast_hit_2d.h"
#include "game/motion/raycast_controller.h"

namespace engine {
class GameObject;
}

namespace game {

class Controller2D final : public RaycastController {
 public:
  static constexpr std::string_view kTypeName = "Controller2D";

  // What the last Move ran into.
  struct CollisionInfo {
    bool above = false;
    bool below = false;
    bool left = false;
    bool right = false;
    // The hit of the last ray that shortened the displacement; kept until replaced (or until its
    // collider's object is destroyed, when it is cleared at the next move).
    engine::RaycastHit2D ClosestHit;
    // The probe under the leading bottom corner found ground.
    bool isGrounedAhead = false;
    bool climbingSlope = false;
    bool descendingSlope = false;
    // Degrees.
    float slopeAngle = 0.0f;
    float slopeAngleOld = 0.0f;
    // The displacement as handed to Move, before any correction.
    engine::Vec3 velocityOld;
    // +1 facing right, -1 facing left: the side horizontal rays are cast from.
    int faceDir = 0;
    // One-way platforms are ignored while set.
    bool fallingThroughPlatform = false;

    // Clears the per-move flags and moves slopeAngle to slopeAngleOld.
    void Reset();
  };

  // Says whether the scene's player (the one the game manager holds) is climbing a ladder and
  // self carries a Player: such a character passes through floors and ceilings. The player code
  // installs it; until then no character passes.
  using ClimbingPlayerCheck = bool (*)(const engine::GameObject& self);
  static void SetClimbingPlayerCheck(ClimbingPlayerCheck check);

  // Steepest slope a horizontal move climbs, degrees.
  float maxClimbAngle = 80.0f;
  // Steepest slope a downward move follows, degrees.
  float maxDescendAngle = 80.0f;
  // Length of the downward probe under the leading bottom corner, world units.
  float checkGroundAheadLength = 0.35f;
  CollisionInfo collisions;
  // The control input of the current move.
  engine::Vec2 playerInput;
  // When false both collision passes are skipped and the object moves freely.
  bool HandlePhysic = true;

  void Fields(engine::FieldVisitor& v) override;
  void OnStart() override;
  // A deactivated object loses its pending timed calls, so a drop in progress ends here.
  void OnDeactivated() override;
  bool HandleMessage(std::string_view name) override;

  // Corrects velocity (world units for this frame; z carried through), moves the object by it and
  // fills collisions. input.y of exactly -1 means down is held (drops through one-way platforms).
  void Move(engine::Vec3 velocity, engine::Vec2 input, bool standingOnPlatform = false);
  void Move(engine::Vec3 velocity, bool standingOnPlatform = false);
  // Ends a drop through one-way platforms (called 0.5 s of game time after it began).
  void ResetFallingThroughPlatform();

 private:
  void HorizontalCollisions(engine::Vec3& velocity);
  void VerticalCollisions(engine::Vec3& velocity);
  void ClimbSlope(engine::Vec3& velocity, float slopeAngle);
  void DescendSlope(engine::Vec3& velocity);
  void CheckGroundedAhead();
  // How far down DescendSlope needs to look for a move of moveX.
  float DescendProbeLength(float moveX) const;
  // tan(maxDescendAngle) for the angle it was last worked out for (the same bits give the same tan).
  mutable float descendTanAngle_ = -1.0f;
  mutable float descendTan_ = 0.0f;
};

}  // namespace game
