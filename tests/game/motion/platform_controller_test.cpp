#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/circle_collider_2d.h"
#include "game/motion/platform_controller.h"
#include "tests/game/motion/motion_fixture.h"

namespace game::testing {
namespace {

class PlatformControllerTest : public MotionFixture {
 protected:
  // A 4 x 0.5 platform centred at center (top at center.y + 0.25) that carries "Player" objects.
  PlatformController& Platform(Vec2 center, std::vector<Vec3> path, float speed) {
    engine::BoxCollider2D& box = Box("Platform", center, {4, 0.5f}, "Ground");
    auto& p = box.gameObject().AddComponent<PlatformController>();
    p.passengerMask = Mask({"Player"});
    p.localWaypoints = std::move(path);
    p.speed = speed;
    return p;
  }
  static float Ease(float x, float easeAmount) {
    const float a = easeAmount + 1;
    return std::pow(x, a) / (std::pow(x, a) + std::pow(1 - x, a));
  }
  // The places where the platform stood still for a while, in order.
  std::vector<Vec3> Stops(PlatformController& p, int frames) {
    std::vector<Vec3> stops;
    Vec3 last = p.transform().Position();
    int still = 0;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      const Vec3 now = p.transform().Position();
      still = engine::PositionsEqual(now, last) ? still + 1 : 0;
      if (still == 3) stops.push_back(now);
      last = now;
    }
    return stops;
  }
};

TEST_F(PlatformControllerTest, EasingZeroIsLinearAndTwoIsTheCubeLaw) {
  for (float ease : {0.0f, 2.0f}) {
    SCOPED_TRACE(ease);
    PlatformController& p = Platform({0, ease * 10}, {{0, 0, 0}, {10, 0, 0}}, 5);
    p.easeAmount = ease;
    // At 5 units/s over 10 units, every 30 frames of 1/60 s are a quarter of the way.
    for (float done : {0.25f, 0.5f, 0.75f}) {
      Frames(30);
      EXPECT_NEAR(p.transform().Position().x, 10 * Ease(done, ease), 1e-3f) << done;
    }
    p.gameObject().SetActive(false);
  }
}

TEST_F(PlatformControllerTest, PathsRunBackAndForthOrInALoopWithAWaitAtEachWaypoint) {
  const std::vector<Vec3> path{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
  for (bool cyclic : {false, true}) {
    SCOPED_TRACE(cyclic);
    const Vec2 start{cyclic ? 20.0f : 0.0f, 0};
    PlatformController& p = Platform(start, path, 4);
    p.cyclic = cyclic;
    p.waitTime = 0.25f;
    const Vec3 a = Vec3(start), b = a + path[1], c = a + path[2];
    const std::vector<Vec3> stops = Stops(p, 400);
    const std::vector<Vec3> expected = cyclic ? std::vector<Vec3>{b, c, a, b, c} : std::vector<Vec3>{b, c, b, a, b, c};
    ASSERT_GE(stops.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_TRUE(engine::PositionsEqual(stops[i], expected[i]))
          << i << ": " << stops[i].x << "," << stops[i].y << " vs " << expected[i].x << "," << expected[i].y;
    }
    p.gameObject().SetActive(false);
  }
}

TEST_F(PlatformControllerTest, RidersOfRisingAndSinkingPlatformsStayOnTop) {
  struct Case {
    const char* what;
    Vec3 target;
  };
  const Case cases[] = {{"rising and sideways", {3, 3, 0}}, {"sinking", {0, -3, 0}}, {"sideways", {3, 0, 0}}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x += 20;
    PlatformController& p = Platform({x, 0}, {{0, 0, 0}, c.target}, 2);
    Controller2D& rider = Character("Rider", {x + 0.5f, 0.25f});
    const float riderStartX = At(rider).x;
    const float platformStartX = p.transform().Position().x;
    for (int i = 0; i < 30; ++i) {
      Frames(1);
      const float top = p.transform().Position().y + 0.25f;
      EXPECT_NEAR(FootY(rider), top, 2e-3f) << "frame " << i;
      EXPECT_TRUE(rider.collisions.below) << "frame " << i;
    }
    EXPECT_NEAR(At(rider).x - riderStartX, p.transform().Position().x - platformStartX, 1e-4f);
    p.gameObject().SetActive(false);
    rider.gameObject().SetActive(false);
  }
}

TEST_F(PlatformControllerTest, ASidewaysPlatformPushesWhatItRunsInto) {
  Block("Ground", {-10, -1}, {30, 0});
  PlatformController& p = Platform({0, 0.75f}, {{0, 0, 0}, {6, 0, 0}}, 3);
  Controller2D& pushed = Character("Pushed", {2.5f, 0});
  for (int i = 0; i < 40; ++i) Frames(1);
  const float face = p.transform().Position().x + 2;
  EXPECT_GT(face, 3.5f);
  // Shoved ahead of the platform's face, still on the ground, never standing on the platform.
  EXPECT_NEAR(pushed.boxcollider->bounds().min.x, face, 2e-2f);
  EXPECT_NEAR(FootY(pushed), 0.0f, 1e-4f);
}

TEST_F(PlatformControllerTest, APassengerFoundByTwoPassesMovesOnce) {
  PlatformController& p = Platform({0, 0}, {{0, 0, 0}, {3, 3, 0}}, 2);
  // Over the platform's third upward ray (x = 0.66).
  Controller2D& rider = Character("Rider", {0.5f, 0.25f});
  // A second collider of the same object, beside the platform's right face: the sideways pass
  // finds the object again.
  auto& side = rider.gameObject().AddComponent<engine::CircleCollider2D>();
  side.radius = 0.3f;
  side.offset = {1.805f, -0.75f};
  side.Refresh();
  for (int i = 0; i < 10; ++i) {
    const Vec3 before = At(rider);
    const Vec3 platformBefore = p.transform().Position();
    Frames(1);
    EXPECT_NEAR(At(rider).x - before.x, p.transform().Position().x - platformBefore.x, 1e-4f) << "frame " << i;
  }
}

TEST_F(PlatformControllerTest, PathsNeedTwoDistinctWaypointsInARow) {
  PlatformController& p = Platform({0, 0}, {{0, 0, 0}}, 2);
  EXPECT_NE(p.Validate(), "");
  p.localWaypoints = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}};
  EXPECT_NE(p.Validate(), "");
  // Back and forth may end where it began; a loop may not close on the same point.
  p.localWaypoints = {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}};
  EXPECT_EQ(p.Validate(), "");
  p.cyclic = true;
  EXPECT_NE(p.Validate(), "");
  // Bad data at run time leaves the platform where it is.
  p.localWaypoints = {{0, 0, 0}};
  p.cyclic = false;
  Frames(5);
  EXPECT_EQ(p.transform().Position(), Vec3(0, 0, 0));
}

