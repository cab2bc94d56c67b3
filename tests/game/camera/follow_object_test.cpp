/*
 * Checks that a follower takes its target's x and y plus an offset, with a switch for each axis,
 * and leaves its own z alone. One test sets the target by hand; the other leaves it unset, which
 * falls back to the object tagged as the main camera. The follower catches up during a scene step,
 * so a step has to come between moving a target and reading the result.
 */
#include "game/camera/follow_object.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/camera.h"

namespace game {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kTol = 1e-5f;

struct AxisCase {
  bool followX;
  bool followY;
  engine::Vec3 expected;
};

class FollowObjectTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(FollowObjectTest, TakesTheTargetPlusOffsetOnTheChosenAxesAndKeepsItsOwnZ) {
  const AxisCase& c = GetParam();
  engine::Scene scene{"Test"};
  engine::GameObject& target = scene.CreateObject("Target");
  target.transform().SetPosition({10.0f, 20.0f, -10.0f});
  engine::GameObject& follower = scene.CreateObject("Follower");
  follower.transform().SetPosition({1.0f, 2.0f, 5.0f});
  auto& follow = follower.AddComponent<FollowObject>();
  follow.target = &target;
  follow.offset = {0.5f, -3.0f};
  follow.followX = c.followX;
  follow.followY = c.followY;

  // Moved after the follower is set up, so the result must come from the step: 12 + 0.5 = 12.5 and
  // 25 - 3 = 22. An axis that is off keeps the follower's own 1 or 2.
  target.transform().SetPosition({12.0f, 25.0f, -10.0f});
  scene.Step(kDt);
  const engine::Vec3 p = follower.transform().Position();
  EXPECT_NEAR(p.x, c.expected.x, kTol);
  EXPECT_NEAR(p.y, c.expected.y, kTol);
  EXPECT_NEAR(p.z, c.expected.z, kTol);
}

INSTANTIATE_TEST_SUITE_P(Cases, FollowObjectTest,
                         ::testing::Values(AxisCase{true, true, {12.5f, 22.0f, 5.0f}},
                                           AxisCase{true, false, {12.5f, 2.0f, 5.0f}},
                                           AxisCase{false, true, {1.0f, 22.0f, 5.0f}},
                                           AxisCase{false, false, {1.0f, 2.0f, 5.0f}}));

TEST(FollowObjectDefaultTest, FollowsTheMainCameraWhenNoTargetIsSetAndStopsWhenTheTargetGoes) {
  engine::Scene scene{"Test"};
  engine::GameObject& first = scene.CreateObject("OtherCamera");
  // This camera is created first but gets no main camera tag, so the tag and not the order of
  // creation has to decide.
  first.AddComponent<engine::Camera>();
  engine::GameObject& cam = scene.CreateObject("Cam");
  cam.SetTag(std::string(engine::Camera::kMainCameraTag));
  cam.AddComponent<engine::Camera>();
  cam.transform().SetPosition({3.0f, 4.0f, -10.0f});
  engine::GameObject& follower = scene.CreateObject("Follower");
  follower.AddComponent<FollowObject>();

  scene.Step(kDt);
  EXPECT_NEAR(follower.transform().Position().x, 3.0f, kTol);
  EXPECT_NEAR(follower.transform().Position().y, 4.0f, kTol);
  EXPECT_NEAR(follower.transform().Position().z, 0.0f, kTol);

  scene.Destroy(cam);
  scene.Step(kDt);
  scene.Step(kDt);
  // With its target gone the follower stays where it last was and does not turn to the camera that
  // is left.
  EXPECT_NEAR(follower.transform().Position().x, 3.0f, kTol);
}

}  // namespace
}  // namespace game
