/*
 * Runs the level countdown inside a full level, stepping 60 frames a second and reading the time
 * left, the clips played, the saved lives and the game state. The start routine must finish before
 * ticks begin; each tick then takes one second off, may sound the alarm or the time-up clip, and
 * at time up costs a life. A death leads to a respawn, which sets the countdown going again from
 * the time left.
 */
#include "game/flow/level_manager.h"

#include <gtest/gtest.h>

#include "tests/game/flow/level_fixture.h"

namespace game::testing {
namespace {

class LevelManagerTest : public LevelFixture {
 protected:
  // Steps one second at a time until the countdown shows `left`, at most limit seconds.
  void RunDownTo(int left, int limit = 400) {
    // The limit also ends the loop when the countdown has stopped; nothing fails here then, so the
    // caller's next expectation has to notice.
    for (int i = 0; i < limit && lm_->currentTimer > left; ++i) StepSeconds(1.0f);
  }
};

TEST_F(LevelManagerTest, TheCountdownWaitsForTheStartAndTicksOncePerSecond) {
  BuildLevel();
  EXPECT_EQ(lm_->currentTimer, 300);
  Step();
  // After the first frame, 114 and 6 frames make up the 2 s start; 57 and 3 more make the first
  // full second, taking 300 to 299.
  StepSeconds(1.9f);
  EXPECT_EQ(lm_->currentTimer, 300) << "idle until the game starts";
  StepSeconds(0.1f);
  StepSeconds(0.95f);
  EXPECT_EQ(lm_->currentTimer, 300);
  StepSeconds(0.05f);
  EXPECT_EQ(lm_->currentTimer, 299);
  StepSeconds(10.0f);
  EXPECT_EQ(lm_->currentTimer, 289);
}

TEST_F(LevelManagerTest, TheAlarmSoundsOnceAndTimeUpKillsOnTheTickThatReachesZero) {
  store_->SetInt("Lives", 5);
  BuildLevel([&] { lm_->soundTimeLessVolume = 0.7f; });
  StartLevel();
  // Stops one tick above the alarm mark, so the next second is the one that reaches 60.
  RunDownTo(61);
  EXPECT_EQ(Plays("alarm"), 0);
  StepSeconds(1.0f);
  EXPECT_EQ(lm_->currentTimer, 60);
  EXPECT_EQ(Plays("alarm"), 1);
  EXPECT_FLOAT_EQ(LastVolume("alarm"), 0.7f);
  RunDownTo(1);
  EXPECT_EQ(Plays("alarm"), 1);
  EXPECT_EQ(Plays("timeup"), 0);
  EXPECT_EQ(GlobalValue::SavedLives(), 5);
  StepSeconds(1.0f);
  EXPECT_EQ(lm_->currentTimer, 0);
  EXPECT_EQ(Plays("timeup"), 1);
  EXPECT_FLOAT_EQ(LastVolume("timeup"), 0.5f);
  EXPECT_EQ(GlobalValue::SavedLives(), 4);
  EXPECT_EQ(gm_->State, GameState::GameOver);
}

TEST_F(LevelManagerTest, AlarmAtZeroPlaysInsteadOfTheTimeUpAndTheCountdownStops) {
  store_->SetInt("Lives", 5);
  BuildLevel([&] {
    // The ticks go 3, 2, 1, 0, and at 0 the alarm mark matches first, so no time-up clip plays and
    // no life is lost.
    lm_->timer = 3;
    lm_->alarmTimeLess = 0;
  });
  StartLevel();
  StepSeconds(3.0f);
  EXPECT_EQ(lm_->currentTimer, 0);
  EXPECT_EQ(Plays("alarm"), 1);
  EXPECT_EQ(Plays("timeup"), 0);
  StepSeconds(5.0f);
  EXPECT_EQ(lm_->currentTimer, 0);
  EXPECT_EQ(GlobalValue::SavedLives(), 5);
  EXPECT_EQ(gm_->State, GameState::Playing);
  EXPECT_TRUE(player_->isPlaying) << "the player plays on";
}

TEST_F(LevelManagerTest, AfterTheTimeIsUpEachRespawnLosesALifeASecondLater) {
  store_->SetInt("Lives", 3);
  BuildLevel([&] { lm_->timer = 2; });
  StartLevel();
  StepSeconds(2.0f);
  EXPECT_EQ(GlobalValue::SavedLives(), 2);
  // Respawn 1.5 s after the death; the countdown resumes from 0 and the next tick brings -1.
  StepSeconds(1.5f);
  EXPECT_EQ(gm_->State, GameState::Playing);
  EXPECT_EQ(lm_->currentTimer, 0);
  StepSeconds(1.0f);
  EXPECT_EQ(lm_->currentTimer, -1);
  EXPECT_EQ(GlobalValue::SavedLives(), 1);
  // 1.5 s to the respawn plus a 1 s tick brings -2, the third time-up after those at 0 and -1.
  StepSeconds(2.5f);
  EXPECT_EQ(lm_->currentTimer, -2);
  EXPECT_EQ(GlobalValue::SavedLives(), 10) << "the last life went: the store was reset to defaultLive";
  EXPECT_EQ(Plays("timeup"), 3);
  StepSeconds(5.0f);
  EXPECT_EQ(lm_->currentTimer, -2) << "no respawn after the last life";
}

TEST_F(LevelManagerTest, ACountdownTickOutsideThePlayingStateStopsItUntilTheNextRespawn) {
  store_->SetInt("Lives", 5);
  BuildLevel();
  StartLevel();
  StepSeconds(2.0f);
  EXPECT_EQ(lm_->currentTimer, 298);
  gm_->Gamepause();
  // This second holds the tick that finds the level paused, and that tick ends the countdown.
  StepSeconds(1.0f);
  EXPECT_EQ(lm_->currentTimer, 298);
  gm_->UnPause();
  StepSeconds(3.0f);
  EXPECT_EQ(lm_->currentTimer, 298) << "unpausing does not restart the countdown";
  lm_->KillPlayer();
  // The respawn takes 1.5 s, and the two seconds after it give two ticks: 298 to 296.
  StepSeconds(1.5f);
  StepSeconds(2.0f);
  EXPECT_EQ(lm_->currentTimer, 296) << "the respawn restarts it from the time left";
}

TEST_F(LevelManagerTest, KillPlayerTakesALifeEvenWhenThePlayerIsNotPlaying) {
  store_->SetInt("Lives", 5);
  BuildLevel();
  Step();
  ASSERT_FALSE(player_->isPlaying);
  // Drops earlier log lines so that the check for DEAD concerns this kill alone.
  log_.Clear();
  lm_->KillPlayer();
  EXPECT_EQ(GlobalValue::SavedLives(), 4);
  EXPECT_FALSE(log_.Has("DEAD")) << "the player was not playing, so it did not die again";
  StartLevel();
  lm_->KillPlayer();
  EXPECT_TRUE(log_.Has("DEAD"));
  EXPECT_EQ(GlobalValue::SavedLives(), 3);
}

}  // namespace
}  // namespace game::testing
