// The campaign played in order from a fresh store, as a player goes through it: Play on the main
// menu, each level won with the inputs of its own finish replay, Next on each level-complete
// screen. Lives, coins and bullets are carried from level to level; each level must still be won
// with the stars its own replay wins. tests/replays/campaign is made by tools/replays/make_campaign.py.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/key_value_store.h"
#include "tests/support/replay_run.h"

namespace {

using nlohmann::json;

struct Level {
  const char* scene;
  int stars;  // as its own finish replay wins it
  int coins;  // coins its own finish replay gathers
};

// Every level, in the order of the scene list: the stars the single-level tests check, and the coins
// each finish replay gathers when its level is started by name.
const std::vector<Level> kLevels = {
    {"Lv1", 2, 20},  {"Lv2", 2, 48},  {"Lv3", 3, 46},  {"Lv4", 3, 45},
    {"Lv5", 3, 117}, {"Lv6", 3, 119}, {"Lv7", 2, 67},  {"Lv8", 3, 67},
    {"Lv9", 2, 55},  {"Lv10", 2, 48}, {"Lv11", 2, 61}, {"Lv12", 3, 30},
};

constexpr int kFreshCoins = 200;  // what a fresh store owns

// The frame of the last level-complete screen, from the replay's closing line.
int LastFrame(const std::string& replay) {
  const std::string marker = "at frame ";
  const std::string text = testing_support::ReadFile(replay);
  const std::size_t at = text.rfind(marker);
  if (at == std::string::npos) return 0;
  return std::stoi(text.substr(at + marker.size()));
}

TEST(CampaignReplayTest, EveryLevelIsWonInOrderFromTheMainMenuWithWhatTheLastOneLeft) {
  testing_support::TempDir dir;
  const std::string replay = std::string(GAME_SOURCE_DIR) + "/tests/replays/campaign";
  const int frames = LastFrame(replay);
  ASSERT_GT(frames, 0) << "the campaign replay names its last frame";
  const std::string out = dir.path() + "/state.json";
  const std::string storePath = dir.path() + "/progress.db";
  // No --scene: the run starts in the main menu, the first scene of the list.
  const auto r = testing_support::RunGame({"--headless", "--frames", std::to_string(frames), "--input", replay,
                                           "--state-out", out, "--store", storePath});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const json state = json::parse(testing_support::ReadFile(out), nullptr, false);
  ASSERT_FALSE(state.is_discarded());
  const auto store = engine::KeyValueStore::Open(storePath);
  ASSERT_NE(store, nullptr);

  EXPECT_EQ(state["scene"], kLevels.back().scene) << "Next led on from level to level";
  const json& manager = testing_support::StateObject(state, "GameManager")["components"]["GameManager"];
  EXPECT_EQ(manager["State"], "Success");
  EXPECT_EQ(store->GetInt("LevelReached", 0), static_cast<int>(kLevels.size()));
  int coins = kFreshCoins;
  for (const Level& level : kLevels) {
    SCOPED_TRACE(level.scene);
    EXPECT_EQ(store->GetInt(std::string("Unlock") + level.scene, 0), 1);
    EXPECT_EQ(store->GetInt(std::string("LevelStars") + level.scene, 0), level.stars);
    coins += level.coins;
  }
  EXPECT_EQ(store->GetInt("Coins", 0), coins) << "every level's coins, carried across";
  EXPECT_EQ(manager["Coin"], coins);
  EXPECT_EQ(store->GetInt("Lives", 10), 10) << "no life lost on the way";
}

}  // namespace
