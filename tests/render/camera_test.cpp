/*
 * Checks how a camera maps world points to pixels and back, how its view rectangle follows the
 * logical screen size, and which camera counts as the main one. The expected numbers come from one
 * relation: the orthographic size is half the view height, and the width follows from the screen's
 * aspect ratio.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

// The tag is optional: with null the object keeps its default tag and can be main only by creation
// order.
Camera& AddCamera(Scene& scene, Vec3 position, float size, const char* tag = nullptr) {
  GameObject& o = scene.CreateObject("Camera");
  o.transform().SetPosition(position);
  if (tag != nullptr) o.SetTag(tag);
  Camera& c = o.AddComponent<Camera>();
  c.orthographicSize = size;
  return c;
}

TEST(CameraTest, WorldToScreenAndBack) {
  Scene scene("Test");
  // Size 5 on 1280 x 720: 72 pixels per unit, the view 17.78 x 10 units.
  Camera& cam = AddCamera(scene, {10, 2, -10}, 5.0f);
  struct Case {
    Vec3 world;
    Vec3 screen;
  };
  // Screen points start at the bottom left with y upward, and z is the distance in front of the
  // camera: 0 - (-10) = 10. One unit right gives 640 + 72 = 712, half a unit up 360 + 36 = 396.
  const Case cases[] = {
      {{10, 2, 0}, {640, 360, 10}},                   // centre of the view
      {{10 - 1280 / 144.0f, -3, 0}, {0, 0, 10}},      // bottom left corner
      {{10 + 1280 / 144.0f, 7, 0}, {1280, 720, 10}},  // top right corner
      {{11, 2.5f, 0}, {712, 396, 10}},                // one unit right, half up
      {{-20, 2, 0}, {640 - 30 * 72, 360, 10}},        // far outside: no clamping
  };
  for (const Case& c : cases) {
    const Vec3 s = cam.WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.world.x << "," << c.world.y;
    EXPECT_NEAR(s.y, c.screen.y, 1e-3) << c.world.x << "," << c.world.y;
    EXPECT_NEAR(s.z, c.screen.z, 1e-4);
    const Vec3 back = cam.ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, c.world.x, 1e-3);
    EXPECT_NEAR(back.y, c.world.y, 1e-3);
    EXPECT_NEAR(back.z, c.world.z, 1e-4);
  }
  const WorldRect view = cam.ViewRect();
  EXPECT_NEAR(view.min.x, 10 - 80 / 9.0f, 1e-4);
  EXPECT_NEAR(view.max.x, 10 + 80 / 9.0f, 1e-4);
  EXPECT_NEAR(view.min.y, -3, 1e-5);
  EXPECT_NEAR(view.max.y, 7, 1e-5);
  EXPECT_FLOAT_EQ(cam.PixelsPerUnit(), 72.0f);
  EXPECT_EQ(Camera::ScreenWidth(), 1280);
  EXPECT_EQ(Camera::ScreenHeight(), 720);
}

TEST(CameraTest, ViewFollowsTheLogicalResolution) {
  Scene scene("Test");
  Camera& cam = AddCamera(scene, {0, 0, -10}, 4.0f);
  Screen::SetLogicalSize(800, 800);
  const WorldRect square = cam.ViewRect();
  // The logical size is static and shared with other tests, so it is put back before the checks.
  // The square screen gave a half width of 4; at 16:9 it is 7.11.
  Screen::SetLogicalSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  EXPECT_NEAR(square.max.x, 4.0f, 1e-5);
  EXPECT_NEAR(cam.ViewRect().max.x, 4.0f * 16 / 9, 1e-5);
}

TEST(CameraTest, MainCameraIsTheTaggedOneElseTheFirstActive) {
  Scene scene("Test");
  EXPECT_EQ(Camera::Main(scene), nullptr);
  Camera& first = AddCamera(scene, {}, 5);
  Camera& second = AddCamera(scene, {}, 5);
  EXPECT_EQ(Camera::Main(scene), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(scene), &second);
  // Being switched on again restores the first place: creation order decides, not the order of
  // enabling.
  first.SetEnabled(true);
  EXPECT_EQ(Camera::Main(scene), &first);
  Camera& tagged = AddCamera(scene, {}, 5, "MainCamera");
  EXPECT_EQ(Camera::Main(scene), &tagged);
  // An inactive camera loses its claim even with the tag, and the choice falls back to creation
  // order.
  tagged.gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(scene), &first);
  scene.Destroy(first.gameObject());
  scene.Step(1.0f / 60);
  EXPECT_EQ(Camera::Main(scene), &second);
}

}  // namespace
}  // namespace engine
