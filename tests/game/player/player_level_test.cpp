// The player inside a whole level: deaths go through the level manager and end in a respawn.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/game/flow/level_fixture.h"

namespace game {
namespace {

using PlayerInLevelTest = testing::LevelFixture;

TEST_F(PlayerInLevelTest, LeavingTheScreenWhilePlayingKillsThroughTheLevelManager) {
  engine::LogCapture log;
  BuildLevel();
  StartLevel();
  player_->OnLeftScreen();
  EXPECT_TRUE(log.Has("DIS"));
  EXPECT_TRUE(log.Has("DEAD"));
  EXPECT_FALSE(player_->isPlaying);
  // A second report while dead changes nothing.
  player_->OnLeftScreen();
  EXPECT_EQ(log.Count("DEAD"), 1);
}

TEST_F(PlayerInLevelTest, ALastHitKillsAndTheRespawnedPlayerPlaysASecondLater) {
  BuildLevel();
  StartLevel();
  const int lives = GlobalValue::SavedLives();
  player_->TakeDamage(100.0f, {1, 0}, nullptr);
  EXPECT_FALSE(player_->isPlaying);
  EXPECT_EQ(player_->Health(), 0);
  EXPECT_EQ(GlobalValue::SavedLives(), lives - 1);
  // The game manager respawns 1.5 s later; the player waits one more second.
  StepSeconds(2.4f);
  EXPECT_EQ(player_->Health(), player_->maxHealth);
  EXPECT_FALSE(player_->isPlaying);
  StepSeconds(0.2f);
  EXPECT_TRUE(player_->isPlaying);
  EXPECT_TRUE(player_->isBlinking);
}

}  // namespace
}  // namespace game
