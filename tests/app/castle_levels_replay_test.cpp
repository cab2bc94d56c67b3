// Levels 9, 10 and 11, the castle's creatures and fires, played end to end through the headless
// program with their recorded replays.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/replay_run.h"

namespace {

using nlohmann::json;
using testing_support::PlayReplay;
using testing_support::PlayedRun;
using testing_support::StateObject;

bool Exists(const json& state, const std::string& path) {
  return testing_support::FindStateObject(state, path) != nullptr;
}

TEST(CastleLevelsReplayTest, Level9IsFinishedOverBothMoatsThroughTheFiresAndAlongTheRampartUnhurt) {
  testing_support::TempDir dir;
  const PlayedRun run = PlayReplay(dir, "Lv9", "lv9_finish", 4800);
  ASSERT_FALSE(run.state.is_discarded());
  ASSERT_NE(run.store, nullptr);
  const json& manager = StateObject(run.state, "GameManager")["components"]["GameManager"];
  EXPECT_EQ(manager["State"], "Success");
  EXPECT_EQ(manager["currentCheckpoint"], "CheckPoint2") << "over the spring wall";
  // 55 coins, three boxes of bullets, both hanging monsters, three grunts and the snail.
  EXPECT_EQ(manager["Point"], 2240);
  EXPECT_EQ(StateObject(run.state, "Player")["components"]["Player"]["Health"], 100)
      << "no flame, fireball, fire runner, spike, fish or shot touched";
  EXPECT_TRUE(StateObject(run.state, "GemBlue")["active"].get<bool>()) << "the secret ledge is left for exploring";
  EXPECT_EQ(run.store->GetInt("LevelStarsLv9", 0), 2) << "the route is two stars; three need the secrets";
  EXPECT_EQ(run.store->GetInt("Lives", 10), 10) << "no life lost on the way";
}

TEST(CastleLevelsReplayTest, Level10IsFinishedThroughTheKeepUnhurt) {
  testing_support::TempDir dir;
  const PlayedRun run = PlayReplay(dir, "Lv10", "lv10_finish", 4300);
  ASSERT_FALSE(run.state.is_discarded());
  ASSERT_NE(run.store, nullptr);
  const json& manager = StateObject(run.state, "GameManager")["components"]["GameManager"];
  EXPECT_EQ(manager["State"], "Success");
  EXPECT_EQ(manager["currentCheckpoint"], "CheckPoint2");
  // 48 coins, three boxes of bullets, both snails, the hanging monster and the grunt.
  EXPECT_EQ(manager["Point"], 1715);
  EXPECT_EQ(StateObject(run.state, "Player")["components"]["Player"]["Health"], 100)
      << "no ball, saw, fish, fire, spike or fireball touched";
  for (const char* gone : {"Boom1", "Boom2", "Boom3"}) EXPECT_FALSE(Exists(run.state, gone)) << gone;
  EXPECT_GT(StateObject(run.state, "Player")["position"][0].get<double>(), 200.0) << "at the flag, past the last wall walk";
  EXPECT_EQ(run.store->GetInt("LevelStarsLv10", 0), 2);
  EXPECT_EQ(run.store->GetInt("Lives", 10), 10);
}

TEST(CastleLevelsReplayTest, Level11IsFinishedThroughBothHallsBothLiftsAndTheLastWallWalkWithOneShotTaken) {
  testing_support::TempDir dir;
  const PlayedRun run = PlayReplay(dir, "Lv11", "lv11_finish", 4400);
  ASSERT_FALSE(run.state.is_discarded());
  ASSERT_NE(run.store, nullptr);
  const json& manager = StateObject(run.state, "GameManager")["components"]["GameManager"];
  EXPECT_EQ(manager["State"], "Success");
  EXPECT_EQ(manager["currentCheckpoint"], "CheckPoint3") << "past the lift over the lava";
  // 61 coins, four boxes of bullets, both hanging monsters, the grunt, both snails and the shooting grunt.
  EXPECT_EQ(manager["Point"], 2445);
  EXPECT_EQ(StateObject(run.state, "Player")["components"]["Player"]["Health"], 80)
      << "only the shooting grunt's shot landed: no flame, fireball, fire runner, spike, fish or lava";
  EXPECT_TRUE(StateObject(run.state, "GemBlue")["active"].get<bool>()) << "the ledge over the spring is left for exploring";
  EXPECT_EQ(run.store->GetInt("LevelStarsLv11", 0), 2);
  EXPECT_EQ(run.store->GetInt("Lives", 10), 10) << "no life lost on the way";
}

TEST(CastleLevelsReplayTest, Level9sMoatIsSwumAcrossForTheRedGemOnItsFloor) {
  testing_support::TempDir dir;
  const PlayedRun run = PlayReplay(dir, "Lv9", "lv9_moat_dive", 3000);
  ASSERT_FALSE(run.state.is_discarded());
  EXPECT_FALSE(StateObject(run.state, "GemRed")["active"].get<bool>()) << "taken from the moat's floor";
  const json& player = StateObject(run.state, "Player");
  EXPECT_GT(player["position"][0].get<double>(), 128.0) << "out on the far bank";
  EXPECT_NEAR(player["position"][1].get<double>(), 3.72, 0.05) << "standing on it, not swimming";
  EXPECT_EQ(player["components"]["Player"]["Health"], 100) << "a fall into the moat costs nothing";
  EXPECT_EQ(StateObject(run.state, "GameManager")["components"]["GameManager"]["State"], "Playing");
}

TEST(CastleLevelsReplayTest, Level10sExamIsPlayedOnTheOnScreenPad) {
  testing_support::TempDir dir;
  const PlayedRun run = PlayReplay(dir, "Lv10", "lv10_exam_pad", 4300);
  ASSERT_FALSE(run.state.is_discarded());
  ASSERT_NE(run.store, nullptr);
  const json& manager = StateObject(run.state, "GameManager")["components"]["GameManager"];
  EXPECT_EQ(manager["State"], "Success");
  EXPECT_EQ(manager["Point"], 1715) << "the pad's fire button took the monster, the grunt and the snail";
  EXPECT_EQ(StateObject(run.state, "Player")["components"]["Player"]["Health"], 100)
      << "the pad's jumps cleared the fire runner, the spikes, the launcher and the flames";
  for (const char* gone : {"Boom1", "Boom2", "Boom3"}) EXPECT_FALSE(Exists(run.state, gone)) << gone;
  EXPECT_EQ(run.store->GetInt("LevelStarsLv10", 0), 2);
}

}  // namespace
