/*
 * Checks when components are told that their object has left the screen. A table of cases moves a
 * sprite and a camera frame by frame and compares the number of OnLeftScreen calls at the end; two
 * further tests cover a handler that switches its object off and a line in place of a sprite. A
 * report needs an earlier step in which the object was seen, so the cases that expect one start in
 * view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

class LeftScreenCounter final : public Component {
 public:
  static constexpr std::string_view kTypeName = "LeftScreenCounter";
  int count = 0;
  void OnLeftScreen() override { ++count; }
};

// Changes the object's active state from inside the report, while the other components are still
// waiting for their turn.
class Deactivator final : public Component {
 public:
  static constexpr std::string_view kTypeName = "Deactivator";
  int calls = 0;
  void OnLeftScreen() override {
    ++calls;
    gameObject().SetActive(false);
  }
};

// One frame of a case: where things are, then a step.
struct Frame {
  // The defaults let a case list only what differs: {20, 0, false} hides the object and leaves its
  // renderer on.
  float spriteX = 0;
  float cameraX = 0;
  bool spriteActive = true;
  bool rendererEnabled = true;
};

struct Case {
  const char* name;
  std::vector<Frame> frames;
  int reports;
  bool secondCamera = false;  // a second camera stays at x = 0
};

// The camera sees x in [cameraX - 8.9, cameraX + 8.9]; the sprite (2 units wide, pivot at its feet)
// spans [spriteX - 1, spriteX + 1].
class LeavingScreenTest : public ::testing::TestWithParam<Case> {};

TEST_P(LeavingScreenTest, ReportsOncePerExit) {
  const Case& c = GetParam();
  Scene scene("Test");
  GameObject& camObject = scene.CreateObject("Camera");
  camObject.AddComponent<Camera>().orthographicSize = 5.0f;
  if (c.secondCamera) scene.CreateObject("Camera2").AddComponent<Camera>().orthographicSize = 5.0f;
  GameObject& player = scene.CreateObject("Player");
  auto& sprite = player.AddComponent<SpriteRenderer>();
  sprite.sprite.name = "player_idle_0";
  auto& counter = player.AddComponent<LeftScreenCounter>();
  for (const Frame& f : c.frames) {
    // The whole frame is set up before the step, because visibility is judged during the step.
    player.transform().SetPosition({f.spriteX, 0, 0});
    camObject.transform().SetPosition({f.cameraX, 0, -10});
    player.SetActive(f.spriteActive);
    sprite.SetEnabled(f.rendererEnabled);
    scene.Step(1.0f / 60);
  }
  EXPECT_EQ(counter.count, c.reports);
}

// At x = 9.8 the sprite starts at 8.8, just inside the edge near 8.9, so it still counts as seen;
// at 12 it starts at 11 and is out. Staying out adds no report, and coming back allows a second
// one. With two cameras, both must lose it. Hiding the object or its renderer forgets that it was
// seen, so reappearing outside is silent until it has been in view again.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeavingScreenTest,
    ::testing::Values(
        Case{"MovesOutRight", {{0}, {5}, {9.5f}, {12}, {20}}, 1},
        Case{"NeverSeen", {{30}, {40}, {50}}, 0},
        Case{"HalfOutStillSeen", {{0}, {9.5f}, {9.8f}, {9.5f}}, 0},
        Case{"OutInOut", {{0}, {12}, {0}, {-12}}, 2},
        Case{"CameraMovesAway", {{0, 0}, {0, 5}, {0, 20}}, 1},
        Case{"AnotherCameraStillSees", {{0, 0}, {0, 20}, {0, 40}}, 0, true},
        Case{"HiddenWhileLeaving", {{0}, {20, 0, false}, {20}, {30}}, 0},
        Case{"SwitchedOffWhileLeaving", {{0}, {20, 0, true, false}, {20}}, 0},
        Case{"SeenAgainAfterShowing", {{0}, {0, 0, false}, {0}, {20}}, 1}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(LeavingScreen, FallingOutOfTheBottomIsReportedAndAHandlerMayDeactivate) {
  Scene scene("Test");
  scene.CreateObject("Camera").AddComponent<Camera>();
  GameObject& monster = scene.CreateObject("Monster");
  monster.AddComponent<SpriteRenderer>().sprite.name = "coin_0";

  // Added before the counter on purpose of order: the report visits components in the order they
  // were added, so this one acts first.
  auto& d = monster.AddComponent<Deactivator>();
  auto& counter = monster.AddComponent<LeftScreenCounter>();
  // Falls 24 units in all, and the loop goes on after the exit to show that an inactive object is
  // not reported again.
  for (int i = 0; i < 120; ++i) {
    monster.transform().Translate({0, -0.2f, 0});
    scene.Step(1.0f / 60);
  }
  EXPECT_EQ(d.calls, 1);
  // The object went inactive inside the report: the components after it hear nothing.
  EXPECT_EQ(counter.count, 0);
  EXPECT_FALSE(monster.activeSelf());
}

TEST(LeavingScreen, LineRenderersReportToo) {
  Scene scene("Test");
  scene.CreateObject("Camera").AddComponent<Camera>();
  GameObject& rope = scene.CreateObject("Rope");
  auto& line = rope.AddComponent<LineRenderer>();
  line.positions = {{0, 0, 0}, {0, 2, 0}};
  auto& counter = rope.AddComponent<LeftScreenCounter>();
  // The line has to be seen once first. The next step finds it gone and reports; the third finds
  // it still gone and must not.
  scene.Step(1.0f / 60);
  line.positions = {{0, 20, 0}, {0, 22, 0}};
  scene.Step(1.0f / 60);
  scene.Step(1.0f / 60);
  EXPECT_EQ(counter.count, 1);
}

}  // namespace
}  // namespace engine
