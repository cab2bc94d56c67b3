// The menus worked with the keyboard alone and with a game controller alone: from the main menu
// (the first scene of the list) into level 1, the tips closed by a key, pause, Home, and the level
// selection, through the headless program with the recorded replays.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/replay_run.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;

// No scene is passed, so the program starts in the first scene of the list. Progress goes to a
// store inside dir, and a second call with the same dir reuses that store and overwrites
// state.json.
json PlayFromTheMenu(const testing_support::TempDir& dir, const std::string& replay, int frames) {
  const std::string out = dir.path() + "/state.json";
  const auto r = testing_support::RunGame({"--headless", "--frames", std::to_string(frames), "--input",
                                           std::string(GAME_SOURCE_DIR) + "/tests/replays/" + replay, "--state-out",
                                           out, "--store", dir.path() + "/progress.db"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // With exceptions turned off, a missing or broken dump gives a discarded value, which the
  // callers assert on before they read any field.
  return json::parse(testing_support::ReadFile(out), nullptr, false);
}

const json& Object(const json& state, const std::string& path) { return testing_support::StateObject(state, path); }

class MenuReplayTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MenuReplayTest, TheTipClosesWithAKeyThatSpendsNoJump) {
  testing_support::TempDir dir;
  // 17 frames after the key that closed the tip: a jump would have lifted the player by now.
  const json state = PlayFromTheMenu(dir, GetParam(), 267);
  ASSERT_FALSE(state.is_discarded());
  EXPECT_EQ(state["scene"], "Lv1");
  EXPECT_FALSE(Object(state, "Canvas/TutorialPanel")["active"].get<bool>());
  const json& player = Object(state, "Player");
  EXPECT_NEAR(player["position"][1].get<double>(), 3.725, 0.01) << "still on the ground";
  // A standing player has a vertical speed of exactly zero, so no tolerance is needed; even the
  // start of a jump would show here.
  EXPECT_EQ(player["components"]["Player"]["velocity"][1].get<double>(), 0.0);
  EXPECT_GT(player["components"]["Player"]["velocity"][0].get<double>(), 0.0) << "the held direction runs on";
}

TEST_P(MenuReplayTest, PauseHomeAndTheLevelSelection) {
  testing_support::TempDir dir;
  // The state is written only when a run ends, so looking at two moments takes two runs. This one
  // stops at frame 340, while the pause screen is up.
  const json paused = PlayFromTheMenu(dir, GetParam(), 340);
  ASSERT_FALSE(paused.is_discarded());
  EXPECT_TRUE(Object(paused, "Canvas/GamePause")["active"].get<bool>());

  // The same replay is played again from its first frame, now on through Home to the level
  // selection at frame 435.
  const json state = PlayFromTheMenu(dir, GetParam(), 435);
  ASSERT_FALSE(state.is_discarded());
  EXPECT_EQ(state["scene"], "MainMenu") << "Home leads back to the main menu";
  EXPECT_TRUE(Object(state, "Canvas/Levels")["active"].get<bool>());
  EXPECT_TRUE(Object(state, "Canvas/Levels/Strip/Page1/1")["components"]["Level"]["open"].get<bool>());
}

// Both runs share one controls file, and that file is all that links them: the first run writes
// the new key, the second has to read it back.
TEST(MenuControlsTest, AKeyBoundOnTheControlsScreenSurvivesARestart) {
  testing_support::TempDir dir;
  const std::string controls = dir.path() + "/controls.json";
  const std::string replay = std::string(GAME_SOURCE_DIR) + "/tests/replays/menu_rebind";
  const std::string out = dir.path() + "/state.json";
  auto run = [&](int frames) {
    const auto r = testing_support::RunGame({"--headless", "--frames", std::to_string(frames), "--input", replay,
                                             "--controls", controls, "--state-out", out});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return json::parse(testing_support::ReadFile(out), nullptr, false);
  };
  // The returned state is not needed; this run is made for the controls file it leaves behind.
  run(60);
  const json file = json::parse(testing_support::ReadFile(controls), nullptr, false);
  ASSERT_FALSE(file.is_discarded());
  EXPECT_EQ(file["keys"]["Jump"], "K");
  // Started again: the controls screen, opened before the replay waits for a key, shows K.
  const json state = run(15);
  const std::string jumpKey = "Canvas/Controls/Card/Face/Rim/Cream/RowJump/Key/Text";
  EXPECT_EQ(Object(state, jumpKey)["components"]["UiText"]["text"], "K");
}

TEST(MenuControlsTest, AnUnreadableControlsFileGivesTheDefaultsAndOneLine) {
  testing_support::TempDir dir;
  // The file is well-formed JSON with an unknown key name, so it is the check of the names that
  // rejects it, not the parser. The program must still exit with 0.
  const std::string controls = dir.Write("controls.json", "{\"keys\": {\"Jump\": \"Nowhere\"}}");
  const auto r = testing_support::RunGame({"--headless", "--scene", "Demo", "--frames", "1", "--controls", controls});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const std::string line = "controls: " + controls + ": /keys/Jump: unknown key 'Nowhere'; using the default controls";
  EXPECT_NE(r.output.find(line), std::string::npos) << r.output;
  // The first and last occurrence being the same means the prefix is printed once. The path in the
  // message does not count, because it contains "controls.json:" and not "controls:".
  EXPECT_EQ(r.output.find("controls:"), r.output.rfind("controls:")) << "one line";
}

INSTANTIATE_TEST_SUITE_P(Replays, MenuReplayTest, ::testing::Values("menu_keyboard", "menu_controller"),
                         [](const auto& info) {
                           // Any replay other than menu_keyboard is named Controller. Test names
                           // must be unique, so a third replay needs a name of its own here.
                           return std::string(info.param) == "menu_keyboard" ? "Keyboard" : "Controller";
                         });

}  // namespace
