// Wall slides and wall jumps.

#include <gtest/gtest.h>

#include "tests/game/player/player_scene.h"

namespace game::player_test {
namespace {

using engine::Key;

// A floor at y = 1 and a tall wall from x = 12 to 13; 'X' is a wall on another layer.
std::vector<std::string> WallLevel(char wall) {
  // Rows go top first, so the floor pushed last is the bottom row, y 0 to 1, and the 14 rows above
  // it carry the wall from y = 1 to 15. Each is 12 + 1 + 7 = 20 characters, as wide as the floor.
  std::vector<std::string> rows;
  for (int i = 0; i < 14; ++i) rows.push_back(std::string(12, ' ') + wall + std::string(7, ' '));
  rows.push_back(std::string(20, '#'));
  return rows;
}

// The player's right edge 0.03 short of the wall.
constexpr float kNextToWall = 12.0f - 0.375f - 0.03f;

class WallTest : public PlayerScene {
 protected:
  Player& BuildAtWall(char wall, bool allow, float height = 9.0f) {
    // The entry must be in place before Build, which copies extraLegend_ into the map. Platform is
    // in the controller's collision mask too, so what changes is the layer.
    if (wall == 'X') extraLegend_ = {"X solid layer=Platform"};
    return Build(WallLevel(wall), {kNextToWall, height}, [&](Player& p) { p.allowSlideWall = allow; });
  }
  // Falls pushing into the wall until the slide is under way.
  void SlideDown(Player& p) {
    // D is still held on return; callers release it when the push should end.
    Press(Key::D);
    Step(40);
    ASSERT_TRUE(p.wallSliding);
    ASSERT_TRUE(controller_->collisions.right);
  }
};

struct SlideCase {
  const char* what;
  char wall;
  bool allowSlideWall;
  bool push;     // holding the key towards the wall
  bool rising;   // moving up at the time
  bool slides;
};

class WallSlideTest : public WallTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(WallSlideTest, OnlyAFallPushingIntoAGroundWallSlides) {
  const SlideCase& c = GetParam();
  Player& p = BuildAtWall(c.wall, c.allowSlideWall);
  if (c.push) Press(Key::D);
  Step(2);
  // Latches a slide seen on any of the 30 frames, even one that has ended by the last.
  bool slid = false;
  for (int i = 0; i < 30; ++i) {
    // Set again before each frame, so that gravity cannot turn the rise into a fall.
    if (c.rising) p.velocity.y = 8.0f;
    Step();
    slid = slid || p.wallSliding;
  }
  EXPECT_EQ(slid, c.slides) << c.what;
  if (c.slides) {
    EXPECT_FLOAT_EQ(p.velocity.y, -p.wallSlideSpeedMax) << "the slide is capped";
    EXPECT_EQ(Plays("wall_slide_loop"), 1) << "one loop for the slide";
  } else {
    EXPECT_EQ(Plays("wall_slide_loop"), 0) << c.what;
  }
}

// Each row after the first changes one condition of the first, so a failing row points at the
// condition that was ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, WallSlideTest,
    ::testing::Values(SlideCase{"falling while pushing into the wall", '#', true, true, false, true},
                      SlideCase{"falling along the wall without pushing", '#', true, false, false, false},
                      SlideCase{"rising while pushing", '#', true, true, true, false},
                      SlideCase{"a wall on another layer", 'X', true, true, false, false},
                      SlideCase{"not allowed", '#', false, true, false, false}));

TEST_F(WallTest, AfterThePushStopsItSticksForTheStickTimeThenFallsFree) {
  // Starts at 13 rather than 9 to leave height for the slide, the stick time and the free fall
  // after it.
  Player& p = BuildAtWall('#', true, 13.0f);
  SlideDown(p);
  Release(Key::D);
  const float x = At().x;
  int stuck = 0;
  // The limit of 60 ends the loop if the slide never does; the count check then fails.
  while (p.wallSliding && stuck < 60) {
    Step();
    ++stuck;
    EXPECT_EQ(p.velocity.x, 0.0f) << "held at the wall";
  }
  // 0.25 s of stick, plus the frame that finds it over.
  EXPECT_NEAR(stuck, 16, 1);
  EXPECT_EQ(At().x, x);
  Step(10);
  EXPECT_LT(p.velocity.y, -p.wallSlideSpeedMax) << "falls free";
  for (const auto& voice : audio_->Voices()) EXPECT_NE(voice.clip, "wall_slide_loop") << "the loop stopped with the slide";
}

struct WallJumpCase {
  const char* what;
  bool autoRun;
  Key key;            // held at the jump (Key::Unknown: none)
  engine::Vec2 v;     // expected velocity
  bool turns;         // the character turns to face away
};

class WallJumpTest : public WallTest, public ::testing::WithParamInterface<WallJumpCase> {};

TEST_P(WallJumpTest, TheInputPicksTheWallJump) {
  const WallJumpCase& c = GetParam();
  extraLegend_.clear();
  Player& p = Build(WallLevel('#'), {kNextToWall, 13.0f}, [&](Player& p) {
    p.allowSlideWall = true;
    p.AutoRun = c.autoRun;
  });
  SlideDown(p);
  Release(Key::D);
  if (c.key != Key::Unknown) Press(c.key);
  // Lets the player read the changed key. With D up it is the stick time, about 15 frames, that
  // keeps it on the wall.
  Step();
  ASSERT_TRUE(p.wallSliding) << "still on the wall (pushing, or stuck)";
  audio_->Clear();
  const float inputBefore = p.input.x;
  // Called directly and checked before another frame runs, so the velocities can be compared
  // exactly.
  p.Jump();
  EXPECT_EQ(p.velocity.x, c.v.x) << c.what;
  EXPECT_EQ(p.velocity.y, c.v.y) << c.what;
  EXPECT_EQ(p.isFacingRight, !c.turns) << c.what;
  EXPECT_EQ(object_->transform().LocalScale().x > 0.0f, !c.turns) << c.what;
  EXPECT_EQ(p.timeToWallUnstick, 0.0f);
  EXPECT_EQ(Plays("jump"), 1);
  if (c.autoRun) {
    EXPECT_EQ(p.input.x, -inputBefore) << "auto-run reverses";
  }
}

// The wall is on the right, so the x velocity is negative in every row, even for the climb, which
// keeps facing the wall.
INSTANTIATE_TEST_SUITE_P(
    Cases, WallJumpTest,
    ::testing::Values(WallJumpCase{"pushing into the wall climbs", false, Key::D, {-3, 10}, false},
                      WallJumpCase{"no input jumps off", false, Key::Unknown, {-3, 6}, true},
                      WallJumpCase{"pushing away leaps", false, Key::A, {-15, 9}, true},
                      WallJumpCase{"auto-run always leaps and turns back", true, Key::Unknown, {-15, 9}, true}));

}  // namespace
}  // namespace game::player_test
