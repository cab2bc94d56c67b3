// Level 1 played end to end through the headless program with the recorded replays.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/replay_run.h"

namespace {

using nlohmann::json;
using testing_support::PlayedRun;

PlayedRun Play(const testing_support::TempDir& dir, const std::string& replay, int frames) {
  return testing_support::PlayReplay(dir, "Lv1", replay, frames);
}

const json& Object(const json& state, const std::string& path) { return testing_support::StateObject(state, path); }

TEST(Lv1ReplayTest, TheFinishReplayReachesTheFlagAndStoresTheResult) {
  testing_support::TempDir dir;
  const PlayedRun run = Play(dir, "lv1_finish", 3400);
  ASSERT_FALSE(run.state.is_discarded());
  EXPECT_EQ(Object(run.state, "GameManager")["components"]["GameManager"]["State"], "Success");
  EXPECT_TRUE(Object(run.state, "Canvas/GameFinish")["active"].get<bool>());
  // Every coin on the way (500 points) and none of the three gems off it: two stars.
  EXPECT_EQ(run.store->GetInt("LevelStarsLv1", 0), 2);
  EXPECT_EQ(run.store->GetInt("LevelReached", 0), 1);
  EXPECT_EQ(run.store->GetInt("UnlockLv1", 0), 1);
  EXPECT_EQ(run.store->GetInt("Coins", 0), 220);
}

TEST(Lv1ReplayTest, FallingIntoThePitCostsALifeAndRespawnsAtTheCheckpoint) {
  testing_support::TempDir dir;
  const PlayedRun run = Play(dir, "lv1_pit", 2355);
  ASSERT_FALSE(run.state.is_discarded());
  const json& manager = Object(run.state, "GameManager")["components"]["GameManager"];
  EXPECT_EQ(manager["State"], "Playing");
  EXPECT_EQ(manager["currentCheckpoint"], "CheckPoint");
  const json& player = Object(run.state, "Player");
  EXPECT_TRUE(player["components"]["Player"]["isPlaying"].get<bool>());
  // Back at the checkpoint (x 74), still running right, well before the pit (x 93).
  EXPECT_GT(player["position"][0].get<double>(), 74.0);
  EXPECT_LT(player["position"][0].get<double>(), 85.0);
  EXPECT_NEAR(player["position"][1].get<double>(), 3.72, 0.05);
  EXPECT_EQ(run.store->GetInt("Lives", 10), 9);
}

}  // namespace
