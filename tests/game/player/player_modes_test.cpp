// Ladders, jetpack, sprint and slide, hanging.

#include <gtest/gtest.h>

#include <cmath>

#include "game/flow/game_manager.h"
#include "tests/game/player/player_scene.h"

namespace game::player_test {
namespace {

using engine::Key;

std::vector<std::string> Rows(int height, const std::string& floor = "##############################") {
  std::vector<std::string> rows(static_cast<std::size_t>(height - 1), std::string(floor.size(), ' '));
  rows.push_back(floor);
  return rows;
}

// ---- ladders

// A floor at y = 1, a slab of ground from y = 5 to 6 across the level, and a ladder from the
// floor to y = 9 at x = 10..11 passing through the slab.
class LadderTest : public PlayerScene {
 protected:
  Player& BuildLadder(float x = 10.5f) {
    std::vector<std::string> rows = Rows(12);
    rows[rows.size() - 6] = std::string(30, '#');
    return Build(rows, {x, 1 + kHalfHeight}, [&](Player&) {
      engine::GameObject& ladder = scene_->CreateObject("Ladder");
      ladder.SetTag("Ladder");
      ladder.transform().SetPosition({10.5f, 5.0f, 0.0f});
      auto& box = ladder.AddComponent<engine::BoxCollider2D>();
      box.isTrigger = true;
      box.size = {1.0f, 8.0f};
      // The floor lets a climbing player through only when the game manager holds that player.
      scene_->CreateObject("GameManager").AddComponent<GameManager>();
    });
  }
};

TEST_F(LadderTest, ClimbsThroughTheSlabButCannotStepOrJumpOffInsideIt) {
  Player& p = BuildLadder();
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(p.isInLadderZone);
  Press(Key::W);
  Step();
  ASSERT_TRUE(p.isClimbing);
  EXPECT_FLOAT_EQ(p.velocity.y, p.climbSpeed);
  // Up into the slab (y 5..6): the body overlaps solid ground.
  for (int i = 0; i < 300 && At().y < 5.5f; ++i) Step();
  ASSERT_GE(At().y, 5.5f);
  Press(Key::D);
  Step();
  EXPECT_EQ(p.input.x, 0.0f) << "no step sideways inside the slab";
  Release(Key::D);
  Tap(Key::Space);
  EXPECT_TRUE(p.isClimbing) << "no jump off inside the slab";
  // Releasing the arrow held it on the ladder; climb on.
  Release(Key::W);
  Step();
  Press(Key::W);
  // Above the slab the box is clear again.
  for (int i = 0; i < 300 && Feet() < 6.5f; ++i) Step();
  ASSERT_GE(Feet(), 6.5f);
  Press(Key::Space);
  Step();
  EXPECT_FALSE(p.isClimbing) << "a ladder jump";
  EXPECT_NEAR(p.velocity.y, p.minJumpVelocity + p.gravity * kDt, 1e-4f);
}

TEST_F(LadderTest, ReleasingWHoldsOnTheLadderAndFreezesTheClimbPose) {
  Player& p = BuildLadder();
  ASSERT_TRUE(Settle());
  Press(Key::W);
  Step(20);
  Release(Key::W);
  Step();
  const float y = At().y;
  Step(20);
  EXPECT_EQ(At().y, y) << "no gravity on the ladder";
  EXPECT_TRUE(p.isClimbing);
  EXPECT_FALSE(anim_->enabled()) << "the climb pose stands still";
}

TEST_F(LadderTest, UpOutsideALadderZoneOnlyEndsAHang) {
  Player& p = BuildLadder(3.0f);
  ASSERT_TRUE(Settle());
  p.isClimbOnTop = true;
  Tap(Key::W);
  EXPECT_FALSE(p.isClimbing);
  EXPECT_FALSE(p.isClimbOnTop);
}

TEST_F(LadderTest, LeavingTheZoneWhileClimbingDropsIntoGravityAtOnce) {
  Player& p = BuildLadder();
  ASSERT_TRUE(Settle());
  // Held: up past the ladder's top at y = 9.
  Press(Key::W);
  for (int i = 0; i < 300 && p.isInLadderZone; ++i) Step();
  ASSERT_FALSE(p.isInLadderZone);
  EXPECT_FALSE(p.isClimbing);
  const float v = p.velocity.y;
  Step();
  EXPECT_NEAR(p.velocity.y, v + p.gravity * kDt, 1e-4f);
}

// ---- jetpack

using JetpackTest = PlayerScene;

TEST_F(JetpackTest, AFullTankLastsFourSecondsOfFlightAtJetpackForce) {
  Player& p = Build(Rows(40), {5, 1 + kHalfHeight});
  ASSERT_TRUE(Settle());
  Press(Key::T);
  Step();
  ASSERT_TRUE(p.isUsingJetpack);
  int frames = 1;
  while (p.isUsingJetpack && frames < 600) {
    const float y = At().y;
    Step();
    ++frames;
    if (p.isUsingJetpack) {
      EXPECT_NEAR(At().y - y, p.jetpackForce * kDt, 1e-4f);
    }
  }
  EXPECT_NEAR(frames, 240, 1) << "100 fuel at 25 per second";
  EXPECT_EQ(p.jetpackEnegry, 0.0f);
  Release(Key::T);
  Step();
  Tap(Key::T);
  EXPECT_FALSE(p.isUsingJetpack) << "an empty tank does not fire";
}

TEST_F(JetpackTest, TheTankNeverHoldsMoreThan100AndRefillsOnlyAfterALanding) {
  Player& p = Build(Rows(12), {5, 3}, [](Player& p) {
    p.jetpackEnegry = 150.0f;
    p.allowAutoRecharge = true;
  });
  Step();
  EXPECT_EQ(p.jetpackEnegry, 100.0f) << "clamped at once";
  ASSERT_TRUE(Settle());
  Press(Key::T);
  Step(60);
  Release(Key::T);
  Step();
  ASSERT_NEAR(p.jetpackEnegry, 75.0f, 0.5f);
  // No refill while airborne after the firing...
  const float airborne = p.jetpackEnegry;
  Step(5);
  EXPECT_EQ(p.jetpackEnegry, airborne);
  // ...but once on the ground, 7 per second up to the top.
  ASSERT_TRUE(Settle());
  const float landed = p.jetpackEnegry;
  StepSeconds(1.0f);
  EXPECT_NEAR(p.jetpackEnegry - landed, 7.0f, 0.1f);
  StepSeconds(5.0f);
  EXPECT_EQ(p.jetpackEnegry, 100.0f);
}

// ---- sprint and slide

struct SprintCase {
  const char* what;
  bool moving;
  bool airborne;
  bool inWater;
  float energy;
  bool starts;
};

class SprintStartTest : public PlayerScene, public ::testing::WithParamInterface<SprintCase> {};

TEST_P(SprintStartTest, ASprintNeedsGroundSpeedAndTenEnergy) {
  const SprintCase& c = GetParam();
  std::vector<std::string> rows = Rows(10);
  if (c.inWater) rows[rows.size() - 2] = std::string(30, '~');
  Player& p = Build(rows, {5, 1 + kHalfHeight}, [&](Player& p) { p.runningEnegry = c.energy; });
  ASSERT_TRUE(Settle());
  if (c.moving) {
    Press(Key::D);
    Step(10);
  }
  if (c.airborne) {
    Press(Key::Space);
    Step(5);
  }
  p.RunAndSlide();
  EXPECT_EQ(p.isRunning, c.starts) << c.what;
  EXPECT_FALSE(p.isSliding) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, SprintStartTest,
                         ::testing::Values(SprintCase{"running on the ground", true, false, false, 10.0f, true},
                                           SprintCase{"standing still", false, false, false, 100.0f, false},
                                           SprintCase{"in the air", true, true, false, 100.0f, false},
                                           SprintCase{"in water", true, false, true, 100.0f, false},
                                           SprintCase{"less than 10 energy", true, false, false, 9.9f, false}));

using SprintTest = PlayerScene;

TEST_F(SprintTest, ASprintRunsFasterAndEndsWhenTheCharacterStopsThenRechargesASecondLater) {
  Player& p = Build(Rows(10, std::string(200, '#')), {5, 1 + kHalfHeight});
  ASSERT_TRUE(Settle());
  Press(Key::D);
  Step(10);
  Tap(Key::R);
  ASSERT_TRUE(p.isRunning);
  Step(60);
  EXPECT_NEAR(p.velocity.x, p.runningSpeed, 0.01f);
  EXPECT_NEAR(p.runningEnegry, 100.0f - 30.0f * 62.0f / 60.0f, 0.5f);
  // Stopping the push ends the sprint (the key release stops it at once).
  Release(Key::D);
  Step();
  EXPECT_FALSE(p.isRunning);
  const float spent = p.runningEnegry;
  StepSeconds(0.9f);
  EXPECT_EQ(p.runningEnegry, spent) << "no recharge in the first second";
  StepSeconds(1.1f);
  // Two seconds after the end, one of them recharging.
  EXPECT_NEAR(p.runningEnegry - spent, 10.0f, 0.3f);
}

TEST_F(SprintTest, ASprintEndsByItselfWhenTheCharacterSlowsDown) {
  Player& p = Build(Rows(10), {5, 1 + kHalfHeight});
  ASSERT_TRUE(Settle());
  // Input set straight, not by keys, so no StopMove ends the sprint.
  p.input = {1.0f, 0.0f};
  Step(10);
  p.RunAndSlide();
  ASSERT_TRUE(p.isRunning);
  p.input = {0.0f, 0.0f};
  int frames = 0;
  while (p.isRunning && frames < 120) {
    Step();
    ++frames;
  }
  EXPECT_FALSE(p.isRunning);
  EXPECT_LT(std::fabs(p.velocity.x), 0.1f);
  EXPECT_GT(frames, 5) << "it slowed down first";
}

TEST_F(SprintTest, ASprintEndsWhenTheEnergyRunsOut) {
  Player& p = Build(Rows(10, std::string(200, '#')), {5, 1 + kHalfHeight});
  ASSERT_TRUE(Settle());
  Press(Key::D);
  Step(10);
  Tap(Key::R);
  int frames = 0;
  while (p.isRunning && frames < 600) {
    Step();
    ++frames;
  }
  EXPECT_NEAR(frames, 200, 2) << "100 energy at 30 per second";
  EXPECT_EQ(p.runningEnegry, 0.0f);
}

TEST_F(SprintTest, ASlideHalvesTheBoxKeepingItsBottomAndIsOneAtATime) {
  Player& p = Build(Rows(10, std::string(200, '#')), {5, 1 + kHalfHeight});
  ASSERT_TRUE(Settle());
  Press(Key::D);
  Step(10);
  Tap(Key::R);
  ASSERT_TRUE(p.isRunning);
  const float bottom = box_->bounds().min.y;
  Tap(Key::R);
  ASSERT_TRUE(p.isSliding);
  EXPECT_EQ(box_->size, engine::Vec2(0.75f, 0.75f));
  EXPECT_EQ(box_->offset, engine::Vec2(0.0f, -0.375f));
  EXPECT_NEAR(box_->bounds().min.y, bottom, 1e-4f) << "the feet stay where they were";
  EXPECT_NEAR(box_->bounds().max.y, bottom + 0.75f, 1e-4f);
  Tap(Key::R);
  EXPECT_EQ(Plays("slide"), 1) << "a slide during a slide is ignored";
  StepSeconds(0.5f);
  EXPECT_FALSE(p.isSliding);
  EXPECT_EQ(box_->size, engine::Vec2(0.75f, 1.5f));
  EXPECT_EQ(box_->offset, engine::Vec2(0.0f, 0.0f));
}

TEST_F(SprintTest, AutoRunAlwaysSlidesAndNeverSprints) {
  Player& p = Build(Rows(10, std::string(200, '#')), {5, 1 + kHalfHeight}, [](Player& p) { p.AutoRun = true; });
  ASSERT_TRUE(Settle());
  Step(10);
  Tap(Key::R);
  EXPECT_FALSE(p.isRunning);
  EXPECT_TRUE(p.isSliding);
}

// ---- hanging

// A floor at y = 1 and an overhang tagged "ClimbOnTop" from y = 5, from x = 4 to 12.
class HangTest : public PlayerScene {
 protected:
  Player& BuildOverhang() {
    extraLegend_ = {"O solid tag=ClimbOnTop layer=Ground"};
    std::vector<std::string> rows = Rows(10);
    rows[rows.size() - 6] = "    OOOOOOOO                  ";
    return Build(rows, {6, 1 + kHalfHeight}, [](Player& p) { p.allowClimbOnTop = true; });
  }
  // A held jump from the ground into the overhang.
  void JumpUp() {
    Press(Key::Space);
    Step(30);
    Release(Key::Space);
    Step();
  }
};

TEST_F(HangTest, OneHangPerAirbornePhaseRenewedByLanding) {
  Player& p = BuildOverhang();
  ASSERT_TRUE(Settle());
  JumpUp();
  ASSERT_TRUE(p.isClimbOnTop);
  const float y = At().y;
  Step(30);
  EXPECT_EQ(At().y, y) << "hangs under the overhang";
  // Moving along under it keeps the hang; the pose moves only while moving.
  Press(Key::D);
  Step(10);
  EXPECT_TRUE(p.isClimbOnTop);
  EXPECT_TRUE(anim_->enabled());
  Release(Key::D);
  Step(20);
  EXPECT_FALSE(anim_->enabled()) << "the hang pose freezes 0.1 s after the character stops";
  // A drop ends it; an air jump back up hits the overhang but does not hang again.
  Tap(Key::S);
  EXPECT_FALSE(p.isClimbOnTop);
  Step(3);
  Tap(Key::Space);
  Step(20);
  EXPECT_FALSE(p.isClimbOnTop) << "one hang per airborne phase";
  ASSERT_TRUE(Settle());
  JumpUp();
  EXPECT_TRUE(p.isClimbOnTop) << "renewed by the landing";
}

TEST_F(HangTest, MovingOutFromUnderTheOverhangDrops) {
  Player& p = BuildOverhang();
  ASSERT_TRUE(Settle());
  JumpUp();
  ASSERT_TRUE(p.isClimbOnTop);
  Press(Key::D);
  for (int i = 0; i < 300 && p.isClimbOnTop; ++i) Step();
  EXPECT_FALSE(p.isClimbOnTop);
  EXPECT_GT(At().x, 12.0f) << "past the end of the overhang";
  Step(5);
  EXPECT_LT(p.velocity.y, 0.0f) << "falls";
}

}  // namespace
}  // namespace game::player_test
