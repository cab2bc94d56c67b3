/*
 * Pins the numeric contracts of the math helpers and the seeded generator by calling them
 * directly, with no scene involved.
 */
#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/core/random.h"

namespace engine {
namespace {

TEST(MathTest, SignOfZeroIsPlusOne) {
  EXPECT_EQ(Sign(0.0f), 1.0f);
  EXPECT_EQ(Sign(-0.001f), -1.0f);
}

TEST(MathTest, SmoothDampApproachesWithoutOvershootAndFreezesAtDtZero) {
  float v = 0.0f;
  float x = 0.0f;
  // 600 steps of 1/60 s are 10 s, a hundred smoothing times, so x has settled; v carries the
  // velocity from one call to the next.
  for (int i = 0; i < 600; ++i) {
    x = SmoothDamp(x, 6.0f, v, 0.1f, 1.0f / 60);
    ASSERT_LE(x, 6.0f);
  }
  EXPECT_NEAR(x, 6.0f, 1e-4);
  float state = 2.0f;
  EXPECT_EQ(SmoothDamp(1.0f, 6.0f, state, 0.1f, 0.0f), 1.0f);
  EXPECT_EQ(state, 2.0f);
  // One step from rest, checked by hand: omega 20, x 1/3.
  float vel = 0.0f;
  // With k about 0.717 and tmp -2, the step lands near 0.267 and leaves a velocity near 28.7.
  const float k = 1.0f / (1.0f + 1.0f / 3 + 0.48f / 9 + 0.235f / 27);
  const float tmp = (20.0f * -6.0f) / 60;
  EXPECT_NEAR(SmoothDamp(0.0f, 6.0f, vel, 0.1f, 1.0f / 60), 6.0f + (-6.0f + tmp) * k, 1e-5);
  EXPECT_NEAR(vel, (-20.0f * tmp) * k, 1e-4);
}

TEST(MathTest, PositionEqualityUsesSquaredDistanceBelow1em10) {
  // 5e-6 squared is 2.5e-11, under 1e-10; the 1e-4 gap below squares to 1e-8, over it.
  EXPECT_TRUE(PositionsEqual({1, 1, 0}, {1.000005f, 1, 0}));
  EXPECT_FALSE(PositionsEqual({1, 1, 0}, {1.0001f, 1, 0}));
}

TEST(RandomTest, RangesHoldTheirEndsAndSeedsRepeat) {
  Random r(7);
  Random again(7);
  bool sawLow = false;
  for (int i = 0; i < 20000; ++i) {
    // The int range leaves out its upper end, while the float range below may return it.
    const int n = r.Range(0, 3);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3);
    sawLow |= n == 0;
    const float f = again.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow);
  Random a(42), b(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.NextU32(), b.NextU32());
  EXPECT_EQ(Random(1).Range(5, 5), 5);
}

}  // namespace
}  // namespace engine
