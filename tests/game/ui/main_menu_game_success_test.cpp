/*
 * Checks the count-up of the level-complete screen: the running counter, the stars, the sounds and
 * the next-level button. FinishWith builds and finishes a level with a given score, stops while
 * the counter is still 0 and clears the recorded sounds. The tests then step a known number of
 * frames, so their frame and play counts start from that point. It builds a level on each call,
 * which lets one test go through several scores.
 */
#include "game/ui/main_menu_game_success.h"

#include <gtest/gtest.h>

#include "tests/game/flow/level_fixture.h"

namespace game::testing {
namespace {

class CountUpTest : public LevelFixture {
 protected:
  // Finishes the level with points and steps to the first frame of the level-complete screen.
  void FinishWith(int points, const std::string& nextLevel = "") {
    BuildLevel([&] { lm_->nextLevel = nextLevel; });
    StartLevel();
    gm_->Point = points;
    gm_->GameFinish();
    StepSeconds(2.0f);
    ASSERT_TRUE(gameFinish_->activeSelf());
    ASSERT_EQ(success_->counter, 0) << "the count-up starts with the screen";
    audio_->Clear();
  }
  bool Lit(const engine::ObjectRef& star) const { return star.Get()->activeSelf(); }
  std::string Shown() const { return success_->score.Get()->GetComponent<engine::UiText>()->text; }
};

TEST_F(CountUpTest, ZeroPointsLightOneStarAndEndInTheFirstFrame) {
  FinishWith(0);
  Step();
  EXPECT_EQ(success_->counter, 0);
  EXPECT_EQ(Shown(), "0");
  EXPECT_EQ(success_->star, 1);
  EXPECT_TRUE(Lit(success_->Star1));
  EXPECT_FALSE(Lit(success_->Star2));
  EXPECT_FALSE(success_->enabled());
  EXPECT_EQ(Plays("counting"), 1);
  EXPECT_EQ(Plays("star1"), 1);
  EXPECT_FLOAT_EQ(LastVolume("star1"), 0.5f);
  Step(10);
  EXPECT_EQ(Plays("counting"), 1) << "the count-up has ended";
}

TEST_F(CountUpTest, PointsRunUpAtAFixedStepClampedToTheScore) {
  struct Case {
    int points;
    int perFrame;
    int frames;
    int stars;
  };
  // 1000 / (2 s x 60) = 8.3: 8 a frame; 250 points stay below the 300 of two stars.
  const Case cases[] = {{1000, 8, 125, 3}, {1001, 8, 126, 3}, {250, 2, 125, 1}, {60, 1, 60, 1}};
  // The frame count is the score over the step, rounded up: 125 x 8 = 1000, so 1001 needs a 126th
  // frame for its last point. 60 / 120 would round down to 0, so the step is at least 1.
  for (const Case& c : cases) {
    FinishWith(c.points);
    Step();
    EXPECT_EQ(success_->scoreRunning, c.perFrame) << c.points;
    EXPECT_EQ(success_->counter, std::min(c.perFrame, c.points));
    EXPECT_TRUE(Lit(success_->Star1));
    EXPECT_FALSE(Lit(success_->Star2)) << "the stars are hidden when the screen first shows";
    // One frame has already run, so this stops at the last but one.
    Step(c.frames - 2);
    EXPECT_TRUE(success_->enabled()) << c.points << ": one frame to go";
    Step();
    EXPECT_EQ(success_->counter, c.points);
    EXPECT_EQ(Shown(), std::to_string(c.points));
    EXPECT_FALSE(success_->enabled()) << c.points;
    EXPECT_EQ(success_->star, c.stars) << c.points;
    EXPECT_EQ(Lit(success_->Star2), c.stars >= 2);
    EXPECT_EQ(Lit(success_->Star3), c.stars >= 3);
    EXPECT_EQ(Plays("counting"), c.frames);
  }
}

TEST_F(CountUpTest, StarsLightOnePerFrameAsTheThresholdsArePassed) {
  FinishWith(1000);
  // Counter 8 x n: 300 is passed on frame 38 (304) and 500 on frame 63 (504).
  Step(37);
  // 37 x 8 = 296, still short of 300.
  EXPECT_EQ(success_->star, 1);
  Step();
  EXPECT_EQ(success_->star, 2);
  EXPECT_EQ(Plays("star2"), 1);
  Step(24);
  // 38 + 24 = 62 frames make 496, still short of 500.
  EXPECT_EQ(success_->star, 2);
  Step();
  EXPECT_EQ(success_->star, 3);
  EXPECT_EQ(Plays("star3"), 1);
  EXPECT_FLOAT_EQ(LastVolume("star3"), 0.5f);
}

TEST_F(CountUpTest, TheNextLevelButtonShowsOnlyWhenThereIsANextLevel) {
  FinishWith(10);
  Step();
  EXPECT_FALSE(success_->NextBut.Get()->activeSelf());
  FinishWith(10, "Lv2");
  Step();
  EXPECT_TRUE(success_->NextBut.Get()->activeSelf());
}

}  // namespace
}  // namespace game::testing
