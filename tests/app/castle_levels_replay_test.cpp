// Levels 9, 10 and 11, the castle's creatures and fires, played end to end through the headless
// program with their recorded replays.

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/replay_run.h"
#include "tests/support/run_program.h"

namespace {

using nlohmann::json;
using testing_support::PlayReplay;
using testing_support::PlayedRun;
using testing_support::StateObject;

// Tells an object that is gone from the state from one that is merely inactive. The Boom objects
// are checked this way, while the gems stay in the state and are checked by their active flag.
bool Exists(const json& state, const std::string& path) {
  return testing_support::FindStateObject(state, path) != nullptr;
}

// The state is read once, after the last frame, so the 4800 frames have to reach past the finish.
// The score, checkpoint, health and stars together pin the route: a missed coin or a touched
// hazard shows up in one of them.
TEST(CastleLevelsReplayTest, Level9IsFinishedOverBothMoatsThroughTheFiresAndAlongTheRampartUnhurt) {
  testing_support::TempDir dir;
  const PlayedRun run = PlayReplay(dir, "Lv9", "lv9_finish", 4800);
  // These two stop the test at once, because the checks below index the state and follow the store
  // pointer.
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
  // The fallback of 0 makes a missing entry fail, so this also shows that the stars were written
  // to the store.
  EXPECT_EQ(run.store->GetInt("LevelStarsLv9", 0), 2) << "the route is two stars; three need the secrets";
  // Here the fallback equals the expected value: a store in which lives were never written counts
  // as no life lost.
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
  EXPECT_EQ(manager["Point"], 1815);
  EXPECT_EQ(StateObject(run.state, "Player")["components"]["Player"]["Health"], 100)
      << "no ball, saw, fish, fire, spike or fireball touched";
  // These must have left the state altogether by the end of the run; being inactive would not be
  // enough.
  for (const char* gone : {"Boom1", "Boom2", "Boom3"}) EXPECT_FALSE(Exists(run.state, gone)) << gone;
  EXPECT_GT(StateObject(run.state, "Player")["position"][0].get<double>(), 200.0) << "at the flag, past the chain bridge";
  EXPECT_EQ(run.store->GetInt("LevelStarsLv10", 0), 2);
  EXPECT_EQ(run.store->GetInt("Lives", 10), 10);
}

TEST(CastleLevelsReplayTest, Level10FinishClimbsTheRubbleCrossesTheChainBridgeAndHearsTheLava) {
  // Where the finish replay is on the way to the flag: the rubble wedge and the chain bridge carry
  // the player well above the floor of the breach under them (its top is at 3.73).
  struct Stop {
    // The replay is cut off after this many frames, and the player must then be strictly between
    // minX and maxX and above minY. Height has no upper limit.
    int frame;
    float minX, maxX, minY;
    const char* what;
  };
  // The first stop wants x between 179 and 184 and y above 5.5, which is 1.77 over the breach
  // floor at 3.73, so a player who fell into the breach fails on height even where x is right.
  const Stop stops[] = {{3650, 179, 184, 5.5f, "walking up the rubble"},
                        {3800, 189.3f, 192.7f, 10.3f, "on the chain bridge over the breach"},
                        {3850, 193, 196, 10.6f, "on the second tower"}};
  for (const Stop& stop : stops) {
    // Each stop plays the level again from its beginning with its own directory, so nothing stored
    // by one run reaches the next.
    testing_support::TempDir dir;
    const PlayedRun run = PlayReplay(dir, "Lv10", "lv10_finish", stop.frame);
    const json& position = StateObject(run.state, "Player")["position"];
    // Checked before the elements are read, so a state without a usable position ends the test
    // with the name of the stop.
    ASSERT_TRUE(position.is_array()) << stop.what;
    EXPECT_GT(position[0].get<double>(), stop.minX) << stop.what;
    EXPECT_LT(position[0].get<double>(), stop.maxX) << stop.what;
    EXPECT_GT(position[1].get<double>(), stop.minY) << stop.what;
  }

  // The lava pool's loop is silent at the start and starts, faint, as the view comes near it.
  testing_support::TempDir dir;
  const std::string log = dir.path() + "/audio.txt";
  // Started directly rather than through PlayReplay in order to pass --audio-log. The 1500 frames
  // run well past the latest start allowed below, 900, so a late or repeated start is logged too.
  const testing_support::ProgramResult r = testing_support::RunGame(
      {"--headless", "--scene", "Lv10", "--frames", "1500", "--input",
       std::string(GAME_SOURCE_DIR) + "/tests/replays/lv10_finish", "--audio-log", log, "--store",
       dir.path() + "/progress.db"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::istringstream lines(testing_support::ReadFile(log));
  int frame = 0;
  float volume = 0;
  std::string clip;
  int lavaPlays = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    // A log line begins with frame, clip and volume in that order; whatever follows them is not
    // read.
    fields >> frame >> clip >> volume;
    if (clip != "lava_loop") continue;
    ++lavaPlays;
    // With the next check this leaves frames 301 to 899 for the start of the loop.
    EXPECT_GT(frame, 300) << "heard from the start: " << line;
    EXPECT_LT(frame, 900) << "not heard on the way to the pool: " << line;
    EXPECT_LT(volume, 0.2f) << "starts faint at the edge of hearing: " << line;
  }
  // The checks inside the loop say nothing if the clip is missing from the log. The count catches
  // that, and also a loop that is started more than once.
  EXPECT_EQ(lavaPlays, 1);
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
  // The unhurt runs end at 100, so 80 allows for a loss of exactly 20. Another hit, or a shot that
  // misses, breaks the check.
  EXPECT_EQ(StateObject(run.state, "Player")["components"]["Player"]["Health"], 80)
      << "only the shooting grunt's shot landed: no flame, fireball, fire runner, spike, fish or lava";
  EXPECT_TRUE(StateObject(run.state, "GemBlue")["active"].get<bool>()) << "the ledge over the spring is left for exploring";
  EXPECT_EQ(run.store->GetInt("LevelStarsLv11", 0), 2);
  EXPECT_EQ(run.store->GetInt("Lives", 10), 10) << "no life lost on the way";
}

// This replay ends while the level is still being played, so it checks the gem, the player and the
// state "Playing" instead of stars or stored progress.
TEST(CastleLevelsReplayTest, Level9sMoatIsSwumAcrossForTheRedGemOnItsFloor) {
  testing_support::TempDir dir;
  const PlayedRun run = PlayReplay(dir, "Lv9", "lv9_moat_dive", 3000);
  ASSERT_FALSE(run.state.is_discarded());
  // A taken gem is still found in the state, but inactive.
  EXPECT_FALSE(StateObject(run.state, "GemRed")["active"].get<bool>()) << "taken from the moat's floor";
  const json& player = StateObject(run.state, "Player");
  EXPECT_GT(player["position"][0].get<double>(), 128.0) << "out on the far bank";
  // Accepts heights from 3.67 to 3.77, so a player still down in the water beside the bank does
  // not pass.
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
  // The same score as the lv10_finish run, so playing on the pad is held to the full result of
  // that route.
  EXPECT_EQ(manager["Point"], 1815) << "the pad's fire button took the monster, the grunt and the snail";
  EXPECT_EQ(StateObject(run.state, "Player")["components"]["Player"]["Health"], 100)
      << "the pad's jumps cleared the fire runner, the spikes, the launcher and the flames";
  for (const char* gone : {"Boom1", "Boom2", "Boom3"}) EXPECT_FALSE(Exists(run.state, gone)) << gone;
  EXPECT_EQ(run.store->GetInt("LevelStarsLv10", 0), 2);
}

}  // namespace
