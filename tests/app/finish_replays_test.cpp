// Every level of the scene list is won by its own finish replay, and no boss placed in a level is
// left standing by it: a flag or a boss that no replay reaches fails here, for any level added to
// the list later too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/project_settings.h"
#include "tests/support/replay_run.h"

namespace {

using nlohmann::json;

// How long after a replay's last input the level-complete screen may take to show.
constexpr int kSettleFrames = 900;

std::vector<std::string> Levels() {
  engine::ProjectSettings settings;
  EXPECT_EQ(engine::ProjectSettings::Load(settings), "");
  std::vector<std::string> levels;
  for (const std::string& scene : settings.scenes) {
    if (scene.rfind("Lv", 0) == 0) levels.push_back(scene);
  }
  return levels;
}

std::string FinishReplay(std::string scene) {
  std::transform(scene.begin(), scene.end(), scene.begin(), [](unsigned char c) { return std::tolower(c); });
  return scene + "_finish";
}

// The frame of the replay's last input.
int LastInputFrame(const std::string& replay) {
  int last = 0;
  std::istringstream lines(testing_support::ReadFile(replay));
  for (std::string line; std::getline(lines, line);) {
    const std::string text = line.substr(0, line.find('#'));
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    last = std::max(last, std::stoi(text));
  }
  return last;
}

class FinishReplays : public ::testing::TestWithParam<std::string> {};

TEST_P(FinishReplays, WinTheLevelWithEveryBossInItDead) {
  const std::string& scene = GetParam();
  const std::string replay = FinishReplay(scene);
  const int frames = LastInputFrame(std::string(GAME_SOURCE_DIR) + "/tests/replays/" + replay) + kSettleFrames;
  testing_support::TempDir dir;
  const testing_support::PlayedRun run = testing_support::PlayReplay(dir, scene, replay, frames);
  ASSERT_FALSE(run.state.is_discarded());
  EXPECT_EQ(testing_support::StateObject(run.state, "GameManager")["components"]["GameManager"]["State"], "Success");
  for (const json& object : run.state["objects"]) {
    for (const auto& [type, fields] : object["components"].items()) {
      if (type.rfind("BOSS_", 0) != 0) continue;
      EXPECT_TRUE(fields["isDead"].get<bool>()) << object["path"] << " (" << type << ") is left standing";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, FinishReplays, ::testing::ValuesIn(Levels()),
                         [](const auto& info) { return info.param; });

}  // namespace
