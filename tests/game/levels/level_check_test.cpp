// Every scene of the project's list and every template, checked the way a level designer would
// want before a level ships: it loads without an error or a warning, a level has a checkpoint and
// a recorded finish, and nothing placed in it is buried in solid ground.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/tile_map_collider.h"
#include "engine/scene/asset_paths.h"
#include "engine/scene/project_settings.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/tile_map.h"
#include "game/flow/check_point.h"
#include "game/flow/level_manager.h"

namespace game {
namespace {

std::vector<std::string> SceneList() {
  engine::ProjectSettings settings;
  const std::string problem = engine::ProjectSettings::Load(settings);
  EXPECT_EQ(problem, "");
  return settings.scenes;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The load's log without the lines every level prints on purpose.
std::vector<std::string> Complaints(const engine::LogCapture& log) {
  std::vector<std::string> out;
  for (const std::string& line : log.Lines()) {
    if (line.rfind("warning: ", 0) == 0 || line.rfind("error: ", 0) == 0) out.push_back(line);
  }
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "\n  " + l;
  return out;
}

class SceneListCheck : public ::testing::TestWithParam<std::string> {};

TEST_P(SceneListCheck, LoadsCleanlyAndIsFitToPlay) {
  const std::string& name = GetParam();
  engine::LogCapture log;
  engine::Scene scene(name);
  engine::SceneLoader::Install(scene);
  const engine::LoadResult result = engine::SceneLoader::LoadScene(scene, name);
  ASSERT_TRUE(result.ok()) << result.Message();
  // One frame runs every creation step, where references and bounds are checked.
  scene.Step(1.0f / 60.0f);
  EXPECT_TRUE(Complaints(log).empty()) << name << " loads with complaints:" << Joined(Complaints(log));

  if (scene.FindFirst<LevelManager>(true) == nullptr) return;  // not a level (the menu, the demo)

  EXPECT_NE(scene.FindFirst<CheckPoint>(true), nullptr) << name << " has no checkpoint";
  const std::string replay = std::string(GAME_SOURCE_DIR) + "/tests/replays/" + Lower(name) + "_finish";
  EXPECT_TRUE(std::filesystem::is_regular_file(replay)) << name << " has no finish replay " << replay;

  // Whatever is placed with a collider of its own must not stand inside solid level tiles.
  engine::PhysicsWorld& physics = scene.Module<engine::PhysicsWorld>();
  const engine::LayerMask solid = engine::Layers::Mask({"Ground"});
  for (const auto& object : scene.Objects()) {
    if (object->GetComponent<engine::TileMap>() != nullptr) continue;
    if (object->GetComponent<engine::TileMapCollider>() != nullptr) continue;
    const auto* box = object->GetComponent<engine::Collider>();
    if (box == nullptr || !object->activeInHierarchy()) continue;
    const engine::Bounds b = box->bounds();
    // Areas (camera bounds, deadly zones, wake-up triggers) may overlap the ground on purpose.
    if (b.max.x - b.min.x > 3.0f || b.max.y - b.min.y > 4.0f) continue;
    const engine::Vec2 centre{0.5f * (b.min.x + b.max.x), 0.5f * (b.min.y + b.max.y)};
    const engine::Collider* ground = physics.OverlapPoint(centre, solid);
    const bool buried = ground != nullptr && ground->gameObject().GetComponent<engine::TileMapCollider>() != nullptr;
    EXPECT_FALSE(buried) << name << ": " << object->Path() << " at (" << centre.x << ", " << centre.y
                         << ") is inside solid ground";
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneListCheck, ::testing::ValuesIn(SceneList()),
                         [](const auto& info) { return info.param; });

std::vector<std::string> TemplateNames() {
  std::vector<std::string> names;
  const std::filesystem::path root = engine::AssetPaths::Root() + "/templates";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".json") continue;
    std::string name = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class TemplateCheck : public ::testing::TestWithParam<std::string> {};

TEST_P(TemplateCheck, LoadsCleanly) {
  engine::LogCapture log;
  const engine::LoadResult result = engine::SceneLoader::CheckTemplate(GetParam());
  EXPECT_TRUE(result.ok()) << result.Message();
  EXPECT_TRUE(Complaints(log).empty()) << Joined(Complaints(log));
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplateCheck, ::testing::ValuesIn(TemplateNames()), [](const auto& info) {
  std::string n = info.param;
  std::replace(n.begin(), n.end(), '/', '_');
  return n;
});

}  // namespace
}  // namespace game
