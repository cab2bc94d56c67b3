/*
 * Feeds broken project files to ProjectSettings::Load and checks that the returned text names the
 * file, the place in it and the reason. Each case is written as project.json into a temporary
 * folder that serves as the asset root during the load.
 */
#include "engine/scene/project_settings.h"

#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/scene/asset_paths.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

struct BadProject {
  const char* name;
  const char* text;
  const char* message;  // a part of the reason
};

class ProjectSettingsErrors : public ::testing::TestWithParam<BadProject> {};

TEST_P(ProjectSettingsErrors, SayWhatIsWrongAndWhere) {
  testing_support::TempDir dir;
  dir.Write("project.json", GetParam().text);
  // The root is shared by the whole program. It is put back right after the load, before the
  // check, so later tests find the old one.
  const std::string oldRoot = AssetPaths::Root();
  AssetPaths::SetRoot(dir.path());
  ProjectSettings settings;
  const std::string problem = ProjectSettings::Load(settings);
  AssetPaths::SetRoot(oldRoot);
  EXPECT_NE(problem.find(dir.path() + "/project.json: " + GetParam().message), std::string::npos) << problem;
}

// In NotJson the second line has its comma in column 19 and the stray bracket in column 20, where
// a value should be.
INSTANTIATE_TEST_SUITE_P(
    Table, ProjectSettingsErrors,
    ::testing::Values(BadProject{"AList", R"(["Lv1"])", "expected an object"},
                      BadProject{"NotJson", "{\n  \"scenes\": [\"Lv1\",]\n}", "line 2, column 20: not valid JSON"},
                      BadProject{"EmptyLayerName", R"({"layers": ["Default", ""]})", "/layers/1: a layer needs a name"},
                      BadProject{"LayerNamedTwice", R"({"layers": ["Default", "Ground", "Ground"]})",
                                 "/layers/2: 'Ground' is named twice"},
                      BadProject{"BadSceneName", R"({"scenes": ["../x"]})", "/scenes: '../x' is not a scene name"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
