/*
 * Checks how a focus area is laid around a box and then pushed along by it. Box supplies a 1 x 2
 * box at a chosen offset; the constructor turns a box and a size into edges and a centre, and
 * Update moves all of them by one shift. That shift is left in velocity, which is therefore a
 * distance per update, not a speed per second.
 */
#include "game/camera/focus_area.h"

#include <gtest/gtest.h>

namespace game {
namespace {

constexpr float kTol = 1e-5f;

// A 1 x 2 box standing with its bottom at y = 0, centred on x = 0.
engine::Bounds Box(float dx, float dy) { return {{-0.5f + dx, 0.0f + dy}, {0.5f + dx, 2.0f + dy}}; }

TEST(FocusAreaTest, StandsOnTheBottomOfTheBoxAndCentresHorizontally) {
  const FocusArea area(Box(0, 0), {3, 5});
  EXPECT_NEAR(area.left, -1.5f, kTol);
  EXPECT_NEAR(area.right, 1.5f, kTol);
  // The area stands on the box's bottom, so its centre is at 5 / 2 = 2.5, not at the box's own
  // centre of 1.
  EXPECT_NEAR(area.bottom, 0.0f, kTol);
  EXPECT_NEAR(area.top, 5.0f, kTol);
  EXPECT_NEAR(area.centre.x, 0.0f, kTol);
  EXPECT_NEAR(area.centre.y, 2.5f, kTol);
  EXPECT_EQ(area.velocity, engine::Vec2(0, 0));
}

struct PushCase {
  const char* what;
  float dx, dy;           // where the box goes after creation at (0, 0)
  engine::Vec2 velocity;  // expected shift of the area
};

class FocusAreaPushTest : public ::testing::TestWithParam<PushCase> {};

TEST_P(FocusAreaPushTest, MovesOnlyAsFarAsTheBoxSticksOut) {
  const PushCase& c = GetParam();
  FocusArea area(Box(0, 0), {3, 5});
  area.Update(Box(c.dx, c.dy));
  EXPECT_NEAR(area.velocity.x, c.velocity.x, kTol) << c.what;
  EXPECT_NEAR(area.velocity.y, c.velocity.y, kTol) << c.what;
  EXPECT_NEAR(area.left, -1.5f + c.velocity.x, kTol) << c.what;
  EXPECT_NEAR(area.right, 1.5f + c.velocity.x, kTol) << c.what;
  EXPECT_NEAR(area.bottom, 0.0f + c.velocity.y, kTol) << c.what;
  EXPECT_NEAR(area.top, 5.0f + c.velocity.y, kTol) << c.what;
  EXPECT_NEAR(area.centre.x, c.velocity.x, kTol) << c.what;
  EXPECT_NEAR(area.centre.y, 2.5f + c.velocity.y, kTol) << c.what;
}

// The overhang is the shift: with dx 1.3 the box's right edge is at 1.8, 0.3 past the area's 1.5,
// while dx 0.9 only reaches 1.4.
INSTANTIATE_TEST_SUITE_P(
    Cases, FocusAreaPushTest,
    ::testing::Values(PushCase{"moving inside leaves the area", 0.9f, 0.0f, {0, 0}},
                      PushCase{"crossing the right edge by 0.3", 1.3f, 0.0f, {0.3f, 0}},
                      PushCase{"crossing the left edge by 0.2", -1.2f, 0.0f, {-0.2f, 0}},
                      PushCase{"a jump inside the height", 0.0f, 2.9f, {0, 0}},
                      PushCase{"a jump above the top by 0.5", 0.0f, 3.5f, {0, 0.5f}},
                      PushCase{"landing below the bottom by 0.4", 0.0f, -0.4f, {0, -0.4f}},
                      PushCase{"both axes at once", 2.0f, -1.0f, {1.0f, -1.0f}}));

TEST(FocusAreaTest, ABoxWiderThanTheAreaFollowsItsLeftEdgeFirst) {
  // Both edges stick out: the left one wins, as the update checks it first.
  FocusArea area(Box(0, 0), {0.5f, 5});
  // The area spans -0.25 to 0.25, so the left overhang gives -1 + 0.25 = -0.75, where the right
  // one would give +0.75.
  area.Update({{-1.0f, 0.0f}, {1.0f, 2.0f}});
  EXPECT_NEAR(area.velocity.x, -0.75f, kTol);
  EXPECT_NEAR(area.left, -1.0f, kTol);
}

}  // namespace
}  // namespace game
