#pragma once
// The scene the camera tests share: level bounds, a player moved by hand, and the main camera.

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/camera/camera_follow.h"
#include "game/motion/controller_2d.h"
#include "game/player/player.h"

namespace game::camera_test {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kTol = 1e-3f;
// Half the view at orthographic size 5 on a 16:9 screen.
constexpr float kHalfW = 5.0f * 16.0f / 9.0f;
constexpr float kHalfH = 5.0f;

// A camera over a level whose bounds run from (0, 0) to (100, 40), and a player whose 1 x 2 box is
// moved by hand (its own behaviour is off, so only the test moves it).
class CameraTestScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetLogicalSize(1280, 720);
    bounds = &scene.CreateObject("CameraBounds");
    bounds->transform().SetPosition({50, 20, 0});
    auto& area = bounds->AddComponent<engine::BoxCollider2D>();
    area.size = {100, 40};
    area.isTrigger = true;

    player = &scene.CreateObject("Player");
    player->transform().SetPosition({20, 10, 0});
    auto& box = player->AddComponent<engine::BoxCollider2D>();
    box.size = {1, 2};
    controller = &player->AddComponent<Controller2D>();
    player->AddComponent<Player>().SetEnabled(false);

    cameraObject = &scene.CreateObject("MainCamera");
    cameraObject->AddComponent<engine::Camera>().orthographicSize = 5.0f;
    follow = &cameraObject->AddComponent<CameraFollow>();
    follow->Bounds = bounds;
    follow->verticalOffset = 1.0f;
    follow->focusAreaSize = {3, 5};
  }

  // The player's box bottom-centre goes to (x, y).
  void PlacePlayer(float x, float y) { player->transform().SetPosition({x, y + 1.0f, 0}); }
  engine::Vec3 CameraAt() const { return cameraObject->transform().Position(); }

  engine::Scene scene{"Test"};
  engine::GameObject* bounds = nullptr;
  engine::GameObject* player = nullptr;
  engine::GameObject* cameraObject = nullptr;
  Controller2D* controller = nullptr;
  CameraFollow* follow = nullptr;
};

}  // namespace game::camera_test
