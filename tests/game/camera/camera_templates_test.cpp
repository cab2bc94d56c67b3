/*
 * Loads the shipped camera and background templates, first each alone and then inside a small
 * level, and plays the level for about two seconds. The player is moved by hand; the camera
 * follows it within the bounds, the background follows the camera, and the fade-in child removes
 * itself. The expected values depend on the order in which camera and background step within a
 * frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/screen_overlay.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_loader.h"
#include "game/camera/back_ground_controller.h"
#include "game/camera/camera_follow.h"
#include "game/motion/controller_2d.h"
#include "game/player/player.h"

namespace game {
namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(CameraTemplatesTest, Load) {
  for (const char* name : {"camera/MainCamera", "camera/Background"}) {
    const engine::LoadResult result = engine::SceneLoader::CheckTemplate(name);
    EXPECT_TRUE(result.ok()) << name << ": " << result.Message();
  }
}

// A level as a designer writes it: the bounds object, the player, the camera and background
// templates, the camera placed before the player in the file.
TEST(CameraTemplatesTest, ALevelWithTheTemplatesFollowsScrollsAndFadesIn) {
  // The 16:9 shape sets the width of the view, which the limit on the camera's x near the end of
  // the test relies on.
  engine::Screen::SetLogicalSize(1280, 720);
  // The bounds are centred on (40, 10) with size 80 x 20, so they span x 0 to 80. The player
  // starts at x = 16, more than half a view (about 14.2) from the left edge, so the camera can
  // start right on it.
  const auto level = nlohmann::json::parse(R"({ "objects": [
    { "name": "CameraBounds", "transform": { "position": [40, 10] },
      "components": [ { "type": "BoxCollider2D", "size": [80, 20], "isTrigger": true } ] },
    { "name": "MainCamera", "template": "camera/MainCamera",
      "components": [ { "type": "CameraFollow", "Bounds": "CameraBounds" } ] },
    { "name": "Background", "template": "camera/Background" },
    { "name": "Player", "transform": { "position": [16, 1.7] },
      "components": [ { "type": "BoxCollider2D", "size": [0.8, 1.4] }, { "type": "Controller2D" },
                      { "type": "Player" } ] } ] })");
  engine::Scene scene("Level");
  engine::SceneLoader::Install(scene);
  const engine::LoadResult result = engine::SceneLoader::LoadSceneJson(scene, level, "level.json");
  ASSERT_TRUE(result.ok()) << result.Message();

  engine::GameObject* player = scene.FindByName("Player");
  engine::GameObject* camera = scene.FindByName("MainCamera");
  engine::GameObject* fade = scene.FindByPath("MainCamera/FadeIn");
  engine::GameObject* sky = scene.FindByPath("Background/Sky");
  // Stops the test here if a lookup failed, since the pointers are dereferenced below.
  ASSERT_TRUE(player && camera && fade && sky);
  // Only the test moves the player.
  player->GetComponent<Player>()->SetEnabled(false);
  EXPECT_EQ(engine::Camera::Main(scene), camera->GetComponent<engine::Camera>());
  // The fade object is gone by the end of the run, so its removal is checked through this
  // reference and not through the raw pointer.
  const engine::ObjectRef fadeRef = fade->Ref();
  const auto* overlay = fade->GetComponent<engine::ScreenOverlay>();
  ASSERT_NE(overlay, nullptr);

  scene.Step(kDt);
  EXPECT_TRUE(camera->GetComponent<CameraFollow>()->isFollowing());
  EXPECT_NEAR(overlay->color.a, 1.0f - kDt, 1e-4f);
  const float startX = camera->transform().Position().x;
  EXPECT_NEAR(startX, 16.0f, 1e-3f);

  auto* controller = player->GetComponent<Controller2D>();
  float cameraBefore = startX;
  // 120 frames of 0.15 are 18 units in 2 s, taking the player from 16 to 34 and the one-second
  // fade past its end.
  for (int i = 0; i < 120; ++i) {
    player->transform().Translate({0.15f, 0, 0});
    // With the Player component switched off, the test has to supply the input that goes with the
    // movement.
    controller->playerInput = {1, 0};
    // Taken before the step because the background moves before the camera does in the same frame;
    // after the loop it holds the position the background last saw.
    cameraBefore = camera->transform().Position().x;
    scene.Step(kDt);
  }
  EXPECT_FALSE(fadeRef) << "the fade-in removes itself after its second";
  EXPECT_TRUE(camera->activeInHierarchy());
  const float cameraX = camera->transform().Position().x;
  // The camera may trail the player's 18 units by less than 3.
  EXPECT_GT(cameraX, startX + 15.0f);
  // Half the view is 8 x 16/9, about 14.2 units, so the camera's centre must stay at or below
  // about 65.8.
  EXPECT_LE(cameraX, 80.0f - 8.0f * 16.0f / 9.0f + 1e-3f);

  // The background keeps up with the camera as it stood when the background stepped, and
  // scrolls its layers by the camera's travel since the level started.
  engine::GameObject* background = scene.FindByName("Background");
  EXPECT_NEAR(background->transform().Position().x, cameraBefore, 1e-3f);
  const auto* controllerBg = background->GetComponent<BackGroundController>();
  // Uses the start the controller recorded itself, which need not equal startX, as that was read
  // after the camera's first step.
  const float expected = std::fmod((cameraBefore - controllerBg->startPosX()) * controllerBg->speedBG, 1.0f);
  EXPECT_NEAR(sky->GetComponent<engine::SpriteRenderer>()->uvOffset.x, expected, 1e-5f);
  // Rules out an offset of 0, which would match a layer that had not scrolled at all.
  EXPECT_GT(expected, 0.0f);
}

}  // namespace
}  // namespace game
