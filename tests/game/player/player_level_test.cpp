// The player inside a whole level: deaths go through the level manager and end in a respawn.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/animator.h"
#include "engine/scene/scene_loader.h"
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

// The template as a level places it: it lands on the floor with the art's feet on the box's bottom,
// and its sprite and animator are wired up.
TEST(PlayerTemplate, BuildsAPlayerThatStandsOnTheFloor) {
  engine::Scene scene("TemplateTest");
  const nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
    {"name": "Level", "components": [{"type": "TileMap", "rows": ["          ", "          ", "##########"]}]},
    {"name": "Player", "template": "player/Player", "transform": {"position": [4, 2]}}
  ]})");
  const engine::LoadResult result = engine::SceneLoader::LoadSceneJson(scene, doc, "template test");
  ASSERT_TRUE(result.ok()) << result.Message();
  Player* player = scene.FindFirst<Player>();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->anim, nullptr);
  player->isPlaying = true;
  for (int i = 0; i < 90; ++i) scene.Step(1.0f / 60.0f);
  engine::GameObject* sprite = player->imageCharacterSprite.Get();
  ASSERT_NE(sprite, nullptr);
  EXPECT_NEAR(sprite->transform().Position().y, 1.0f, 0.02f) << "feet on the floor";
  EXPECT_EQ(player->anim->CurrentState(), "idle");
}

}  // namespace
}  // namespace game