TEST_F(PlatformControllerTest, MoveWhenPlayerWaitsForARiderThenCatchesUp) {
  PlatformController& p = Platform({0, 0}, {{0, 0, 0}, {4, 0, 0}}, 2);
  p.moveWhenPlayer = true;
  Frames(30);
  EXPECT_FLOAT_EQ(p.transform().Position().x, 0.0f);
  Character("Rider", {0.5f, 0.25f});  // steps one frame
  EXPECT_NEAR(p.transform().Position().x, 31.0f / 60.0f * 2.0f, 1e-3f);
}

// Enough platforms that each one asks for its memory ahead of its frame step, among them its
// passenger's, after half the passengers were destroyed: the asking must not read a gone
// passenger (the sanitizer run would report it), and the others ride on.
TEST_F(PlatformControllerTest, ACrowdOfPlatformsRidesOnAfterPassengersAreDestroyed) {
  constexpr int kPlatforms = 2100;
  std::vector<Controller2D*> riders;
  for (int i = 0; i < kPlatforms; ++i) {
    const Vec2 at{static_cast<float>(i % 100) * 10.0f, static_cast<float>(i / 100) * 10.0f};
    Platform(at, {{0, 0, 0}, {2, 0, 0}}, 1);
    engine::BoxCollider2D& body = Box("Rider", at + Vec2{0.5f, 0.75f}, {1, 1}, "Player");
    auto& c = body.gameObject().AddComponent<Controller2D>();
    c.collisionMask = Mask({"Ground", "Platform"});
    riders.push_back(&c);
  }
  Frames(2);
  for (int i = 0; i < kPlatforms; i += 2) scene.Destroy(riders[static_cast<std::size_t>(i)]->gameObject());
  Frames(10);
  // The second rider (from x = 10.5) went as far as every platform (the first from x = 0).
  const Controller2D& rider = *riders[1];
  const engine::GameObject* platform = scene.FindByName("Platform");
  ASSERT_NE(platform, nullptr);
  EXPECT_TRUE(rider.collisions.below);
  EXPECT_GT(At(rider).x, 10.6f);
  EXPECT_NEAR(At(rider).x - 10.5f, platform->transform().Position().x, 1e-4f);
}

}  // namespace
}  // namespace game::testing
