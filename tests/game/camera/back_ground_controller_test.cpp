/*
 * Checks how a background controller turns the horizontal travel of its target into texture
 * offsets on its layers. Each test builds layers and a controller in the fixture's scene, steps
 * once so that the controller records its start position, moves the target and steps again. The
 * offset is then travel times the layer's speed with whole turns removed.
 */
#include "game/camera/back_ground_controller.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace game {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kTol = 1e-5f;

class BackGroundControllerTest : public ::testing::Test {
 protected:
  // Gives each layer an object of its own, because the controller is handed objects and finds the
  // renderer on them.
  engine::SpriteRenderer& Layer(const char* name) {
    auto& r = scene.CreateObject(name).AddComponent<engine::SpriteRenderer>();
    // The vertical offset is the layer's own and must survive the scrolling.
    r.uvOffset = {0.0f, 0.25f};
    return r;
  }

  engine::Scene scene{"Test"};
};

struct TravelCase {
  float travel;  // how far the target moved since the start
  float speed;
  float offset;  // expected horizontal texture offset
};

// The second base adds the parameter to the shared fixture, so these cases use the same scene and
// Layer helper.
class BackGroundTravelTest : public BackGroundControllerTest, public ::testing::WithParamInterface<TravelCase> {};

TEST_P(BackGroundTravelTest, OffsetIsTravelTimesSpeedWrappedWithTheSignOfTheTravel) {
  const TravelCase& c = GetParam();
  engine::GameObject& target = scene.CreateObject("Target");
  target.transform().SetPosition({2.0f, 1.0f, 0.0f});
  engine::SpriteRenderer& sky = Layer("Sky");
  auto& controller = scene.CreateObject("Background").AddComponent<BackGroundController>();
  controller.target = &target;
  controller.Background = &sky.gameObject();
  controller.speedBG = c.speed;

  // This step fixes the start at x = 2. Moving the target before it would make the new place the
  // start, and the travel would be lost.
  scene.Step(kDt);
  EXPECT_NEAR(controller.startPosX(), 2.0f, kTol);
  EXPECT_NEAR(sky.uvOffset.x, 0.0f, kTol);
  // The height changes from 1 to 4 as well, to show that vertical movement leaves both offsets
  // alone.
  target.transform().SetPosition({2.0f + c.travel, 4.0f, 0.0f});
  scene.Step(kDt);
  EXPECT_NEAR(sky.uvOffset.x, c.offset, kTol) << "travel " << c.travel << " speed " << c.speed;
  EXPECT_NEAR(sky.uvOffset.y, 0.25f, kTol);
}

// Speed 0.5 and the whole-number travels are exact in binary, so 4 x 0.5 is exactly 2 and wraps to
// 0; a product just under 2 would wrap to nearly 1 and fail.
INSTANTIATE_TEST_SUITE_P(Cases, BackGroundTravelTest,
                         ::testing::Values(TravelCase{3.0f, 0.5f, 0.5f},     // 1.5 minus 1
                                           TravelCase{-3.0f, 0.5f, -0.5f},   // keeps the minus sign
                                           TravelCase{0.5f, 0.5f, 0.25f},    // inside one wrap
                                           TravelCase{4.0f, 0.5f, 0.0f},     // whole turns vanish
                                           TravelCase{10.0f, 0.03f, 0.3f},   // a slow far layer
                                           TravelCase{3.0f, 0.0f, 0.0f}));   // a layer that stands

TEST_F(BackGroundControllerTest, FollowsTheMainCameraByDefaultAndSkipsLayersLeftEmpty) {
  engine::GameObject& cam = scene.CreateObject("MainCamera");
  cam.AddComponent<engine::Camera>();
  cam.transform().SetPosition({-1.0f, 0.0f, -10.0f});
  engine::SpriteRenderer& hills = Layer("Hills");
  engine::SpriteRenderer& trees = Layer("Trees");
  // No target is assigned, so the travel must come from the camera, and the Background slot stays
  // empty.
  auto& controller = scene.CreateObject("Background").AddComponent<BackGroundController>();
  controller.Midground = &hills.gameObject();
  controller.speedMG = 0.25f;
  controller.Forceground = &trees.gameObject();
  controller.speedFG = 0.5f;

  scene.Step(kDt);
  cam.transform().SetPosition({2.0f, 0.0f, -10.0f});
  scene.Step(kDt);
  // The camera went from -1 to 2, a travel of 3: 3 x 0.25 is 0.75, and 3 x 0.5 is 1.5, which wraps
  // to 0.5.
  EXPECT_NEAR(hills.uvOffset.x, 0.75f, kTol);
  EXPECT_NEAR(trees.uvOffset.x, 0.5f, kTol);
}

}  // namespace
}  // namespace game
