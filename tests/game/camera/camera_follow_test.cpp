#include "game/camera/camera_follow.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/game/camera/camera_test_scene.h"

namespace game {
namespace {

using namespace camera_test;
using CameraFollowTest = CameraTestScene;

TEST_F(CameraFollowTest, StartsOnTheFocusAreaRaisedByTheOffsetWithLimitsFromTheBounds) {
  PlacePlayer(20, 9);
  scene.Step(kDt);
  EXPECT_TRUE(follow->isFollowing());
  EXPECT_EQ(follow->_min, engine::Vec2(0, 0));
  EXPECT_EQ(follow->_max, engine::Vec2(100, 40));
  // The area stands on the box: bottom 9, top 14, centre 11.5; the focus is 1 above.
  EXPECT_NEAR(CameraAt().x, 20.0f, kTol);
  EXPECT_NEAR(CameraAt().y, 12.5f, kTol);
  EXPECT_NEAR(CameraAt().z, -10.0f, kTol);
}

struct MoveCase {
  const char* what;
  float dx, dy;          // player move from its start
  engine::Vec2 camera;   // expected camera move
};

class CameraFollowMoveTest : public CameraFollowTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(CameraFollowMoveTest, TheCameraMovesWithTheFocusAreaOnly) {
  const MoveCase& c = GetParam();
  PlacePlayer(20, 9);
  scene.Step(kDt);
  const engine::Vec3 before = CameraAt();
  PlacePlayer(20 + c.dx, 9 + c.dy);
  scene.Step(kDt);
  EXPECT_NEAR(CameraAt().x - before.x, c.camera.x, kTol) << c.what;
  EXPECT_NEAR(CameraAt().y - before.y, c.camera.y, kTol) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraFollowMoveTest,
    ::testing::Values(MoveCase{"inside the area", 0.9f, 0.0f, {0, 0}},
                      MoveCase{"over the right edge by 0.3", 1.3f, 0.0f, {0.3f, 0}},
                      MoveCase{"over the left edge by 0.5", -1.5f, 0.0f, {-0.5f, 0}},
                      MoveCase{"a jump inside the height", 0.0f, 2.9f, {0, 0}},
                      MoveCase{"landing 0.4 below the bottom", 0.0f, -0.4f, {0, -0.4f}}));

TEST_F(CameraFollowTest, LookAheadEasesToAQuarterWhenTheInputStopsAndResumesWithIt) {
  follow->lookAheadDstX = 4.0f;
  follow->lookSmoothTimeX = 0.5f;
  PlacePlayer(20, 9);
  scene.Step(kDt);
  float x = 20;
  auto run = [&](float input, int frames, float speed) {
    for (int i = 0; i < frames; ++i) {
      x += speed * kDt;
      PlacePlayer(x, 9);
      controller->playerInput = {input, 0};
      scene.Step(kDt);
    }
  };

  run(1, 30, 6);
  EXPECT_FALSE(follow->lookAheadStopped());
  EXPECT_NEAR(follow->targetLookAheadX(), 4.0f, kTol);
  const float current = follow->currentLookAheadX();
  EXPECT_GT(current, 0.5f);
  EXPECT_LT(current, 4.0f);
  EXPECT_NEAR(CameraAt().x, follow->focusArea().centre.x + current, kTol);

  // Released while the area is still being pushed (the player slides on).
  run(0, 1, 6);
  EXPECT_TRUE(follow->lookAheadStopped());
  const float eased = follow->targetLookAheadX();
  EXPECT_NEAR(eased, current + (4.0f - current) / 4.0f, 0.05f);
  run(0, 40, 6);
  EXPECT_NEAR(follow->targetLookAheadX(), eased, 1e-6f);
  EXPECT_NEAR(follow->currentLookAheadX(), eased, 0.05f);

  // Standing still keeps the target; pressing on in the same direction restores the full distance.
  run(1, 10, 0);
  EXPECT_NEAR(follow->targetLookAheadX(), eased, 1e-6f);
  run(1, 1, 6);
  EXPECT_FALSE(follow->lookAheadStopped());
  EXPECT_NEAR(follow->targetLookAheadX(), 4.0f, kTol);

  // Pushed left while holding right (knocked back): the input does not count, the look-ahead turns.
  run(1, 1, -180);
  EXPECT_TRUE(follow->lookAheadStopped());
  EXPECT_LT(follow->targetLookAheadX(), follow->currentLookAheadX());
}

TEST_F(CameraFollowTest, TheViewStaysInsideTheBounds) {
  struct Case {
    float x, y;
    engine::Vec2 camera;
  };
  const Case cases[] = {
      {1, 0, {kHalfW, kHalfH}},            // bottom-left corner
      {99, 38, {100 - kHalfW, 40 - kHalfH}},  // top-right corner
  };
  for (const Case& c : cases) {
    PlacePlayer(c.x, c.y);
    for (int i = 0; i < 5; ++i) scene.Step(kDt);
    EXPECT_NEAR(CameraAt().x, c.camera.x, kTol) << c.x;
    EXPECT_NEAR(CameraAt().y, c.camera.y, kTol) << c.y;
  }
}

TEST_F(CameraFollowTest, ALevelSmallerThanTheViewKeepsTheViewOnItsLowerLeftCorner) {
  // 10 x 6 units against a view of 17.8 x 10: the limits cross on both axes. The view rests
  // with its left and bottom edges on the bounds, wherever the player goes inside them.
  auto& area = *bounds->GetComponent<engine::BoxCollider2D>();
  bounds->transform().SetPosition({5, 3, 0});
  area.size = {10, 6};
  const float xs[] = {0.5f, 5.0f, 8.0f, 9.5f};
  for (float x : xs) {
    PlacePlayer(x, 0.5f);
    controller->playerInput = {1, 0};
    for (int i = 0; i < 3; ++i) scene.Step(kDt);
    EXPECT_NEAR(CameraAt().x, kHalfW, kTol) << "player at " << x;
    EXPECT_NEAR(CameraAt().y, kHalfH, kTol) << "player at " << x;
  }
}

TEST_F(CameraFollowTest, WithoutBoundsItLogsAndStaysWhereTheSceneHasIt) {
  follow->Bounds = engine::ObjectRef();
  cameraObject->transform().SetPosition({3, 4, -10});
  engine::LogCapture log;
  scene.Step(kDt);
  PlacePlayer(50, 20);
  scene.Step(kDt);
  EXPECT_FALSE(follow->isFollowing());
  EXPECT_TRUE(log.Has("error: MainCamera: add the level's camera bounds object (a BoxCollider2D) to "
                      "CameraFollow.Bounds to limit the camera"));
  EXPECT_EQ(CameraAt(), engine::Vec3(3, 4, -10));
}

// Moves the player in its late step, as the player's own movement does.
class LateMover final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "LateMover";
  void OnLateFrame(float) override { transform().Translate({0.5f, 0, 0}); }
};

TEST_F(CameraFollowTest, FramesThePlayerWhereItsLateStepLeftItEvenWhenTheCameraComesFirst) {
  PlacePlayer(20, 9);
  scene.Step(kDt);
  // Added after the camera, so its late step runs after the camera's would have.
  player->AddComponent<LateMover>();
  for (int i = 0; i < 5; ++i) scene.Step(kDt);
  // 2.5 units on, the box has pushed the area; the area holds this frame's box, not last frame's.
  const float boxRight = player->GetComponent<engine::BoxCollider2D>()->bounds().max.x;
  EXPECT_NEAR(boxRight, 23.0f, kTol);
  EXPECT_NEAR(follow->focusArea().right, boxRight, kTol);
  EXPECT_NEAR(CameraAt().x, follow->focusArea().centre.x, kTol);
}

}  // namespace
}  // namespace game
