/*
 * Checks a full-screen fade from a start colour to clear, and the removal of its object at the
 * end. The table runs the effect for a number of frames at a given time scale, then compares its
 * clock, its blended colour and the overlay that shows it. A separate test looks at the overlay
 * before any frame has been stepped.
 */
#include "game/camera/camera_fade_in_effect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene.h"
#include "engine/render/screen_overlay.h"

namespace game {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kTol = 1e-4f;

struct FadeCase {
  const char* what;
  float time;       // length of the fade
  float timeScale;
  int frames;
  float alpha;      // expected overlay alpha after the frames (start colour alpha 0.8)
  bool alive;
};

class CameraFadeInEffectTest : public ::testing::TestWithParam<FadeCase> {};

TEST_P(CameraFadeInEffectTest, BlendsToClearOverTimeThenGoes) {
  const FadeCase& c = GetParam();
  engine::Scene scene{"Test"};
  scene.time().timeScale = c.timeScale;
  engine::GameObject& object = scene.CreateObject("FadeIn");
  auto& fade = object.AddComponent<CameraFadeInEffect>();
  fade.color = {0.2f, 0.4f, 1.0f, 0.8f};
  fade.time = c.time;
  // The object may be destroyed during the loop, after which fade and overlay dangle. The
  // reference then turns false, so the reads are guarded by it or by the expected alive flag.
  const engine::ObjectRef ref = object.Ref();
  // The test adds no overlay itself; adding the effect has to bring one along.
  const auto* overlay = object.GetComponent<engine::ScreenOverlay>();
  ASSERT_NE(overlay, nullptr);

  for (int i = 0; i < c.frames; ++i) {
    // The overlay shows this frame's colour, never anything but a blend of the start colour.
    if (ref) {
      // A fade of length 0 on a paused clock could divide 0 by 0, and this would catch the
      // resulting NaN.
      EXPECT_FALSE(std::isnan(overlay->color.a)) << c.what;
      // All channels shrink by the same factor, so red over 0.2 equals alpha over 0.8 at any point
      // of the blend.
      EXPECT_NEAR(overlay->color.r / 0.2f, overlay->color.a / 0.8f, kTol) << c.what;
    }
    scene.Step(kDt);
  }
  EXPECT_EQ(static_cast<bool>(ref), c.alive) << c.what;
  if (c.alive) {
    EXPECT_NEAR(fade.currentTime(), c.frames * kDt * c.timeScale, kTol) << c.what;
    EXPECT_NEAR(fade.colorLerp().a, c.alpha, kTol) << c.what;
    EXPECT_NEAR(overlay->color.a, c.alpha, kTol) << c.what;
    // Blue starts at 1 and alpha at 0.8, so blue is alpha / 0.8: at half way, 0.4 gives 0.5.
    EXPECT_NEAR(overlay->color.b, c.alpha / 0.8f, kTol) << c.what;
  }
}

// The end is tested at 59 and 62 frames, not 60, so rounding in the summed time cannot decide the
// result. At half speed 60 frames are 0.5 s, hence alpha 0.4. With no length and a paused clock
// the overlay is clear but the object stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraFadeInEffectTest,
    ::testing::Values(FadeCase{"one frame in", 1.0f, 1.0f, 1, 0.8f * (1 - kDt), true},
                      FadeCase{"half way", 1.0f, 1.0f, 30, 0.4f, true},
                      FadeCase{"just before the end", 1.0f, 1.0f, 59, 0.8f * (1 - 59 * kDt), true},
                      FadeCase{"past the end", 1.0f, 1.0f, 62, 0.0f, false},
                      FadeCase{"half speed", 1.0f, 0.5f, 60, 0.4f, true},
                      FadeCase{"paused stays covered", 1.0f, 0.0f, 10, 0.8f, true},
                      FadeCase{"no length goes at once", 0.0f, 1.0f, 1, 0.0f, false},
                      FadeCase{"no length while paused is clear", 0.0f, 0.0f, 3, 0.0f, true}));

TEST(CameraFadeInEffectCoverTest, CoversTheScreenWithTheStartColourBeforeTheFirstFrame) {
  engine::Scene scene{"Test"};
  // The fields are set inside the batch and the overlay is read straight after it closes, with no
  // step between, so the cover must be in place before the first frame.
  scene.BeginBatch();
  engine::GameObject& object = scene.CreateObject("FadeIn");
  auto& fade = object.AddComponent<CameraFadeInEffect>();
  fade.color = engine::Color::Black();
  fade.time = 1.0f;
  fade.whiteTexture.name = "white";
  scene.EndBatch();
  const auto* overlay = object.GetComponent<engine::ScreenOverlay>();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->color, engine::Color::Black());
  EXPECT_EQ(overlay->sprite.name, "white");
}

}  // namespace
}  // namespace game
