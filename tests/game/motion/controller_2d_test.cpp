/*
 * Moves characters by hand through small scenes of blocks, wedges and one-way platforms, then
 * compares their position and the flags in collisions with values worked out from the geometry.
 * Move acts at once, whereas the scene's clock runs through Frames, which Character also calls
 * once so that the controller has started. Timed behaviour, such as the end of a drop, therefore
 * needs frames as well as moves. Tests that run several cases in one scene step x along between
 * them, which keeps earlier blocks out of the way.
 */
#include <gtest/gtest.h>

#include "tests/game/motion/motion_fixture.h"

namespace game::testing {
namespace {

using Controller2DTest = MotionFixture;
// Read from RaycastController rather than written out, so the expected stops and ray spacing below
// follow a change of the value.
constexpr float kSkin = RaycastController::skinWidth;

// A zero Move still closes a small gap, but only towards faceDir: with no x velocity to give a
// direction, the value set by hand decides which side is probed.
TEST_F(Controller2DTest, AStillCharacterTouchesTheWallItFacesWithinReach) {
  struct Case {
    const char* what;
    float wallSide;  // +1 wall on the right, -1 on the left
    int faceDir;
    float gap;
    float expectedMove;  // along x
  };
  // The last two cases bracket the reach: a gap of 0.059 is closed, one of 0.065 is left alone.
  const Case cases[] = {
      {"wall 0.05 right, facing it", 1, 1, 0.05f, 0.05f},
      {"wall 0.05 left, facing it", -1, -1, 0.05f, -0.05f},
      {"wall 0.05 right, facing away", 1, -1, 0.05f, 0},
      {"wall 0.059 right, facing it", 1, 1, 0.059f, 0.059f},
      {"wall 0.065 right, out of reach", 1, 1, 0.065f, 0},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x += 10;
    Controller2D& character = Character("Walker", {x, 0});
    // The box is 1 wide, so its side is 0.5 from its centre. In the first case x = 10 and the face
    // is at 10.55, which leaves the gap of 0.05.
    const float face = x + c.wallSide * (0.5f + c.gap);
    if (c.wallSide > 0) Block("Wall", {face, 0}, {face + 1, 3});
    else Block("Wall", {face - 1, 0}, {face, 3});
    character.collisions.faceDir = c.faceDir;
    character.Move(Vec3{0, 0, 0});
    EXPECT_NEAR(At(character).x - x, c.expectedMove, 1e-5f);
    const bool touches = c.expectedMove != 0;
    EXPECT_EQ(character.collisions.right, touches && c.wallSide > 0);
    EXPECT_EQ(character.collisions.left, touches && c.wallSide < 0);
    if (touches) {
      EXPECT_TRUE(character.collisions.ClosestHit);
    }
  }
}

// A character standing on the ground reports no contact after a Move with y = 0, so callers that
// need below must pass some downward velocity or the third argument.
TEST_F(Controller2DTest, AVerticalVelocityOfZeroSkipsTheVerticalPass) {
  Block("Ground", {-10, -1}, {10, 0});
  Controller2D& character = Character("Walker", {0, 0});
  character.Move(Vec3{0.1f, 0, 0});
  EXPECT_FALSE(character.collisions.below);
  EXPECT_FALSE(character.collisions.above);
  // The third argument sets below by itself; y is still zero here.
  character.Move(Vec3{0.1f, 0, 0}, true);
  EXPECT_TRUE(character.collisions.below);
  character.Move(Vec3{0.1f, -0.1f, 0});
  EXPECT_TRUE(character.collisions.below);
  EXPECT_NEAR(FootY(character), 0.0f, 1e-5f);
  // Three moves of 0.1; neither the flag nor landing costs any sideways distance.
  EXPECT_NEAR(At(character).x, 0.3f, 1e-5f);
}

TEST_F(Controller2DTest, OneWayPlatformsPassUpwardAndCarryFromAbove) {
  Through("Platform", -2, 2, 3);
  Controller2D& character = Character("Jumper", {0, 1});
  // Twelve moves of 0.3 lift the foot by 3.6, from 1 to 4.6, right through the platform that spans
  // 2.9 to 3.0.
  for (int i = 0; i < 12; ++i) character.Move(Vec3{0, 0.3f, 0});
  EXPECT_FALSE(character.collisions.above);
  EXPECT_NEAR(FootY(character), 4.6f, 1e-4f);
  // The same distance back would end at 1 again, so a foot at 3 shows that the platform caught it.
  for (int i = 0; i < 12; ++i) character.Move(Vec3{0, -0.3f, 0});
  EXPECT_TRUE(character.collisions.below);
  EXPECT_NEAR(FootY(character), 3.0f, 1e-4f);
  EXPECT_TRUE(character.collisions.ClosestHit.collider->CompareTag("Through"));
}

// The first Move, with the input pointing down, starts the drop and the later ones pass no input.
// From 9.9, at 0.15 a frame, the foot is under Middle after 20 moves and near 5.4 after 30, so the
// half second ends with the whole box below Middle and Bottom can catch it.
TEST_F(Controller2DTest, HoldingDownDropsThroughOneWayPlatformsForHalfASecond) {
  Through("Top", -2, 2, 10);
  Through("Middle", -2, 2, 7);
  Through("Bottom", -2, 2, 1);
  Controller2D& character = Character("Dropper", {0, 10});
  character.Move(Vec3{0, -0.1f, 0}, Vec2{0, -1});
  EXPECT_TRUE(character.collisions.fallingThroughPlatform);
  EXPECT_FALSE(character.collisions.below);
  const double dropTime = scene.time().time;
  bool passedMiddle = false;
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    // The slack of 1e-4 absorbs rounding in the summed clock, so the frame that reaches the half
    // second counts as the end of the drop.
    const bool stillDropping = scene.time().time < dropTime + 0.5 - 1e-4;
    EXPECT_EQ(character.collisions.fallingThroughPlatform, stillDropping) << "frame " << frame;
    character.Move(Vec3{0, -0.15f, 0});
    passedMiddle |= FootY(character) < 7.0f;
  }
  EXPECT_TRUE(passedMiddle);
  EXPECT_TRUE(character.collisions.below);
  EXPECT_NEAR(FootY(character), 1.0f, 1e-4f);
}

TEST_F(Controller2DTest, ADropEndsWhenTheObjectIsDeactivated) {
  Through("Top", -2, 2, 10);
  Controller2D& character = Character("Dropper", {0, 10});
  character.Move(Vec3{0, -0.1f, 0}, Vec2{0, -1});
  ASSERT_TRUE(character.collisions.fallingThroughPlatform);
  // Its timed reset is dropped with the object; the flag must not outlive it.
  character.gameObject().SetActive(false);
  // One second, twice the length of a drop, so the reset would have fallen due while the object
  // was inactive. No Move follows, so the flag must be clear without one.
  Frames(60);
  character.gameObject().SetActive(true);
  EXPECT_FALSE(character.collisions.fallingThroughPlatform);
}

TEST_F(Controller2DTest, AKeptHitIsClearedOnceItsColliderIsDestroyed) {
  engine::BoxCollider2D& wall = Block("Wall", {0.55f, 0}, {1, 3});
  Controller2D& character = Character("Walker", {0, 0});
  character.Move(Vec3{0.1f, 0, 0});
  ASSERT_EQ(character.collisions.ClosestHit.collider, &wall);
  character.Move(Vec3{0, 0, 0});
  EXPECT_EQ(character.collisions.ClosestHit.collider, &wall) << "kept while nothing replaces it";
  scene.Destroy(wall.gameObject());
  Frames(1);
  // After the wall is gone, object already tests false, while collider is expected to be null only
  // after the next Move. Code that reads a kept hit between moves should test object first.
  EXPECT_FALSE(character.collisions.ClosestHit.object);
  character.Move(Vec3{0, 0, 0});
  EXPECT_EQ(character.collisions.ClosestHit.collider, nullptr);
}

// Counterpart of the drop tests: the same input on a block without the "Through" tag lands as
// usual.
TEST_F(Controller2DTest, HoldingDownDoesNotDropThroughSolidGround) {
  Block("Ground", {-10, -1}, {10, 0});
  Controller2D& character = Character("Dropper", {0, 0});
  character.Move(Vec3{0, -0.1f, 0}, Vec2{0, -1});
  EXPECT_TRUE(character.collisions.below);
  EXPECT_FALSE(character.collisions.fallingThroughPlatform);
  EXPECT_NEAR(FootY(character), 0.0f, 1e-5f);
}

TEST_F(Controller2DTest, RaysStartingInsideAColliderAreIgnoredSidewaysButNotVertically) {
  // Sideways: the right rays start inside the wall, so nothing stops the move.
  Block("Wall", {0.3f, -5}, {2, 5});
  // The right side is at 0.5, 0.2 deep in the wall whose face is at 0.3.
  Controller2D& sideways = Character("Sideways", {0, 0});
  sideways.Move(Vec3{0.1f, 0, 0});
  EXPECT_FALSE(sideways.collisions.right);
  EXPECT_NEAR(At(sideways).x, 0.1f, 1e-6f);
  // Vertically: the bottom rays start inside the block, so the move becomes -skinWidth x e.
  Block("Block", {18, -1}, {22, 0.2f});
  Controller2D& sunk = Character("Sunk", {20, 0});
  sunk.Move(Vec3{0, -0.5f, 0});
  EXPECT_TRUE(sunk.collisions.below);
  // The foot height, which is the centre less half the box. A hit at distance 0 gives (0 - kSkin)
  // x -1 = +kSkin, so a request of 0.5 down ends as a tiny shift up, not as a lift to the block's
  // top at 0.2.
  EXPECT_NEAR(At(sunk).y - 0.5f, kSkin, 1e-6f);
  EXPECT_FLOAT_EQ(sunk.collisions.ClosestHit.distance, 0.0f);
}

// The limit itself still climbs: 50 against 50 passes, 55 against 50 is treated as a wall.
TEST_F(Controller2DTest, SlopesUpToMaxClimbAngleAreClimbedAndSteeperOnesAreWalls) {
  struct Case {
    const char* what;
    float slope;
    float maxClimbAngle;
    bool climbs;
  };
  const Case cases[] = {
      {"45 degrees, default limit", 45, 80, true},
      {"exactly the limit", 50, 50, true},
      {"steeper than the limit", 55, 50, false},
      {"a wall", 90, 80, false},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x += 20;
    Block("Ground", {x - 5, -1}, {x + 10, 0});
    // Wedge takes its height from the tangent, which has no usable value at 90 degrees, so the
    // upright case is built as a block.
    if (c.slope < 90) Wedge("Slope", {x + 1, 0}, 3, c.slope);
    else Block("Wall", {x + 1, 0}, {x + 2, 5});
    Controller2D& character = Character("Climber", {x, 0});
    character.maxClimbAngle = c.maxClimbAngle;
    bool climbed = false;
    // The leading side starts 0.5 short of the slope and 20 moves of 0.1 cover 2 units, which
    // leaves about 1.5 for climbing or pushing.
    for (int frame = 0; frame < 20; ++frame) {
      character.Move(Vec3{0.1f, -0.05f, 0});
      climbed |= character.collisions.climbingSlope;
      if (character.collisions.climbingSlope) {
        EXPECT_TRUE(character.collisions.below);
        EXPECT_FLOAT_EQ(character.collisions.slopeAngle, c.slope);
      }
    }
    EXPECT_EQ(climbed, c.climbs);
    if (c.climbs) {
      EXPECT_GT(FootY(character), 0.3f);
    } else {
      EXPECT_TRUE(character.collisions.right);
      // Stopped where the lowest ray, skinWidth above the ground, meets the face.
      const float stop = x + 1 + (c.slope < 90 ? kSkin / std::tan(c.slope * engine::kDegToRad) : 0.0f);
      // At 55 degrees the tangent is about 1.43, so the stop lies 0.7 kSkin past the wedge's
      // corner; at 90 degrees it is the face itself.
      EXPECT_NEAR(character.boxcollider->bounds().max.x, stop, 1e-4f);
      EXPECT_NEAR(FootY(character), 0.0f, 1e-4f);
    }
  }
}

TEST_F(Controller2DTest, DescendingASlopeKeepsGroundContact) {
  Block("Top", {-5, 2}, {0, 3});
  Wedge("Slope", {0, -1}, 4, 45, false);  // from (0, 3) down to (4, -1)
  Block("Bottom", {4, -2}, {10, -1});
  // The box spans -1.1 to -0.1, so it starts wholly on the flat top and must cross from level
  // ground onto the slope.
  Controller2D& character = Character("Walker", {-0.6f, 3});
  int descendingFrames = 0;
  for (int frame = 0; frame < 100; ++frame) {
    character.Move(Vec3{0.1f, -0.05f, 0});
    // Even at 0.1 along the surface, a 45 degree slope falls away by about 0.07 a frame. That is
    // more than the 0.05 asked for, so the downward velocity alone would not hold contact.
    ASSERT_TRUE(character.collisions.below) << "frame " << frame;
    if (character.collisions.descendingSlope) {
      ++descendingFrames;
      EXPECT_FLOAT_EQ(character.collisions.slopeAngle, 45);
      // Over the slope the trailing ray, skinWidth in from the corner, rests on its surface y = 3 - x.
      const float rayX = character.boxcollider->bounds().min.x + kSkin;
      if (rayX < 4) {
        EXPECT_NEAR(FootY(character), 3 - rayX, 1e-4f);
      }
    }
  }
  // The slope is 4 wide. Moving 0.1 along its surface advances x by about 0.071, or some 57
  // frames; 0.1 along x would take only 40.
  EXPECT_GT(descendingFrames, 50);
  EXPECT_NEAR(FootY(character), -1, 1e-4f);
}

// With HandlePhysic off the velocity is applied as given: x goes from 0 to 1 through the wall at
// 0.55, and the foot from 0.2 to -0.3 through the ground.
TEST_F(Controller2DTest, WithoutHandlePhysicTheMoveIsFree) {
  Block("Ground", {-10, -1}, {10, 0});
  Block("Wall", {0.55f, 0}, {1, 3});
  Controller2D& character = Character("Ghost", {0, 0.2f});
  character.HandlePhysic = false;
  character.Move(Vec3{1, -0.5f, 0});
  EXPECT_NEAR(At(character).x, 1, 1e-6f);
  EXPECT_NEAR(FootY(character), -0.3f, 1e-6f);
  EXPECT_FALSE(character.collisions.right);
  EXPECT_FALSE(character.collisions.below);
  // Facing and the ground-ahead probe still run.
  character.Move(Vec3{-0.5f, 0.3f, 0});
  EXPECT_EQ(character.collisions.faceDir, -1);
  EXPECT_TRUE(character.collisions.isGrounedAhead);
}

// Built from Box instead of Character, because Character steps a frame before the counts could be
// set.
TEST_F(Controller2DTest, RayCountsBelowTwoAreRaised) {
  engine::BoxCollider2D& box = Box("Walker", {0, 0.5f}, {1, 1}, "Player");
  auto& character = box.gameObject().AddComponent<Controller2D>();
  character.horizontalRayCount = 0;
  character.verticalRayCount = 1;
  Frames(1);
  EXPECT_EQ(character.horizontalRayCount, 2);
  EXPECT_EQ(character.verticalRayCount, 2);
  // Two rays leave one gap, so the spacing is the whole height less the skin at both ends. A
  // single ray would leave no gap to divide by.
  EXPECT_NEAR(character.horizontalRaySpacing, 1 - 2 * kSkin, 1e-6f);
  EXPECT_EQ(character.collisions.faceDir, 1);
  // Counts changed after the start are raised by Move as well.
  character.verticalRayCount = -3;
  character.Move(Vec3{0, 0, 0});
  EXPECT_EQ(character.verticalRayCount, 2);
}

TEST_F(Controller2DTest, GroundAheadLooksUnderTheLeadingFoot) {
  Block("Ledge", {-10, -1}, {0, 0});
  Block("Step", {20, -1.4f}, {30, 0});
  // The box spans -0.7 to 0.3: its right foot hangs past the ledge, its left foot is over it, so
  // the direction of the move decides the answer.
  Controller2D& atLedge = Character("AtLedge", {-0.2f, 0});
  atLedge.Move(Vec3{0.01f, 0, 0});
  EXPECT_FALSE(atLedge.collisions.isGrounedAhead);
  atLedge.Move(Vec3{-0.01f, 0, 0});
  EXPECT_TRUE(atLedge.collisions.isGrounedAhead);
  // The probe reaches checkGroundAheadLength below the ray origin.
  Controller2D& above = Character("Above", {25, 0.3f});
  above.Move(Vec3{0, 0, 0});
  EXPECT_TRUE(above.collisions.isGrounedAhead);
  // The foot goes from 0.3 to 0.35 and the zero Move after it takes the reading, so the reach ends
  // between those two heights.
  above.Move(Vec3{0, 0.05f, 0});
  above.Move(Vec3{0, 0, 0});
  EXPECT_FALSE(above.collisions.isGrounedAhead);
}

// Two characters share the name that the check looks for and differ only in the surface below; the
// third shows that others still land on the floor.
TEST_F(Controller2DTest, TheClimbingPlayerPassesFloorsButLandsOnOneWayPlatforms) {
  Block("Floor", {-10, -1}, {10, 0});
  Through("Platform", 18, 22, 0);
  Controller2D& climber = Character("Climber", {0, 0.5f});
  Controller2D& other = Character("Other", {5, 0.5f});
  Controller2D& onPlatform = Character("Climber", {20, 0.5f});
  Controller2D::SetClimbingPlayerCheck([](const engine::GameObject& self) { return self.name() == "Climber"; });
  climber.Move(Vec3{0, -1, 0});
  other.Move(Vec3{0, -1, 0});
  onPlatform.Move(Vec3{0, -1, 0});
  // The check is static and so shared by all controllers. Left set, it would also answer true for
  // the "Climber" of the slope test in the same process.
  Controller2D::SetClimbingPlayerCheck(nullptr);
  EXPECT_NEAR(FootY(climber), -0.5f, 1e-5f);
  EXPECT_FALSE(climber.collisions.below);
  EXPECT_NEAR(FootY(other), 0, 1e-5f);
  EXPECT_NEAR(FootY(onPlatform), 0, 1e-5f);
  EXPECT_TRUE(onPlatform.collisions.below);
}

}  // namespace
}  // namespace game::testing
