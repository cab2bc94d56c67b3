// Level 3 played end to end through the headless program with the recorded replays.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/replay_run.h"

namespace {

using nlohmann::json;
using testing_support::PlayedRun;

PlayedRun Play(const testing_support::TempDir& dir, const std::string& replay, int frames) {
  return testing_support::PlayReplay(dir, "Lv3", replay, frames);
}

const json& Object(const json& state, const std::string& path) { return testing_support::StateObject(state, path); }

// Gives false for a path the dump does not hold, which is how the tests below recognise a crate or
// a bomb that was destroyed.
bool Exists(const json& state, const std::string& path) {
  return testing_support::FindStateObject(state, path) != nullptr;
}

// Expects three different traces of breaking: crates, piles and bombs are gone from the dump, the
// rocky blocks remain with no hits left, and the other two blocks remain but are inactive. Each
// needs its own kind of check.
TEST(Lv3ReplayTest, TheFinishReplayBreaksItsWayToTheFlagWithEveryWeapon) {
  testing_support::TempDir dir;
  const PlayedRun run = Play(dir, "lv3_finish", 4200);
  ASSERT_FALSE(run.state.is_discarded());
  const json& manager = Object(run.state, "GameManager")["components"]["GameManager"];
  EXPECT_EQ(manager["State"], "Success");
  EXPECT_EQ(manager["currentCheckpoint"], "CheckPoint2");
  EXPECT_EQ(manager["Bomb"], 0) << "all three grenades thrown";
  EXPECT_EQ(Object(run.state, "Player")["components"]["Player"]["Health"], 100) << "no hazard touched";
  for (const char* broken : {"Crate1", "Boom1", "Boom2", "Boom3", "Crate3", "Boom4", "Boom5", "Crate4", "Crate5",
                             "Pile1", "Pile8", "Boom6", "Boom9", "Boom10", "Boom13"}) {
    EXPECT_FALSE(Exists(run.state, broken)) << broken;
  }
  // The counter runs down to 0 while the block stays in the scene, so its path can still be looked
  // up; the spike test below finds the same counter of BlockSecret at 3.
  for (const char* rocky : {"BlockRocky", "BlockSecret"}) {
    EXPECT_EQ(Object(run.state, rocky)["components"]["Block"]["currentHitLeft"], 0) << rocky;
  }
  EXPECT_FALSE(Object(run.state, "BlockEmpty")["active"].get<bool>());
  EXPECT_FALSE(Object(run.state, "BlockBullets2")["active"].get<bool>());
  // Of the 1460 points the level holds (47 coins at 25, seven bullet boxes at 5, the blue gem at
  // 250) it misses only the coin that drops out of the first row's last block behind the player:
  // 1435, three stars (1240), which take the secret gem.
  EXPECT_EQ(manager["Point"], 1435);
  EXPECT_EQ(run.store->GetInt("LevelStarsLv3", 0), 3);
  // A fresh store owns 200 coins and the run gathers 46, the level's 47 less the one that is
  // missed.
  EXPECT_EQ(run.store->GetInt("Coins", 0), 246);
}

// Plays the level with the exam done on the pad. The bomb and bullet counts show that its buttons
// reached the weapons, and the full health that its moves kept the player clear of harm.
TEST(Lv3ReplayTest, TheExamPlaysTheSameOnTheOnScreenPad) {
  testing_support::TempDir dir;
  const PlayedRun run = Play(dir, "lv3_exam_pad", 4200);
  ASSERT_FALSE(run.state.is_discarded());
  const json& manager = Object(run.state, "GameManager")["components"]["GameManager"];
  EXPECT_EQ(manager["State"], "Success");
  EXPECT_EQ(manager["Bomb"], 0) << "the pad's grenade button threw the last one";
  EXPECT_EQ(manager["Bullet"], 11) << "the pad's fire button shot down the exam's fireballs";
  for (const char* broken : {"Boom10", "Boom11", "Boom12", "Boom13"}) {
    EXPECT_FALSE(Exists(run.state, broken)) << broken;
  }
  EXPECT_EQ(Object(run.state, "Player")["components"]["Player"]["Health"], 100);
}

// Dies once after checkpoint 2, then checks both the player and the level: one life fewer, full
// health, and blocks and point items restored.
TEST(Lv3ReplayTest, RunningIntoTheSpikePitCostsALifeAndRespawnsAtTheCheckpointWithTheBlocksBack) {
  testing_support::TempDir dir;
  const PlayedRun run = Play(dir, "lv3_spikes", 4000);
  ASSERT_FALSE(run.state.is_discarded());
  const json& manager = Object(run.state, "GameManager")["components"]["GameManager"];
  EXPECT_EQ(manager["State"], "Playing");
  EXPECT_EQ(manager["currentCheckpoint"], "CheckPoint2");
  const json& player = Object(run.state, "Player");
  EXPECT_TRUE(player["components"]["Player"]["isPlaying"].get<bool>());
  EXPECT_EQ(player["components"]["Player"]["Health"], 100);
  // A range and not one value, so the test does not depend on the exact spot where the last frame
  // finds the player.
  EXPECT_GT(player["position"][0].get<double>(), 178.5);
  EXPECT_LT(player["position"][0].get<double>(), 184.5) << "back at the checkpoint, before the pit";
  EXPECT_EQ(run.store->GetInt("Lives", 10), 9);
  EXPECT_TRUE(Object(run.state, "BlockBullets2")["active"].get<bool>()) << "blocks are put back at a respawn";
  // The finish replay leaves this counter at 0, so 3 shows that a respawn gives back the hits as
  // well as the block itself.
  EXPECT_EQ(Object(run.state, "BlockSecret")["components"]["Block"]["currentHitLeft"], 3);
  EXPECT_TRUE(Object(run.state, "GemSecret")["active"].get<bool>()) << "point items come back too";
}

}  // namespace
