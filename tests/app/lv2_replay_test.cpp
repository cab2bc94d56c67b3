// Level 2 played end to end through the headless program with the recorded replays.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/store/key_value_store.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;

struct PlayedRun {
  json state;
  std::unique_ptr<engine::KeyValueStore> store;
};

PlayedRun Play(const testing_support::TempDir& dir, const std::string& replay, int frames) {
  const std::string out = dir.path() + "/state.json";
  const std::string store = dir.path() + "/progress.db";
  const auto r = testing_support::RunGame({"--headless", "--scene", "Lv2", "--frames", std::to_string(frames), "--input",
                                           std::string(GAME_SOURCE_DIR) + "/tests/replays/" + replay, "--state-out",
                                           out, "--store", store});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  PlayedRun run;
  run.state = json::parse(testing_support::ReadFile(out), nullptr, false);
  run.store = engine::KeyValueStore::Open(store);
  return run;
}

const json& Object(const json& state, const std::string& path) {
  for (const json& o : state["objects"]) {
    if (o["path"] == path) return o;
  }
  static const json none;
  ADD_FAILURE() << "no object " << path;
  return none;
}

TEST(Lv2ReplayTest, TheFinishReplayUsesEveryDeviceAndReachesTheFlag) {
  testing_support::TempDir dir;
  const PlayedRun run = Play(dir, "lv2_finish", 3500);
  ASSERT_FALSE(run.state.is_discarded());
  const json& manager = Object(run.state, "GameManager")["components"]["GameManager"];
  EXPECT_EQ(manager["State"], "Success");
  EXPECT_EQ(manager["currentCheckpoint"], "CheckPoint2") << "past the jetpack gap";
  EXPECT_EQ(manager["Point"], 1805);
  EXPECT_EQ(manager["Bullet"], 6) << "three from the box";
  EXPECT_FALSE(Object(run.state, "JetpackFuel")["active"].get<bool>());
  EXPECT_FALSE(Object(run.state, "Heart")["active"].get<bool>());
  // The walking star was caught (it is destroyed when taken).
  for (const json& o : run.state["objects"]) EXPECT_NE(o["path"], "WalkingStar");
  EXPECT_EQ(run.store->GetInt("LevelStarsLv2", 0), 2);
  EXPECT_EQ(run.store->GetInt("LevelReached", 0), 2) << "a level started by name counts as level 2";
  EXPECT_EQ(run.store->GetInt("Lives", 10), 10) << "no life lost on the way";
}

TEST(Lv2ReplayTest, TheThreeStarReplayTakesTheGemsOffTheRoute) {
  testing_support::TempDir dir;
  const PlayedRun run = Play(dir, "lv2_three_stars", 3500);
  ASSERT_FALSE(run.state.is_discarded());
  const json& manager = Object(run.state, "GameManager")["components"]["GameManager"];
  EXPECT_EQ(manager["State"], "Success");
  EXPECT_GE(manager["Point"].get<int>(), 1900);
  EXPECT_EQ(run.store->GetInt("LevelStarsLv2", 0), 3);
}

TEST(Lv2ReplayTest, ALifeLostInThePitBringsBackEveryPickupButTheFuelCan) {
  testing_support::TempDir dir;
  const PlayedRun run = Play(dir, "lv2_pit", 2990);
  ASSERT_FALSE(run.state.is_discarded());
  const json& manager = Object(run.state, "GameManager")["components"]["GameManager"];
  EXPECT_EQ(manager["State"], "Playing");
  EXPECT_EQ(manager["currentCheckpoint"], "CheckPoint2");
  EXPECT_EQ(run.store->GetInt("Lives", 10), 9);
  const json& player = Object(run.state, "Player");
  EXPECT_NEAR(player["position"][0].get<double>(), 164.0, 1.5) << "back at checkpoint 2";
  int coins = 0;
  int activeCoins = 0;
  for (const json& o : run.state["objects"]) {
    if (!o["components"].contains("Coin")) continue;
    ++coins;
    if (o["active"].get<bool>()) ++activeCoins;
  }
  EXPECT_EQ(activeCoins, coins) << "every coin is back";
  EXPECT_TRUE(Object(run.state, "Heart")["active"].get<bool>());
  EXPECT_TRUE(Object(run.state, "BulletBox")["active"].get<bool>());
  EXPECT_FALSE(Object(run.state, "JetpackFuel")["active"].get<bool>()) << "fuel cans never come back";
}

}  // namespace
