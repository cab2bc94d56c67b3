#include "game/camera/reset_bound_camera.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/camera/camera_test_scene.h"

namespace game {
namespace {

using namespace camera_test;

// The camera scene with a bound-reset trigger standing at (30, 3).
class ResetBoundCameraTest : public CameraTestScene {
 protected:
  void SetUp() override {
    CameraTestScene::SetUp();
    follow->lookAheadDstX = 3.0f;
    follow->lookSmoothTimeX = 0.3f;
    follow->verticalSmoothTime = 0.2f;
    trigger = &scene.CreateObject("ResetBound");
    trigger->transform().SetPosition({30, 3, 0});
    auto& area = trigger->AddComponent<engine::BoxCollider2D>();
    area.size = {1, 40};
    area.isTrigger = true;
    trigger->AddComponent<ResetBoundCamera>();
  }

  // Walks the player's box bottom-centre to (x, y) over frames, holding the input that way.
  void WalkTo(float x, float y, int frames) {
    const engine::Vec3 from = player->transform().Position();
    const float y0 = from.y - 1.0f;
    controller->playerInput = {x > from.x ? 1.0f : -1.0f, 0};
    for (int i = 1; i <= frames; ++i) {
      const float t = static_cast<float>(i) / frames;
      PlacePlayer(from.x + (x - from.x) * t, y0 + (y - y0) * t);
      scene.Step(kDt);
    }
  }

  engine::GameObject* trigger = nullptr;
};

TEST_F(ResetBoundCameraTest, ThePlayerMovesTheLowerLeftLimitToTheTriggerOnce) {
  PlacePlayer(20, 9);
  scene.Step(kDt);
  WalkTo(40, 9, 60);
  EXPECT_EQ(follow->_min, engine::Vec2(30, 3));
  EXPECT_EQ(follow->_max, engine::Vec2(100, 40));
  EXPECT_FALSE(trigger->activeSelf());

  // Back behind the trigger and down into a pit below its y: the view's left edge never passes
  // x 30 again and its bottom edge never drops below y 3.
  float leftmost = 1e9f, lowest = 1e9f;
  auto track = [&] {
    leftmost = std::min(leftmost, CameraAt().x - kHalfW);
    lowest = std::min(lowest, CameraAt().y - kHalfH);
  };
  for (int i = 0; i < 120; ++i) {
    WalkTo(40 - 25.0f * (i + 1) / 120, 9 - 9.0f * (i + 1) / 120, 1);
    track();
  }
  EXPECT_GE(leftmost, 30.0f - kTol);
  EXPECT_GE(lowest, 3.0f - kTol);
  EXPECT_NEAR(leftmost, 30.0f, kTol);
}

TEST_F(ResetBoundCameraTest, ALimitFarAheadOfTheViewPansItThereWithoutAJump) {
  PlacePlayer(20, 9);
  for (int i = 0; i < 60; ++i) scene.Step(kDt);
  // A reset whose x lies well right of the view's left edge (about 11 now).
  follow->_min = {26, 0};
  float fastest = 0.0f;
  float x = CameraAt().x;
  for (int i = 0; i < 120; ++i) {
    if (i == 20) {
      // Frozen game time (a tip, the pause screen) holds the pan where it is.
      scene.time().timeScale = 0.0f;
      for (int k = 0; k < 5; ++k) scene.Step(kDt);
      EXPECT_NEAR(CameraAt().x, x, kTol) << "no pan while time is frozen";
      scene.time().timeScale = 1.0f;
    }
    scene.Step(kDt);
    fastest = std::max(fastest, CameraAt().x - x);
    EXPECT_GE(CameraAt().x, x - kTol) << "the view never goes back on its way";
    x = CameraAt().x;
  }
  EXPECT_LE(fastest, follow->boundFollowSpeed * kDt + kTol);
  EXPECT_NEAR(CameraAt().x - kHalfW, 26.0f, kTol) << "and it gets there";
}

TEST_F(ResetBoundCameraTest, OtherCollidersPassWithoutEffect) {
  engine::GameObject& crate = scene.CreateObject("Crate");
  crate.transform().SetPosition({25, 3, 0});
  crate.AddComponent<engine::BoxCollider2D>();
  scene.Step(kDt);
  crate.transform().SetPosition({30, 3, 0});
  scene.Step(kDt);
  scene.Step(kDt);
  EXPECT_EQ(follow->_min, engine::Vec2(0, 0));
  EXPECT_TRUE(trigger->activeSelf());
}

}  // namespace
}  // namespace game
