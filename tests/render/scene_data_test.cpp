// The render components as level designers write them in scene files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_module.h"
#include "engine/render/screen_overlay.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_loader.h"

namespace engine {
namespace {

TEST(RenderSceneDataTest, ComponentsLoadFromJson) {
  // The sky is nested under the camera yet is found by name like a top-level object. A position
  // may leave out z, as the player's does.
  const auto doc = nlohmann::json::parse(R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera", "orthographicSize": 5.625, "backgroundColor": [0.5, 0.8, 1, 1]}],
     "children": [{"name": "Sky", "transform": {"position": [0, 0, 10]},
                   "components": [{"type": "SpriteRenderer", "sprite": "bg_sky", "sortingOrder": -30,
                                   "drawMode": "Tiled", "size": [40, 11.25], "uvOffset": [0.25, 0]}]}]},
    {"name": "Player", "transform": {"position": [2, 1]},
     "components": [{"type": "SpriteRenderer", "sprite": "player_idle_0", "sortingOrder": 10, "color": "#ff808080"},
                    {"type": "Animator", "controller": "player"}]},
    {"name": "Rope", "components": [{"type": "LineRenderer", "positions": [[0, 4, 0], [0, 2, 0]], "width": 0.06}]},
    {"name": "Fade", "components": [{"type": "ScreenOverlay", "color": [0, 0, 0, 1], "overWidgets": false}]}
  ]})");
  Scene scene("Test");
  const LoadResult result = SceneLoader::LoadSceneJson(scene, doc, "test.json");
  // Fatal, since the lookups below rely on the objects having been loaded.
  ASSERT_TRUE(result.ok()) << result.Message();
  // One step lets the Animator enter its controller's default state, which is checked below.
  scene.Step(1.0f / 60);

  const Camera* cam = Camera::Main(scene);
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 5.625f);
  const auto* sky = scene.FindByName("Sky")->GetComponent<SpriteRenderer>();
  EXPECT_EQ(sky->drawMode, SpriteDrawMode::Tiled);
  EXPECT_EQ(sky->size, (Vec2{40, 11.25f}));
  const auto* player = scene.FindByName("Player");
  EXPECT_EQ(player->GetComponent<Animator>()->CurrentState(), "idle");
  // The last pair of digits in "#ff808080" is the alpha: hex 80 is 128, and 128 / 255 is about
  // 0.502. Read with alpha first, it would be 1.
  EXPECT_NEAR(player->GetComponent<SpriteRenderer>()->color.a, 128 / 255.0f, 1e-3);
  EXPECT_EQ(scene.FindByName("Rope")->GetComponent<LineRenderer>()->positionCount(), 2);
  EXPECT_FALSE(scene.FindByName("Fade")->GetComponent<ScreenOverlay>()->overWidgets);
}

TEST(RenderSceneDataTest, BadNamesAreLoadErrors) {
  const auto doc = nlohmann::json::parse(R"({"objects": [
    {"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "player_idel_0"}]},
    {"name": "B", "components": [{"type": "Animator", "controller": "nobody"}]},
    {"name": "C", "components": [{"type": "SpriteRenderer", "drawMode": "Sliced"}]},
    {"name": "D", "components": [{"type": "Camera", "orthographicSize": 0}]}
  ]})");
  Scene scene("Test");
  // Each of the four objects has one fault, and all four must appear in the same message. Loading
  // therefore has to go on past a bad component instead of stopping at the first, so a designer
  // sees the whole list at once.
  const LoadResult result = SceneLoader::LoadSceneJson(scene, doc, "bad.json");
  const std::string m = result.Message();
  EXPECT_NE(m.find("player_idel_0"), std::string::npos) << m;
  EXPECT_NE(m.find("nobody"), std::string::npos) << m;
  EXPECT_NE(m.find("drawMode"), std::string::npos) << m;
  // Zero is rejected as well as negative sizes, because the view height is derived from this value
  // and would vanish.
  EXPECT_NE(m.find("orthographicSize must be above 0"), std::string::npos) << m;
}

TEST(RenderSceneDataTest, LegendPicturesMayBeFramesAnimationsFamiliesOrAliases) {
  const struct {
    const char* sprite;
    bool ok;
  } cases[] = {
      {"block_brick", true},   // a frame
      {"water_surface", true}, // an animation
      {"ground", true},        // an edge family: ground_fill, ground_top ...
      {"through", true},       // a run family: through_left, through_mid ...
      {"brick", true},         // an alias of block_brick
      {"marble", false},
  };
  // A legend entry is accepted when its name leads to something drawable by any of these routes. A
  // family name such as "ground" is not a frame itself; it counts because frames with its suffixes
  // exist. "marble" matches none of them and must fail the load.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sprite);
    // The JSON library turns a brace list into an object when each element is a pair that starts
    // with a string, and into an array otherwise. The additional braces around the level make
    // "objects" a list with one entry; without them it would become an object and no longer match
    // the scene format.
    nlohmann::json doc = {{"objects", {{{"name", "Level"},
                                        {"components", {{{"type", "TileMap"},
                                                         {"legend", {std::string("x solid sprite=") + c.sprite}},
                                                         {"rows", {"x"}}}}}}}}};
    // A new scene for each case keeps the levels of earlier cases out of the result.
    Scene scene("Test");
    const LoadResult result = SceneLoader::LoadSceneJson(scene, doc, "test.json");
    EXPECT_EQ(result.ok(), c.ok) << result.Message();
  }
}

}  // namespace
}  // namespace engine
