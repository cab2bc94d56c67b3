// Maps as the editor itself writes them: Tiled's own JSON export of level 1 builds the same scene
// as the XML map. Runs only where the editor is installed (tools/setup.sh installs it).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/scene/asset_paths.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/tiled_scene.h"
#include "tests/support/temp_dir.h"

namespace {

bool EditorInstalled() { return std::system("command -v tiled >/dev/null 2>&1") == 0; }

engine::tiled::SceneDocument Build(const std::string& path) {
  engine::tiled::Map map;
  engine::tiled::SceneDocument doc;
  std::vector<std::string> errors;
  // A fatal ASSERT cannot stand in a function that returns a value, so after a failed read the
  // conversion still runs on whatever map holds.
  EXPECT_TRUE(engine::tiled::ReadMap(path, map, errors)) << (errors.empty() ? "" : errors.front());
  errors = engine::tiled::BuildSceneDocument(map, doc);
  EXPECT_TRUE(errors.empty()) << errors.front();
  return doc;
}

TEST(TiledEditorTest, TheEditorsJsonExportOfLevel1BuildsTheSameScene) {
  if (!EditorInstalled()) GTEST_SKIP() << "the Tiled editor is not installed";
  testing_support::TempDir dir;
  const std::string assets = dir.path() + "/assets";
  // The export is written next to the map, so the test works on a copy: the source assets stay
  // untouched and relative paths resolve alike for both files.
  std::filesystem::copy(GAME_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
  const std::string tmx = assets + "/scenes/Lv1Tiled.tmx";
  const std::string tmj = assets + "/scenes/Lv1Export.tmj";
  // The offscreen platform lets the Qt editor run without a display.
  const std::string command = "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" + dir.path() +
                              "' tiled --export-map json '" + tmx + "' '" + tmj + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // The assets root is shared by the whole process, so it is put back before the comparisons.
  const std::string oldRoot = engine::AssetPaths::Root();
  engine::AssetPaths::SetRoot(assets);
  const auto fromXml = Build(tmx);
  const auto fromJson = Build(tmj);
  engine::AssetPaths::SetRoot(oldRoot);
  EXPECT_EQ(fromJson.document, fromXml.document);
  // Compared by number only: a warning can carry the map's file name, which differs here.
  EXPECT_EQ(fromJson.warnings.size(), fromXml.warnings.size());
}

}  // namespace
