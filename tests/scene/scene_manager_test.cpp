/*
 * Checks when a scene switch takes effect, what seed a new scene starts from and what is left
 * after a failed load. The fixture writes small scene files to a temporary folder and points the
 * asset root there. LoadNow switches at once and returns a result, while LoadScene files a request
 * that a later Step carries out, so the tests look at the manager before and after stepping.
 */
#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/asset_paths.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The asset root is shared by the whole program, so it is saved here and put back in TearDown
    // for the tests that follow.
    oldRoot_ = AssetPaths::Root();
    AssetPaths::SetRoot(dir_.path());
    dir_.Write("scenes/A.json", R"({"objects": [{"name": "InA"}]})");
    dir_.Write("scenes/B.json", R"({"objects": [{"name": "InB"}]})");
    // The misspelt key has to stay: it is what makes this scene fail to load.
    dir_.Write("scenes/Broken.json", R"({"objects": [{"nmae": "x"}]})");
  }
  void TearDown() override { AssetPaths::SetRoot(oldRoot_); }
  testing_support::TempDir dir_;
  std::string oldRoot_;
};

TEST_F(SceneManagerTest, SwitchesAtTheEndOfTheFrameOrOneFrameLaterInTheBackground) {
  ProjectSettings settings;
  settings.scenes = {"A", "B"};
  SceneManager manager(settings, 1);
  ASSERT_TRUE(manager.LoadNow("A").ok());
  // The number is an index into settings.scenes, so 1 is "B". The active scene stays "A" until
  // Step has run.
  manager.LoadScene(1);
  EXPECT_EQ(manager.ActiveName(), "A");
  manager.Step(1.0f / 60);
  EXPECT_EQ(manager.ActiveName(), "B");
  EXPECT_NE(manager.Active()->FindByName("InB"), nullptr);
  // With true the load runs in the background: the first Step leaves it pending, the second makes
  // the switch.
  manager.LoadScene("A", true);
  manager.Step(1.0f / 60);
  EXPECT_TRUE(manager.LoadPending());
  EXPECT_EQ(manager.ActiveName(), "B");
  manager.Step(1.0f / 60);
  EXPECT_EQ(manager.ActiveName(), "A");
  EXPECT_EQ(manager.ActiveBuildIndex(), 0);
}

// A level must draw the same numbers whether it is started by name or reached after other scenes.
TEST_F(SceneManagerTest, EverySceneLoadStartsFromTheSameSeedOfTheRun) {
  // Drawing advances the generator, so a comparison is fair only as the first draw after a load.
  auto firstDraws = [](SceneManager& manager) { return manager.Active()->random().NextU32(); };
  SceneManager byName(ProjectSettings{}, 7);
  ASSERT_TRUE(byName.LoadNow("B").ok());
  const auto started = firstDraws(byName);
  SceneManager later(ProjectSettings{}, 7);
  ASSERT_TRUE(later.LoadNow("A").ok());
  ASSERT_TRUE(later.LoadNow("B").ok());
  EXPECT_EQ(firstDraws(later), started);
  ASSERT_TRUE(later.LoadNow("B").ok());
  EXPECT_EQ(firstDraws(later), started) << "loaded again";
  SceneManager otherRun(ProjectSettings{}, 8);
  ASSERT_TRUE(otherRun.LoadNow("B").ok());
  EXPECT_NE(firstDraws(otherRun), started) << "the run's seed still matters";
}

TEST_F(SceneManagerTest, ASceneThatCannotLoadLeavesTheGameWhereItWas) {
  SceneManager manager(ProjectSettings{}, 1);
  ASSERT_TRUE(manager.LoadNow("A").ok());
  LogCapture log;
  // One file exists but is invalid, the other does not exist; both requests fail inside Step.
  for (const char* bad : {"Broken", "Missing"}) {
    manager.LoadScene(bad);
    manager.Step(1.0f / 60);
    EXPECT_EQ(manager.ActiveName(), "A") << bad;
    EXPECT_NE(manager.Active()->FindByName("InA"), nullptr);
    EXPECT_FALSE(manager.LastError().empty());
  }
  // These two are turned down by LoadScene itself, so nothing is pending although no Step follows.
  manager.LoadScene("../A");
  manager.LoadScene(7);
  EXPECT_FALSE(manager.LoadPending());
  EXPECT_TRUE(log.HasPart("scene names are letters, digits and '_' only"));
  EXPECT_TRUE(log.HasPart("cannot load scene number 7"));
}

}  // namespace
}  // namespace engine
