// Running and jumping: the jump formulas, the apex at 60 frames per second, variable jump height,
// the air-jump allowance, swim strokes, auto-run, pause and the grenade's launch angle.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "game/flow/game_manager.h"
#include "tests/game/player/player_scene.h"

namespace game::player_test {
namespace {

using engine::Key;

// A floor of one row: its top is at y = 1.
const std::vector<std::string> kFlat = {
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "##############################",
};

// A ledge 3 high for x < 10, the floor at y = 1 beyond it.
const std::vector<std::string> kLedge = {
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "##########                    ",
    "##########                    ",
    "##############################",
};

// A pool two tiles deep over the floor, from x = 4 to x = 14.
const std::vector<std::string> kPool = {
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "    ~~~~~~~~~~                ",
    "    ~~~~~~~~~~                ",
    "##############################",
};

// A hill: flat from x = 0, up a 45 degree slope from x = 8 to 10, flat on top to x = 14, down to
// x = 16 and flat again.
const std::vector<std::string> kHill = {
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "         /####\\               ",
    "        /######\\              ",
    "##############################",
};

using PlayerMovementTest = PlayerScene;

TEST_F(PlayerMovementTest, DefaultParametersGiveTheJumpFormulasAndLogThem) {
  engine::LogCapture log;
  Player& p = Build(kFlat, {5, 1 + kHalfHeight});
  EXPECT_FLOAT_EQ(p.gravity, -37.5f);
  EXPECT_FLOAT_EQ(p.maxJumpVelocity, 15.0f);
  EXPECT_NEAR(p.minJumpVelocity, std::sqrt(75.0f), 1e-5f);
  EXPECT_TRUE(log.Has("Gravity: -37.5  Jump Velocity: 15"));
  // The creation step ends with a small hop.
  EXPECT_NEAR(p.velocity.y, std::sqrt(75.0f), 1e-5f);
}

TEST_F(PlayerMovementTest, AHeldGroundJumpPeaksAt2875At60FramesPerSecond) {
  Build(kFlat, {5, 1 + kHalfHeight});
  ASSERT_TRUE(Settle());
  const float ground = At().y;
  Press(Key::Space);
  float top = ground;
  for (int i = 0; i < 60; ++i) {
    Step();
    top = std::max(top, At().y);
  }
  EXPECT_NEAR(top - ground, 2.875f, 1e-3f);
  EXPECT_EQ(Plays("jump"), 1);
}

struct ReleaseCase {
  const char* what;
  int framesBeforeRelease;  // frames of the held jump before the key comes up
  bool cut;                 // the rise is cut to minJumpVelocity
};

class JumpOffTest : public PlayerScene, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(JumpOffTest, ReleasingTheKeyCutsOnlyAFastRise) {
  const ReleaseCase& c = GetParam();
  Player& p = Build(kFlat, {5, 1 + kHalfHeight});
  ASSERT_TRUE(Settle());
  Press(Key::Space);
  Step(c.framesBeforeRelease);
  const float before = p.velocity.y;
  Release(Key::Space);
  Step();
  // The release comes first in the frame, gravity after it.
  const float expected = (c.cut ? p.minJumpVelocity : before) + p.gravity * kDt;
  EXPECT_NEAR(p.velocity.y, expected, 1e-4f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, JumpOffTest,
                         ::testing::Values(ReleaseCase{"rising fast", 2, true},
                                           ReleaseCase{"rising slower than the short jump", 12, false},
                                           ReleaseCase{"falling", 30, false}));

struct AirJumpCase {
  const char* what;
  bool doubleJumpOnTheLedgeFirst;  // a ground jump and an air jump, landing on the ledge again
  bool groundJumpOff;              // leave the ledge by a ground jump instead of walking off
  int airJumps;                    // presses in the air that jump
};

class AirJumpTest : public PlayerScene, public ::testing::WithParamInterface<AirJumpCase> {};

TEST_P(AirJumpTest, OnlyAGroundJumpRestoresTheAllowance) {
  const AirJumpCase& c = GetParam();
  Build(kLedge, {8, 3 + kHalfHeight});
  ASSERT_TRUE(Settle());
  if (c.doubleJumpOnTheLedgeFirst) {
    Tap(Key::Space);
    Step(10);
    Tap(Key::Space);
    ASSERT_TRUE(Settle());
    ASSERT_NEAR(Feet(), 3.0f, 0.02f);
  }
  audio_->Clear();
  if (c.groundJumpOff) {
    // Held: a full jump, well clear of the ledge.
    Press(Key::Space);
    Press(Key::D);
    Step(30);
    Release(Key::Space);
  } else {
    Press(Key::D);
    // Off the edge and falling.
    for (int i = 0; i < 120 && controller_->collisions.below; ++i) Step();
    Step(3);
  }
  ASSERT_FALSE(controller_->collisions.below);
  const int groundJumps = Plays("jump");
  for (int press = 0; press < 3; ++press) {
    Tap(Key::Space);
    Step(4);
  }
  EXPECT_EQ(Plays("jump") - groundJumps, c.airJumps) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AirJumpTest,
    ::testing::Values(AirJumpCase{"a ground jump allows one air jump", false, true, 1},
                      AirJumpCase{"walking off at the start of the level leaves one", false, false, 1},
                      AirJumpCase{"walking off after a double jump leaves none", true, false, 0}));

TEST_F(PlayerMovementTest, AJumpInWaterIsAnUnlimitedStrokeEvenOnTheBottom) {
  Player& p = Build(kPool, {8, 1 + kHalfHeight}, [](Player& p) { p.WaterZoneParameter.minJumpHeight = 0.5f; });
  ASSERT_TRUE(Settle());
  ASSERT_EQ(p.PlayerState, Player::State::Water);
  ASSERT_TRUE(controller_->collisions.below);
  const float stroke = std::sqrt(2.0f * std::fabs(p.gravity) * 0.5f);
  EXPECT_NEAR(p.minJumpVelocity, stroke, 1e-5f);
  const int jumpsLeft = p.numberOfJumpLeft;
  for (int i = 0; i < 4; ++i) {
    Tap(Key::Space);
    Step(5);
  }
  EXPECT_EQ(p.numberOfJumpLeft, jumpsLeft) << "strokes leave the allowance alone";
  EXPECT_EQ(Plays("jump"), 0) << "no ground jump";
  // Every stroke splashes at a quarter of the volume.
  int strokes = 0;
  for (const auto& play : audio_->Recorded()) strokes += play.clip == "water_in" && std::fabs(play.volume - 0.25f) < 1e-4f;
  EXPECT_EQ(strokes, 4);
}

TEST_F(PlayerMovementTest, EnteringWaterDampsTheFallAndLeavingItHopsOut) {
  Player& p = Build(kPool, {8, 5 + kHalfHeight});
  float before = 0.0f;
  for (int i = 0; i < 120 && p.PlayerState != Player::State::Water; ++i) {
    before = p.velocity.y;
    Step();
  }
  ASSERT_EQ(p.PlayerState, Player::State::Water);
  ASSERT_LT(before, -10.0f);
  // The fall it had was multiplied by 0.1 before this frame's gravity.
  EXPECT_NEAR(p.velocity.y, before * 0.1f + p.gravity * kDt, 1e-4f);
  EXPECT_EQ(Plays("water_in"), 1);
  // Walk out to the right: a hop out of the water.
  Press(Key::D);
  for (int i = 0; i < 300 && p.PlayerState == Player::State::Water; ++i) Step();
  ASSERT_EQ(p.PlayerState, Player::State::Ground);
  EXPECT_EQ(Plays("water_out"), 1);
}

TEST_F(PlayerMovementTest, AutoRunKeepsRunningUntilDownAndTurnsWithTheKeys) {
  Player& p = Build(kFlat, {5, 1 + kHalfHeight}, [](Player& p) { p.AutoRun = true; });
  Step();
  EXPECT_EQ(p.input.x, 1.0f) << "the facing direction";
  Tap(Key::D);
  EXPECT_EQ(p.input.x, 1.0f) << "releasing an arrow keeps it running";
  Step(30);
  EXPECT_GT(p.velocity.x, 2.5f);
  Tap(Key::S);
  EXPECT_EQ(p.input, engine::Vec2(0, -1)) << "down stops it, and releasing down changes nothing";
  Tap(Key::A);
  EXPECT_EQ(p.input, engine::Vec2(-1, 0));
  EXPECT_LT(object_->transform().LocalScale().x, 0.0f) << "turned to the left";
}

TEST_F(PlayerMovementTest, ATimeScaleOfZeroFreezesMotionSmoothingFuelAndEnergy) {
  Player& p = Build(kFlat, {5, 1 + kHalfHeight});
  ASSERT_TRUE(Settle());
  Press(Key::D);
  Step(20);
  Press(Key::R);  // sprint
  Step();
  Release(Key::R);
  Press(Key::T);  // jetpack
  Step(10);
  ASSERT_TRUE(p.isRunning);
  ASSERT_TRUE(p.isUsingJetpack);
  scene_->time().timeScale = 0.0f;
  const engine::Vec3 at = At();
  const engine::Vec3 v = p.velocity;
  const float smoothing = p.velocityXSmoothing;
  const float fuel = p.jetpackEnegry;
  const float energy = p.runningEnegry;
  Step(30);
  EXPECT_EQ(At(), at);
  EXPECT_EQ(p.velocity.x, v.x);
  EXPECT_EQ(p.velocityXSmoothing, smoothing);
  EXPECT_EQ(p.jetpackEnegry, fuel);
  EXPECT_EQ(p.runningEnegry, energy);
}

// Makes grenades as a template would: a dynamic body with a small circle.
engine::GameObject* MakeGrenade(engine::Scene& s, const engine::TemplateRef&, engine::GameObject* parent) {
  engine::GameObject& g = s.CreateObject("Grenade", parent);
  g.AddComponent<engine::CircleCollider2D>();
  g.AddComponent<engine::Rigidbody2D>();
  return &g;
}

struct ThrowCase {
  const char* what;
  float facing;     // horizontal scale of the player
  float angle;      // expected launch angle
};

class ThrowGrenadeTest : public PlayerScene, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ThrowGrenadeTest, TheGrenadeStartsAtTheThrowAngleOnTheFacingSide) {
  const ThrowCase& c = GetParam();
  engine::LogCapture log;
  Player& p = Build(kFlat, {5, 1 + kHalfHeight}, [&](Player& p) {
    p.allowThrowGrenade = true;
    p._Grenade.name = "test/Grenade";
    // In the open, away from the player's own box.
    engine::GameObject& hand = scene_->CreateObject("ThrowPosition", object_);
    hand.transform().SetLocalPosition({1.5f, 3.0f, 0.0f});
    p.throwPosition = &hand;
    object_->transform().SetLocalScale({c.facing, 1, 1});
    scene_->CreateObject("GameManager").AddComponent<GameManager>();
  });
  scene_->SetTemplateFactory(MakeGrenade);
  ASSERT_TRUE(Settle());
  // Walk a step towards the facing side so the controller faces that way.
  Press(c.facing > 0 ? Key::D : Key::A);
  Step(5);
  Release(c.facing > 0 ? Key::D : Key::A);
  Step(30);
  GameManager::Instance->Bomb = 1;
  Press(Key::G);
  Step();
  std::vector<engine::Rigidbody2D*> grenades;
  scene_->FindAll(grenades);
  ASSERT_EQ(grenades.size(), 1u);
  EXPECT_NEAR(grenades[0]->transform().Rotation(), c.angle, 1e-3f) << c.what;
  Release(Key::G);
  Step();
  Tap(Key::G);
  EXPECT_EQ(GameManager::Instance->Bomb, 0) << "one grenade for one bomb";
  grenades.clear();
  scene_->FindAll(grenades);
  ASSERT_EQ(grenades.size(), 1u);
  char line[16];
  std::snprintf(line, sizeof line, "%g", c.angle);
  EXPECT_TRUE(log.Has(line)) << c.what;
  // The force acted along the launch direction.
  const engine::Vec2 v = grenades[0]->velocity;
  EXPECT_GT(v.Magnitude(), 0.0f);
  EXPECT_EQ(engine::Sign(v.x), engine::Sign(std::cos(c.angle * engine::kDegToRad))) << c.what;
  (void)p;
}

INSTANTIATE_TEST_SUITE_P(Cases, ThrowGrenadeTest,
                         ::testing::Values(ThrowCase{"facing right", 1.0f, 60.0f},
                                           ThrowCase{"facing left", -1.0f, 120.0f}));

// The surface height of kHill at x.
float HillAt(float x) {
  if (x < 8.0f || x > 16.0f) return 1.0f;
  if (x < 10.0f) return 1.0f + (x - 8.0f);
  if (x <= 14.0f) return 3.0f;
  return 3.0f - (x - 14.0f);
}

TEST_F(PlayerMovementTest, TheSpritesFeetMeetTheGroundOnFlatsAndSlopesBothWays) {
  Build(kHill, {3, 1 + kHalfHeight});
  ASSERT_TRUE(Settle());
  float worst = 0.0f;
  int onSlopes = 0;
  Press(Key::D);
  for (int i = 0; i < 600 && At().x < 19.0f; ++i) {
    Step();
    if (!controller_->collisions.below) continue;
    const float x = At().x;
    const float feet = spriteObject_->transform().Position().y;
    worst = std::max(worst, std::fabs(feet - HillAt(x)));
    if (controller_->collisions.slopeAngle > 0.0f) ++onSlopes;
  }
  Release(Key::D);
  EXPECT_GT(onSlopes, 20) << "the run crossed both slopes";
  // The box's bottom edge floats 0.375 above a 45 degree slope at its centre.
  EXPECT_LT(worst, 0.08f);
  EXPECT_GT(At().x, 18.0f);
  Step(30);
  EXPECT_NEAR(spriteObject_->transform().LocalPosition().y, -kHalfHeight, 1e-5f) << "back on the flat";
}


}  // namespace
}  // namespace game::player_test
