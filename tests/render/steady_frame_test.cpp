/*
 * Checks that a running scene stops allocating memory once it has warmed up. Four animated players
 * jump in and out of the camera's view beside a tile map, a line and an overlay, while one draw
 * list is refilled frame after frame. The first 100 frames may allocate; the 400 after them are
 * counted and must not.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_module.h"
#include "engine/render/screen_overlay.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/tile_map.h"
#include "tests/support/allocation_counter.h"

namespace engine {
namespace {

// Needs an Animator on the same object, since OnFrame uses it without a null check.
class Bouncer final : public Component {
 public:
  static constexpr std::string_view kTypeName = "Bouncer";
  int leftScreen = 0;
  void OnFrame(float) override {
    // In and out of the view every 40 frames, with the animation's parameters following.
    const float x = (Time().frame / 40) % 2 == 0 ? 0.0f : 30.0f;
    // Frames 0 to 39 are spent at x = 0 and frames 40 to 79 at x = 30, then the cycle repeats.
    transform().SetPosition({x, 0, 0});
    gameObject().GetComponent<Animator>()->SetFloat("speed", x);
    if (Time().frame % 25 == 0) gameObject().GetComponent<Animator>()->SetTrigger("melee_attack");
  }
  void OnLeftScreen() override { ++leftScreen; }
};

TEST(SteadyFrameTest, StepsAndDrawListsDoNotAllocate) {
  Scene scene("Test");
  scene.CreateObject("Camera").AddComponent<Camera>();
  GameObject& level = scene.CreateObject("Level");
  level.transform().SetPosition({-10, -5, 0});
  auto& map = level.AddComponent<TileMap>();
  map.rows = {"  ~~~~  ", "########", "########"};
  // Parse returns an empty string on success, otherwise the problem.
  ASSERT_EQ(map.Parse(), "");
  Bouncer* bouncers[4];
  for (int i = 0; i < 4; ++i) {
    GameObject& p = scene.CreateObject("Player");
    p.AddComponent<SpriteRenderer>();
    p.AddComponent<Animator>().SetController("player");
    bouncers[i] = &p.AddComponent<Bouncer>();
  }
  auto& line = scene.CreateObject("Rope").AddComponent<LineRenderer>();
  line.positions = {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
  scene.CreateObject("Fade").AddComponent<ScreenOverlay>().color = {0, 0, 0, 0.5f};

  DrawList list;
  auto frame = [&] {
    scene.Step(1.0f / 60);
    list.Clear();
    scene.Module<RenderModule>().BuildDrawList(list);
    scene.Module<RenderModule>().BuildTopOverlays(list);
  };
  for (int i = 0; i < 100; ++i) frame();  // every path once: buffers reach their size
  testing_support::StartCountingAllocations();
  for (int i = 0; i < 400; ++i) frame();
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  // Guards against a zero count earned by drawing nothing. The run ends around frame 500, and 500
  // / 40 = 12 is even, so the players are back in view.
  EXPECT_GT(list.Size(), 10u);
  // Within 500 frames the jumps out of view fall on frames 40, 120, 200, 280, 360 and 440.
  EXPECT_GE(bouncers[0]->leftScreen, 5);
}

}  // namespace
}  // namespace engine
