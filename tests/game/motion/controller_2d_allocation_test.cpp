#include <gtest/gtest.h>

#include "game/motion/platform_controller.h"
#include "tests/game/motion/motion_fixture.h"
#include "tests/support/allocation_counter.h"

namespace game::testing {
namespace {

using Controller2DAllocationTest = MotionFixture;

// Walking back and forth over tile ground with slopes, a one-way platform, a wall, triggers and
// other characters around, and a moving platform running: no move allocates.
TEST_F(Controller2DAllocationTest, MoveAllocatesNothing) {
  Tiles({
      "                    ",
      "         ===        ",
      "   H            ~~  ",
      "   H   /##\\     ~~ #",
      "####################",
  }, {-10, -5});
  for (int i = 0; i < 20; ++i) Box("Other " + std::to_string(i), {-9.0f + i, -3.5f}, {0.8f, 1}, "Enemy");
  engine::BoxCollider2D& platformBox = Box("Platform", {0, 3}, {2, 0.5f}, "Ground");
  auto& platform = platformBox.gameObject().AddComponent<PlatformController>();
  platform.passengerMask = Mask({"Player"});
  platform.localWaypoints = {{0, 0, 0}, {3, 0, 0}};
  platform.speed = 2;
  Controller2D& walker = Character("Walker", {-8, -4});
  walker.collisionMask = Mask({"Ground", "Platform"});
  auto walk = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      const float dir = (i / 120) % 2 == 0 ? 1.0f : -1.0f;
      walker.Move(Vec3{0.12f * dir, -0.05f, 0}, Vec2{dir, 0});
      Frames(1);
    }
  };
  walk(480);  // warm every buffer once
  testing_support::CountAllocations count;
  for (int i = 0; i < 480; ++i) {
    const float dir = (i / 120) % 2 == 0 ? 1.0f : -1.0f;
    walker.Move(Vec3{0.12f * dir, -0.05f, 0}, Vec2{dir, 0});
  }
  EXPECT_EQ(count.Count(), 0);
}

}  // namespace
}  // namespace game::testing
