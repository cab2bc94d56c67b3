// Levels 5 and 6 played through the headless program with their recorded replays.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/replay_run.h"

namespace {

using nlohmann::json;

using testing_support::PlayedRun;

PlayedRun Play(const testing_support::TempDir& dir, const std::string& scene, const std::string& replay, int frames) {
  return testing_support::PlayReplay(dir, scene, replay, frames);
}

// The object at path, or null when it is gone.
const json* Find(const json& state, const std::string& path) { return testing_support::FindStateObject(state, path); }
const json& Manager(const json& state) { return (*Find(state, "GameManager"))["components"]["GameManager"]; }
// The points that did not come from coins (25 each; a level starts with the 200 stored coins).
int PointsBesidesCoins(const json& manager) {
  return manager["Point"].get<int>() - 25 * (manager["Coin"].get<int>() - 200);
}

TEST(Lv5ReplayTest, TheFinishReplayFightsItsWayToTheFlag) {
  testing_support::TempDir dir;
  const PlayedRun run = Play(dir, "Lv5", "lv5_finish", 6100);
  ASSERT_FALSE(run.state.is_discarded());
  EXPECT_EQ(Manager(run.state)["State"], "Success");
  EXPECT_EQ(Manager(run.state)["currentCheckpoint"], "CheckPoint4");
  // Twenty grunts and slimes fall to the player; the one on the shelf drops into the pit instead,
  // and the shooting grunt on the second platform over the spikes is jumped over.
  EXPECT_EQ(PointsBesidesCoins(Manager(run.state)), 2000);
  EXPECT_EQ(Manager(run.state)["Point"], 4925) << "and every coin of the route, not the ledge's";
  const json* shelf = Find(run.state, "GruntShelf");
  ASSERT_NE(shelf, nullptr);
  EXPECT_FALSE((*shelf)["active"].get<bool>()) << "the pit took it";
  EXPECT_EQ(Find(run.state, "GruntOnBlock"), nullptr) << "killed by the block struck under it";
  EXPECT_EQ(run.store->GetInt("LevelStarsLv5", 0), 3);
  EXPECT_EQ(run.store->GetInt("UnlockLv5", 0), 1);
  EXPECT_EQ(run.store->GetInt("Lives", 10), 10) << "no life lost on the way";
}

TEST(Lv5ReplayTest, EachWeaponKillsAGruntForItsPoints) {
  testing_support::TempDir dir;
  const PlayedRun run = Play(dir, "Lv5", "lv5_weapons", 1400);
  ASSERT_FALSE(run.state.is_discarded());
  const json& manager = Manager(run.state);
  EXPECT_EQ(manager["State"], "Playing");
  EXPECT_EQ(PointsBesidesCoins(manager), 300) << "100 for each of three grunts";
  EXPECT_EQ(manager["Bullet"], 1) << "two of the three bullets shot";
  EXPECT_EQ(manager["Bomb"], 2) << "one grenade thrown";
  for (const char* grunt : {"GruntPatrol", "GruntMelee", "GruntShooter"}) EXPECT_EQ(Find(run.state, grunt), nullptr) << grunt;
  EXPECT_NE(Find(run.state, "GruntShelf"), nullptr) << "the rest of the level still waits";
  EXPECT_EQ(run.store->GetInt("Lives", 10), 10) << "no life lost to the three grunts";
}

TEST(Lv6ReplayTest, TheFinishReplayPassesTheCreaturesToTheFlag) {
  testing_support::TempDir dir;
  const PlayedRun run = Play(dir, "Lv6", "lv6_finish", 6500);
  ASSERT_FALSE(run.state.is_discarded());
  const json& manager = Manager(run.state);
  EXPECT_EQ(manager["State"], "Success");
  EXPECT_EQ(manager["currentCheckpoint"], "CheckPoint5");
  // Eight snails (150 each), the six homing birds and four slimes (100 each), the two bullet boxes
  // (5 each); walkers give nothing.
  EXPECT_EQ(PointsBesidesCoins(manager), 2210);
  EXPECT_EQ(manager["Point"], 5185);
  for (const char* spawner : {"Spawner", "Spawner3"}) {
    const json& spawn = (*Find(run.state, spawner))["components"]["AutoSpawn"];
    EXPECT_EQ(spawn["counter"], 3) << spawner << ", woken by its trigger, released its three walkers";
  }
  for (const char* trigger : {"WakeSpawner", "WakeSpawner3"}) {
    EXPECT_FALSE((*Find(run.state, trigger))["active"].get<bool>()) << trigger << " fired once";
  }
  EXPECT_EQ(run.store->GetInt("LevelStarsLv6", 0), 3);
  EXPECT_EQ(run.store->GetInt("Lives", 10), 10) << "no life lost on the way";
}

}  // namespace
