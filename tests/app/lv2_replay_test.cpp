// Level 2 played end to end through the headless program with the recorded replays.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/replay_run.h"

namespace {

using nlohmann::json;
using testing_support::PlayedRun;

PlayedRun Play(const testing_support::TempDir& dir, const std::string& replay, int frames) {
  return testing_support::PlayReplay(dir, "Lv2", replay, frames);
}

const json& Object(const json& state, const std::string& path) { return testing_support::StateObject(state, path); }

// The counters are compared exactly, so a change to the level's pickups, its point values or the
// recorded route shows up here and needs new numbers.
TEST(Lv2ReplayTest, TheFinishReplayUsesEveryDeviceAndReachesTheFlag) {
  testing_support::TempDir dir;
  const PlayedRun run = Play(dir, "lv2_finish", 3700);
  ASSERT_FALSE(run.state.is_discarded());
  const json& manager = Object(run.state, "GameManager")["components"]["GameManager"];
  EXPECT_EQ(manager["State"], "Success");
  EXPECT_EQ(manager["currentCheckpoint"], "CheckPoint2") << "past the jetpack gap";
  EXPECT_EQ(manager["Point"], 1805);
  EXPECT_EQ(manager["Bullet"], 6) << "three from the box";
  // The fuel can and the heart are switched off when taken and remain in the dump, unlike the star
  // below, whose absence has to be shown by going through all the objects.
  EXPECT_FALSE(Object(run.state, "JetpackFuel")["active"].get<bool>());
  EXPECT_FALSE(Object(run.state, "Heart")["active"].get<bool>());
  // The walking star was caught (it is destroyed when taken).
  for (const json& o : run.state["objects"]) EXPECT_NE(o["path"], "WalkingStar");
  // The 1805 points of this route are worth two stars; the replay in the next test collects at
  // least 1900 and gets three.
  EXPECT_EQ(run.store->GetInt("LevelStarsLv2", 0), 2);
  EXPECT_EQ(run.store->GetInt("LevelReached", 0), 2) << "a level started by name counts as level 2";
  EXPECT_EQ(run.store->GetInt("Lives", 10), 10) << "no life lost on the way";
}

TEST(Lv2ReplayTest, TheThreeStarReplayTakesTheGemsOffTheRoute) {
  testing_support::TempDir dir;
  const PlayedRun run = Play(dir, "lv2_three_stars", 3700);
  ASSERT_FALSE(run.state.is_discarded());
  const json& manager = Object(run.state, "GameManager")["components"]["GameManager"];
  EXPECT_EQ(manager["State"], "Success");
  // This is a lower bound, not an exact total like the 1805 above, so small changes to the route's
  // points don't break the test while the third star is still earned.
  EXPECT_GE(manager["Point"].get<int>(), 1900);
  EXPECT_EQ(run.store->GetInt("LevelStarsLv2", 0), 3);
}

TEST(Lv2ReplayTest, ALifeLostInThePitBringsBackEveryPickupButTheFuelCan) {
  testing_support::TempDir dir;
  // The run has to end after the fall and the respawn but before the replayed player takes pickups
  // again, since the checks below expect every coin to be active.
  const PlayedRun run = Play(dir, "lv2_pit", 3182);
  ASSERT_FALSE(run.state.is_discarded());
  const json& manager = Object(run.state, "GameManager")["components"]["GameManager"];
  EXPECT_EQ(manager["State"], "Playing");
  EXPECT_EQ(manager["currentCheckpoint"], "CheckPoint2");
  EXPECT_EQ(run.store->GetInt("Lives", 10), 9);
  const json& player = Object(run.state, "Player");
  // The tolerance accepts x from 162.5 to 165.5.
  EXPECT_NEAR(player["position"][0].get<double>(), 164.0, 1.5) << "back at checkpoint 2";
  int coins = 0;
  int activeCoins = 0;
  for (const json& o : run.state["objects"]) {
    // Coins are recognised by their component, not by name, so a coin added to the level is
    // counted without a change here. The test for the key comes first because most of the objects'
    // other components are of no interest.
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
