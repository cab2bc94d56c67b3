// The pickup, device and effect templates that level designers place.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_loader.h"
#include "game/motion/controller_2d.h"

namespace game {
namespace {

// Runs the placed templates through the real loader and through live scenes. The first test passes
// every entry of three folders to the loader's check without building a scene. The second
// instantiates some of them and steps or inspects the result. The third loads a small level from
// JSON with the log captured. No objects pass from one test to the next.
constexpr float kDt = 1.0f / 60.0f;

TEST(ObjectTemplatesTest, EveryPickupDeviceAndEffectLoads) {
  int checked = 0;
  for (const char* folder : {"items", "devices", "effects"}) {
    const std::string dir = std::string(GAME_ASSET_DIR) + "/templates/" + folder;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      const std::string name = std::string(folder) + "/" + entry.path().stem().string();
      const engine::LoadResult result = engine::SceneLoader::CheckTemplate(name);
      EXPECT_TRUE(result.ok()) << name << ": " << result.Message();
      ++checked;
    }
  }
  // Guards against an empty pass: with nothing in the folders the loop would check nothing and
  // still succeed.
  EXPECT_GE(checked, 15);
}

TEST(ObjectTemplatesTest, EffectsRemoveThemselvesAndASpringIsSolidUnderThePlayer) {
  engine::Scene scene("Templates");
  engine::SceneLoader::Install(scene);
  const engine::ObjectRef sparkle = scene.Instantiate(engine::TemplateRef{{"effects/Sparkle"}}, {1, 1, 0});
  ASSERT_TRUE(sparkle);
  // 60 steps of 1/60 s add up to one second. The ObjectRef can be tested after the object is gone,
  // where a raw pointer would dangle.
  for (int i = 0; i < 60; ++i) scene.Step(kDt);
  EXPECT_FALSE(sparkle) << "gone within a second";

  // The layer of the spring's collider is one the player's controller collides with.
  engine::GameObject* player = scene.Instantiate(engine::TemplateRef{{"player/Player"}}, {0, 5, 0});
  engine::GameObject* spring = scene.Instantiate(engine::TemplateRef{{"devices/Spring"}}, {0, 0, 0});
  ASSERT_NE(player, nullptr);
  ASSERT_NE(spring, nullptr);
  const engine::LayerMask mask = player->GetComponent<Controller2D>()->collisionMask;
  EXPECT_NE(mask & engine::LayerBit(spring->layer()), 0u);
}

TEST(ObjectTemplatesTest, APathThatCannotBeRunIsReportedWhenTheLevelLoads) {
  // Both waypoints are the same point, so the path has no length to travel.
  const auto level = nlohmann::json::parse(R"({ "objects": [
    { "name": "Saw", "template": "devices/PathSaw",
      "components": [ { "type": "SimplePathedMoving", "localWaypoints": [[0, 0], [0, 0]] } ] } ] })");
  engine::LogCapture log;
  engine::Scene scene("Paths");
  const engine::LoadResult result = engine::SceneLoader::LoadSceneJson(scene, level, "paths.json");
  EXPECT_TRUE(result.ok()) << "a warning, not an error: " << result.Message();
  EXPECT_TRUE(log.HasPart("SimplePathedMoving on 'Saw'"));
}

}  // namespace
}  // namespace game
