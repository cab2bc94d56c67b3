// The shipped combat templates build, and a launcher placed in a scene needs its destination.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_loader.h"
#include "game/combat/block.h"
#include "game/combat/pathed_projectile_spawner.h"

namespace game {
namespace {

TEST(CombatTemplatesTest, EveryTemplateBuildsWithItsReferences) {
  for (const char* name :
       {"combat/PlayerBullet", "combat/Grenade", "combat/Crate", "combat/ExplosiveCrate", "combat/BreakableBlock",
        "combat/TreasureBlock", "combat/TreasureBullets", "combat/Spikes", "combat/Lava",
        "combat/PathedShot", "combat/KillablePathedShot", "effects/Explosion", "effects/HitSpark",
        "effects/BrickDebris", "effects/WoodDebris"}) {
    // A new log and scene for each template, so that a message or a leftover object is never
    // blamed on the wrong name.
    engine::LogCapture log;
    engine::Scene scene("TemplateTest");
    engine::SceneLoader::Install(scene);
    EXPECT_NE(scene.Instantiate(engine::TemplateRef{{name}}, {0, 0, 0}), nullptr) << name;
    // A template can build and still report a reference it could not resolve, so the log has to
    // stay empty as well.
    EXPECT_TRUE(log.Lines().empty()) << name << ": " << (log.Lines().empty() ? "" : log.Lines().front());
  }
}

TEST(CombatTemplatesTest, ALauncherWithoutADestinationIsALoadErrorOfItsScene) {
  // Good and Bad use the same template and differ in the Destination that Good fills in through a
  // component entry of the same type. One error in all therefore means that this entry reached the
  // template's own launcher.
  const auto level = nlohmann::json::parse(R"({ "objects": [
    { "name": "End", "transform": { "position": [10, 3] } },
    { "name": "Good", "template": "combat/Launcher",
      "components": [ { "type": "PathedProjectileSpawner", "Destination": "End" } ] },
    { "name": "Bad", "template": "combat/Launcher" } ] })");
  engine::Scene scene("LauncherTest");
  const engine::LoadResult result = engine::SceneLoader::LoadSceneJson(scene, level, "Lv.json");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.errors.size(), 1u) << result.Message();
  // The path names both places: the component inside the template, then the instance that used it.
  // Indices count from 0, so /objects/2 is the third object, Bad.
  EXPECT_NE(result.Message().find("Launcher.json: /object/components/2 (in the instance at Lv.json: /objects/2): "
                                   "Destination"),
            std::string::npos)
      << result.Message();
}

}  // namespace
}  // namespace game
