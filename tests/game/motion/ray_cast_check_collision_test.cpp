/*
 * Places solid blocks just inside and just outside the reach of RayCastCheckCollision's side and
 * downward rays and reads the outcome from State. A frame has to run after a probe is created or
 * moved, because State is worked out during the step. The probe has no collider of its own, so its
 * position or its RaycastPoint alone decides where the rays start.
 */
#include <gtest/gtest.h>

#include "game/motion/ray_cast_check_collision.h"
#include "tests/game/motion/motion_fixture.h"

namespace game::testing {
namespace {

class RayCastCheckCollisionTest : public MotionFixture {
 protected:
  // Returns before any frame has run, so a test can still set fields such as RaycastPoint.
  RayCastCheckCollision& Probe(Vec2 at) {
    engine::GameObject& o = Object("Probe", at, "Enemy");
    auto& probe = o.AddComponent<RayCastCheckCollision>();
    probe.CollisionMask = Mask({"Ground"});
    return probe;
  }
};

TEST_F(RayCastCheckCollisionTest, SideRaysReachOneUnit) {
  struct Case {
    float distance;  // from the reference point to the wall face, at the point's height plus 0.2
    bool hits;
  };
  float x = 0;
  // The two distances bracket the reach of one unit.
  for (const Case& c : {Case{0.9f, true}, Case{1.1f, false}}) {
    SCOPED_TRACE(c.distance);
    x += 20;
    Block("Left wall", {x - c.distance - 1, 0}, {x - c.distance, 1});
    Block("Right wall", {x + c.distance, 0}, {x + c.distance + 1, 1});
    RayCastCheckCollision& probe = Probe({x, 0});
    Frames(1);
    EXPECT_EQ(probe.State.isCollidingLeft(), c.hits);
    EXPECT_EQ(probe.State.isCollidingRight(), c.hits);
    EXPECT_FALSE(probe.State.isCollidingBottomLeft());
  }
}

TEST_F(RayCastCheckCollisionTest, AtALedgeOnlyTheSideOverGroundHits) {
  Block("Ground", {0, -1}, {10, 0});
  // The ground begins right below the probe, at x = 0, so its left ray has nothing under it.
  RayCastCheckCollision& probe = Probe({0, 1});
  Frames(1);
  EXPECT_TRUE(probe.State.isCollidingBottomRight());
  EXPECT_FALSE(probe.State.isCollidingBottomLeft());
  // Each frame recomputes: stepping back onto the ground.
  probe.transform().SetPosition({5, 1, 0});
  Frames(1);
  EXPECT_TRUE(probe.State.isCollidingBottomLeft());
  // The downward rays reach rayLengthBottom below P - 0.1.
  probe.transform().SetPosition({5, 2.09f, 0});
  // The ray starts at 1.99 here and at 2.01 in the next step, so the two readings pin its length
  // to about 2.
  Frames(1);
  EXPECT_TRUE(probe.State.isCollidingBottomRight());
  probe.transform().SetPosition({5, 2.11f, 0});
  Frames(1);
  EXPECT_FALSE(probe.State.isCollidingBottomRight());
}

TEST_F(RayCastCheckCollisionTest, RaysStartFromTheRaycastPointWhenSet) {
  Block("Ground", {-1, -1}, {1, 0});
  RayCastCheckCollision& own = Probe({0, 1});
  // Same place as the other probe; only the point 50 units away, with no ground below it, makes
  // the results differ.
  RayCastCheckCollision& pointed = Probe({0, 1});
  engine::GameObject& far = Object("Far point", {50, 1}, "Default");
  pointed.RaycastPoint = &far;
  Frames(1);
  EXPECT_TRUE(own.State.isCollidingBottomLeft());
  EXPECT_FALSE(pointed.State.isCollidingBottomLeft());
}

}  // namespace
}  // namespace game::testing
