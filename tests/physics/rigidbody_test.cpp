#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/spring_joint_2d.h"
#include "tests/physics/physics_fixture.h"

namespace engine::testing {
namespace {

class RigidbodyTest : public PhysicsFixture {
 protected:
  Rigidbody2D& Body(std::string name, Vec2 pos, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
    BoxCollider2D& box = Box(std::move(name), pos, {1, 1}, "Item");
    auto& rb = box.gameObject().AddComponent<Rigidbody2D>();
    rb.bodyType = type;
    return rb;
  }
  static Vec3 At(const Rigidbody2D& rb) { return rb.transform().Position(); }
};

TEST_F(RigidbodyTest, GravityAndVelocityMoveTheObjectInFixedSteps) {
  Rigidbody2D& falling = Body("Falling", {0, 0});
  Rigidbody2D& floating = Body("Floating", {5, 0});
  floating.gravityScale = 0.0f;
  Rigidbody2D& kinematic = Body("Kinematic", {10, 0}, RigidbodyType2D::Kinematic);
  kinematic.velocity = {3, 0};
  Frames(60);
  // Box2D integrates velocity first: after n steps y = g h^2 n (n + 1) / 2.
  const float h = kFrame;
  EXPECT_NEAR(At(falling).y, -9.81f * h * h * 60 * 61 / 2, 1e-3f);
  EXPECT_NEAR(falling.velocity.y, -9.81f, 1e-3f);
  EXPECT_FLOAT_EQ(At(floating).y, 0.0f);
  EXPECT_NEAR(At(kinematic).x, 13.0f, 1e-4f);
  EXPECT_FLOAT_EQ(At(kinematic).y, 0.0f);
}

TEST_F(RigidbodyTest, AForceActsOverOneStepInWorldOrBodyAxes) {
  Rigidbody2D& world = Body("World", {0, 0});
  Rigidbody2D& turned = Body("Turned", {5, 0});
  Rigidbody2D& kinematic = Body("Kinematic", {10, 0}, RigidbodyType2D::Kinematic);
  for (Rigidbody2D* rb : {&world, &turned, &kinematic}) {
    rb->gravityScale = 0.0f;
    rb->mass = 2.0f;
  }
  turned.transform().SetRotation(90);
  Frames(1);
  world.AddForce({12, 0});
  turned.AddForce({12, 0}, ForceSpace::Body);
  kinematic.AddForce({12, 0});
  Frames(5);
  // dv = F / m * h, once.
  EXPECT_NEAR(world.velocity.x, 12.0f / 2.0f * kFrame, 1e-5f);
  EXPECT_NEAR(turned.velocity.x, 0.0f, 1e-5f);
  EXPECT_NEAR(turned.velocity.y, 12.0f / 2.0f * kFrame, 1e-5f);
  EXPECT_FLOAT_EQ(kinematic.velocity.x, 0.0f);
  // A kinematic body made dynamic in the same frame takes the force (the fish's leap).
  kinematic.bodyType = RigidbodyType2D::Dynamic;
  kinematic.AddForce({12, 0});
  Frames(1);
  EXPECT_NEAR(kinematic.velocity.x, 12.0f / 2.0f * kFrame, 1e-5f);
}

TEST_F(RigidbodyTest, ATorqueActsOnceAndMassScalesInertia) {
  Rigidbody2D& light = Body("Light", {0, 0});
  Rigidbody2D& heavy = Body("Heavy", {5, 0});
  light.gravityScale = heavy.gravityScale = 0.0f;
  heavy.mass = 4.0f;
  Frames(1);
  light.AddTorque(6);
  heavy.AddTorque(6);
  Frames(3);
  // A unit box of mass m has I = m / 6; dw = torque / I * h, in degrees per second.
  EXPECT_NEAR(light.angularVelocity, 6.0f / (1.0f / 6.0f) * kFrame * kRadToDeg, 1e-2f);
  EXPECT_NEAR(heavy.angularVelocity, light.angularVelocity / 4.0f, 1e-2f);
  EXPECT_NE(light.transform().Rotation(), 0.0f);
}

TEST_F(RigidbodyTest, ABodyLandsOnTileGroundAndTakesTeleports) {
  Tiles({"#####"}, {-2.5f, -1});
  Rigidbody2D& rb = Body("Crate", {0, 3});
  Frames(120);
  // Resting on the floor (top at y 0), within Box2D's contact skin.
  EXPECT_NEAR(At(rb).y, 0.5f, 0.03f);
  EXPECT_NEAR(rb.velocity.y, 0.0f, 1e-3f);
  rb.transform().SetPosition({0, 10, 0});
  rb.velocity = {};
  Frames(1);
  EXPECT_GT(At(rb).y, 9.9f);
}

TEST_F(RigidbodyTest, BodiesLandOnFollowersMadeBeforeAnyBodyAndFallThroughTriggerAreas) {
  // Made while the world holds no dynamic body (so out of Box2D's broad phase until one comes),
  // then turned dynamic later: the platform must still hold the crate, the trigger area must not.
  Box("Platform", {0, 0}, {4, 0.5f}, "Platform");
  Box("Zone", {5, 0}, {4, 0.5f}, "Trigger", true);
  Rigidbody2D& crate = Body("Crate", {0, 3}, RigidbodyType2D::Kinematic);
  Rigidbody2D& ghost = Body("Ghost", {5, 3}, RigidbodyType2D::Kinematic);
  Frames(5);
  crate.bodyType = RigidbodyType2D::Dynamic;
  ghost.bodyType = RigidbodyType2D::Dynamic;
  Frames(120);
  EXPECT_NEAR(At(crate).y, 0.75f, 0.03f);
  EXPECT_LT(At(ghost).y, -5.0f);
  // A platform made after the first body joins at once.
  Box("Ledge", {10, 0}, {4, 0.5f}, "Platform");
  Rigidbody2D& late = Body("Late", {10, 3});
  Frames(120);
  EXPECT_NEAR(At(late).y, 0.75f, 0.03f);
}

TEST_F(RigidbodyTest, ABodyAddedToARegisteredColliderLeavesTheOtherFollowersInStep) {
  // A and B follow their transforms; then A gets a body. Moving A, and removing B, must keep every
  // collider where it is.
  BoxCollider2D& a = Box("A", {0, 0}, {1, 1});
  BoxCollider2D& b = Box("B", {5, 0}, {1, 1});
  auto& rb = a.gameObject().AddComponent<Rigidbody2D>();
  rb.bodyType = RigidbodyType2D::Kinematic;
  const LayerMask ground = Mask({"Ground"});
  // Everything in step first, so the move brings its object up to date at once.
  EXPECT_FLOAT_EQ(physics().Raycast({-5, 0}, {1, 0}, 10, ground).distance, 4.5f);
  physics().TranslateObject(a.gameObject(), {0, 2, 0});
  EXPECT_FLOAT_EQ(physics().Raycast({-5, 2}, {1, 0}, 10, ground).distance, 4.5f);
  b.SetEnabled(false);
  BoxCollider2D& c = Box("C", {8, 0}, {1, 1});
  physics().TranslateObject(c.gameObject(), {0, -3, 0});
  EXPECT_FLOAT_EQ(physics().Raycast({0, -3}, {1, 0}, 20, ground).distance, 7.5f);
  EXPECT_FALSE(physics().Raycast({0, 0}, {1, 0}, 20, ground)) << "B is gone and A was lifted";
}

TEST_F(RigidbodyTest, FrameLengthDecidesTheNumberOfSteps) {
  Body("Crate", {0, 0});
  Frames(1, 2 * kFrame);
  EXPECT_EQ(physics().StepCount(), 2);
  Frames(2, kFrame / 2);
  EXPECT_EQ(physics().StepCount(), 3);
  scene.time().timeScale = 0.0f;
  Frames(5);
  EXPECT_EQ(physics().StepCount(), 3);
  scene.time().timeScale = 0.5f;
  Frames(4);
  EXPECT_EQ(physics().StepCount(), 5);
  // A long stall does not run an avalanche of steps.
  scene.time().timeScale = 1.0f;
  Frames(1, 1.0f);
  EXPECT_EQ(physics().StepCount(), 5 + PhysicsWorld::kMaxStepsPerFrame);
}

TEST_F(RigidbodyTest, ASpringHoldsAndSwingsItsBody) {
  Rigidbody2D& rb = Body("Monster", {0, 0});
  rb.mass = 1.0f;
  auto& spring = rb.gameObject().AddComponent<SpringJoint2D>();
  spring.frequency = 1.0f;
  spring.dampingRatio = 0.0f;
  // Tied to a world point 2 above, resting at its current length.
  spring.autoConfigureConnectedAnchor = false;
  spring.connectedAnchor = {0, 2};
  Frames(1);
  EXPECT_TRUE(spring.IsConnected());
  EXPECT_FLOAT_EQ(spring.distance, 2.0f);
  float lowest = 0.0f;
  float highest = -10.0f;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    lowest = std::min(lowest, At(rb).y);
    highest = std::max(highest, At(rb).y);
  }
  // Undamped: gravity stretches it by g / w^2 around a new rest point and it swings back up.
  const float stretch = 9.81f / std::pow(2.0f * kPi, 2.0f);
  EXPECT_NEAR(lowest, -2.0f * stretch, 0.05f);
  EXPECT_NEAR(highest, 0.0f, 0.05f);
  // Cut loose, it falls.
  spring.SetEnabled(false);
  EXPECT_FALSE(spring.IsConnected());
  const float before = At(rb).y;
  Frames(60);
  EXPECT_LT(At(rb).y, before - 3.0f);
}

TEST_F(RigidbodyTest, BadShapeAndJointDataNeverAborts) {
  // Box2D aborts on hulls without area, massless shapes and springs from a body to itself.
  GameObject& flat = Object("Flat", {0, 0}, "Item");
  auto& line = flat.AddComponent<PolygonCollider2D>();
  line.points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  line.Refresh();
  EXPECT_NE(line.Validate(), "");
  flat.AddComponent<Rigidbody2D>();
  Rigidbody2D& zero = Body("Zero", {5, 0});
  zero.gameObject().GetComponent<BoxCollider2D>()->size = {0, 0};
  auto& self = zero.gameObject().AddComponent<SpringJoint2D>();
  self.connectedBody = &zero.gameObject();
  Frames(10);
  EXPECT_FALSE(self.IsConnected());
  EXPECT_LT(At(zero).y, 0.0f);
}

}  // namespace
}  // namespace engine::testing
