// Level 3 played end to end through the headless program with the recorded replays.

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
  const auto r = testing_support::RunGame({"--headless", "--scene", "Lv3", "--frames", std::to_string(frames), "--input",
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

bool Exists(const json& state, const std::string& path) {
  for (const json& o : state["objects"]) {
    if (o["path"] == path) return true;
  }
  return false;
}

TEST(Lv3ReplayTest, TheFinishReplayBreaksItsWayToTheFlagWithEveryWeapon) {
  testing_support::TempDir dir;
  const PlayedRun run = Play(dir, "lv3_finish", 1800);
  ASSERT_FALSE(run.state.is_discarded());
  const json& manager = Object(run.state, "GameManager")["components"]["GameManager"];
  EXPECT_EQ(manager["State"], "Success");
  EXPECT_EQ(manager["Bomb"], 2) << "one grenade thrown";
  EXPECT_EQ(Object(run.state, "Player")["components"]["Player"]["Health"], 100) << "no hazard touched";
  for (const char* broken : {"Crate1", "Boom1", "Boom2", "Boom3", "Crate3", "Boom4", "Boom5"}) {
    EXPECT_FALSE(Exists(run.state, broken)) << broken;
  }
  EXPECT_EQ(Object(run.state, "BlockRocky")["components"]["Block"]["currentHitLeft"], 0);
  EXPECT_FALSE(Object(run.state, "BlockEmpty")["active"].get<bool>());
  // Every coin but the one that falls out of the last block behind the player (20 of 21, 25 points
  // each) and four bullet boxes (5 each): 520 of 545, three stars.
  EXPECT_EQ(manager["Point"], 520);
  EXPECT_EQ(run.store->GetInt("LevelStarsLv3", 0), 3);
  EXPECT_EQ(run.store->GetInt("Coins", 0), 220);
}

TEST(Lv3ReplayTest, TheExamPlaysTheSameOnTheOnScreenPad) {
  testing_support::TempDir dir;
  const PlayedRun run = Play(dir, "lv3_exam_pad", 1800);
  ASSERT_FALSE(run.state.is_discarded());
  const json& manager = Object(run.state, "GameManager")["components"]["GameManager"];
  EXPECT_EQ(manager["State"], "Success");
  EXPECT_EQ(manager["Bomb"], 2) << "the pad's grenade button threw one";
  EXPECT_FALSE(Exists(run.state, "Boom4"));
  EXPECT_EQ(Object(run.state, "Player")["components"]["Player"]["Health"], 100);
}

TEST(Lv3ReplayTest, RunningIntoTheSpikePitCostsALifeAndRespawnsAtTheCheckpointWithTheBlocksBack) {
  testing_support::TempDir dir;
  const PlayedRun run = Play(dir, "lv3_spikes", 1800);
  ASSERT_FALSE(run.state.is_discarded());
  const json& manager = Object(run.state, "GameManager")["components"]["GameManager"];
  EXPECT_EQ(manager["State"], "Playing");
  EXPECT_EQ(manager["currentCheckpoint"], "CheckPoint");
  const json& player = Object(run.state, "Player");
  EXPECT_TRUE(player["components"]["Player"]["isPlaying"].get<bool>());
  EXPECT_EQ(player["components"]["Player"]["Health"], 100);
  EXPECT_GT(player["position"][0].get<double>(), 92.5);
  EXPECT_LT(player["position"][0].get<double>(), 97.0) << "back at the checkpoint, before the pit";
  EXPECT_EQ(run.store->GetInt("Lives", 10), 9);
  EXPECT_TRUE(Object(run.state, "BlockBullets")["active"].get<bool>()) << "blocks are put back at a respawn";
  EXPECT_EQ(Object(run.state, "BlockRocky")["components"]["Block"]["currentHitLeft"], 3);
}

}  // namespace
