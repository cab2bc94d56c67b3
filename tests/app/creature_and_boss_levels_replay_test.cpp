// The creatures' level and the three boss levels played through the headless program with their
// recorded replays: each finish replay wins (a boss level by the boss's death, with no flag), and
// one replay loses a life to a boss; the walker is beaten on the on-screen pad too.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/replay_run.h"

namespace {

using nlohmann::json;
using testing_support::PlayedRun;
using testing_support::PlayReplay;

const json& Object(const json& state, const std::string& path) { return testing_support::StateObject(state, path); }

struct Finish {
  const char* scene;
  const char* replay;
  // The state is dumped once, after this many frames, so the count has to leave time after the win
  // for the finish screen to show.
  int frames;
  const char* boss;  // the boss component whose death wins, or "" for a level with a flag
  int stars;
};

// The fixture is empty because it only carries the parameter type. Each case makes its own
// temporary directory, so progress stored by one level can't reach another.
class FinishReplayTest : public ::testing::TestWithParam<Finish> {};

TEST_P(FinishReplayTest, WinsTheLevelAndStoresItsStars) {
  const Finish& f = GetParam();
  testing_support::TempDir dir;
  const PlayedRun run = PlayReplay(dir, f.scene, f.replay, f.frames);
  // A dump that did not parse comes back as a discarded value. Stopping here keeps the lookups
  // below from indexing into it.
  ASSERT_FALSE(run.state.is_discarded());
  EXPECT_EQ(Object(run.state, "GameManager")["components"]["GameManager"]["State"], "Success");
  EXPECT_TRUE(Object(run.state, "Canvas/GameFinish")["active"].get<bool>());
  if (*f.boss != '\0') {
    // The object is named "Boss" in each boss level, while its component differs, so the row's
    // boss string serves as the key: Lv4 reads components["BOSS_1"].
    const json& boss = Object(run.state, "Boss")["components"][f.boss];
    EXPECT_TRUE(boss["isDead"].get<bool>());
    EXPECT_FLOAT_EQ(boss["health"].get<float>(), 0.0f);
  }
  // The key is the prefix plus the scene name, such as LevelStarsLv4. The fallback of 0 makes a
  // result that was never stored fail against the expected 2 or 3.
  EXPECT_EQ(run.store->GetInt(std::string("LevelStars") + f.scene, 0), f.stars);
  // The fallback of 10 also covers a store to which no life count was written.
  EXPECT_EQ(run.store->GetInt("Lives", 10), 10) << "won without losing a life";
}

INSTANTIATE_TEST_SUITE_P(Levels, FinishReplayTest,
                         ::testing::Values(Finish{"Lv7", "lv7_finish", 5100, "", 2},
                                           Finish{"Lv4", "lv4_finish", 3300, "BOSS_1", 3},
                                           Finish{"Lv8", "lv8_finish", 4800, "BOSS_2", 3},
                                           Finish{"Lv12", "lv12_finish", 4800, "BOSS_3", 3}),
                         [](const auto& info) { return std::string(info.param.scene); });

// One run shows the whole sequence: a life is gone from the store, yet the level is still in play
// and the boss alive, so the lost life did not end the attempt.
TEST(BossReplayTest, StandingAtTheWalkersFistCostsALifeAndRespawnsInTheArena) {
  testing_support::TempDir dir;
  const PlayedRun run = PlayReplay(dir, "Lv4", "lv4_lost", 3800);
  ASSERT_FALSE(run.state.is_discarded());
  const json& manager = Object(run.state, "GameManager")["components"]["GameManager"];
  EXPECT_EQ(manager["State"], "Playing");
  EXPECT_EQ(manager["currentCheckpoint"], "CheckPoint");
  EXPECT_EQ(run.store->GetInt("Lives", 10), 9);
  const json& player = Object(run.state, "Player");
  EXPECT_TRUE(player["components"]["Player"]["isPlaying"].get<bool>());
  // The tolerance accepts x from 132.5 to 133.5.
  EXPECT_NEAR(player["position"][0].get<double>(), 133.0, 0.5) << "back at the arena's checkpoint";
  const json& boss = Object(run.state, "Boss")["components"]["BOSS_1"];
  EXPECT_FALSE(boss["isDead"].get<bool>());
  EXPECT_FLOAT_EQ(boss["health"].get<float>(), 100.0f);
}

TEST(BossReplayTest, TheWalkerIsBeatenOnTheOnScreenPad) {
  testing_support::TempDir dir;
  const PlayedRun run = PlayReplay(dir, "Lv4", "lv4_walker_pad", 3400);
  ASSERT_FALSE(run.state.is_discarded());
  const json& manager = Object(run.state, "GameManager")["components"]["GameManager"];
  EXPECT_EQ(manager["State"], "Success");
  // Seven shots with 13 bullets left account for 20 bullets in all.
  EXPECT_EQ(manager["Bullet"], 13) << "the pad's fire button shot seven times";
  EXPECT_TRUE(Object(run.state, "Boss")["components"]["BOSS_1"]["isDead"].get<bool>());
  const json& player = Object(run.state, "Player");
  // The level runs towards larger x, so a player beyond the boss's x has passed it. The dead boss
  // must still be in the dump for this comparison.
  EXPECT_GT(player["position"][0].get<double>(), Object(run.state, "Boss")["position"][0].get<double>())
      << "the pad's jumps carried the player over the walker";
  EXPECT_EQ(player["components"]["Player"]["Health"], 100);
}

TEST(CreatureLevelReplayTest, TheLedgesBeforeTheCeilingLeadToTheSecretOnItsTop) {
  testing_support::TempDir dir;
  const PlayedRun run = PlayReplay(dir, "Lv7", "lv7_secret", 1400);
  ASSERT_FALSE(run.state.is_discarded());
  // Taken pickups stay in the dump as inactive objects, so they can be looked up by name and
  // checked for their active flag.
  for (const char* taken : {"SecretCoin0", "SecretCoin1", "SecretCoin2", "SecretGem"}) {
    EXPECT_FALSE(Object(run.state, taken)["active"].get<bool>()) << taken;
  }
  const json& player = Object(run.state, "Player");
  EXPECT_GT(player["position"][1].get<double>(), 11.0) << "on the ceiling's top, over the monsters";
  EXPECT_EQ(player["components"]["Player"]["Health"], 100);
}

}  // namespace
