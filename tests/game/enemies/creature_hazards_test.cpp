// The small creatures: leaping fish, hanging monsters, one-hit fish, running fires, flame jets and
// aimed stones, in a small level with the managers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/spring_joint_2d.h"
#include "engine/render/line_renderer.h"
#include "game/enemies/chasing_stone.h"
#include "game/enemies/detect_monster_falling.h"
#include "game/combat/projectile.h"
#include "game/enemies/fire_ball_ai.h"
#include "game/enemies/fire_evil.h"
#include "game/enemies/fish_ai.h"
#include "game/enemies/flame_fire.h"
#include "game/enemies/monster_fish.h"
#include "game/enemies/monster_fish_detect.h"
#include "game/enemies/monster_iv.h"
#include "tests/game/flow/level_fixture.h"

namespace game::testing {
namespace {

// Shared builders for the creature tests. They add objects to scene_ and hand back references into
// it, so a test calls them inside the callback it gives BuildLevel, or afterwards, as the stone
// test does. Creature pointers are declared outside the callback because the checks need them once
// the level runs.
class CreatureHazardsTest : public LevelFixture {
 protected:
  engine::GameObject& Object(const std::string& name, engine::Vec3 at) {
    engine::GameObject& o = scene_->CreateObject(name);
    o.transform().SetPosition(at);
    return o;
  }
  // The box keeps its default size. A caller that needs a wider area sets size on the returned
  // reference.
  engine::BoxCollider2D& Trigger(engine::GameObject& o) {
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    box.isTrigger = true;
    return box;
  }
  // A fish in the water far from the player: a kinematic body with a trigger box.
  MonsterFish& Fish(engine::Vec2 direction) {
    // The respawn test compares against this spot, so moving the fish means changing its expected
    // 20 and -5 too.
    engine::GameObject& o = Object("Fish", {20, -5, 0});
    Trigger(o);
    // A kinematic body is not pulled down by gravity, so the fish stays put until its attack. The
    // tests read isKinematic() as "still waiting".
    o.AddComponent<engine::Rigidbody2D>().bodyType = engine::RigidbodyType2D::Kinematic;
    auto& fish = o.AddComponent<MonsterFish>();
    fish.Attackdirection = direction;
    fish.soundAttack = Clip("fish_attack");
    fish.soundDead = Clip("fish_dead");
    return fish;
  }
  // A monster hanging on a spring from an anchor above it, its rope drawn by a line.
  MonsterIV& Hanging(engine::Vec3 at) {
    // The rope's top is 3 units above the monster: one placed at y = 4 has its line start at y =
    // 7.
    engine::GameObject& top = Object("RopeTop", at + engine::Vec3{0, 3, 0});
    engine::GameObject& o = Object("Hanging", at);
    Trigger(o);
    o.AddComponent<engine::Rigidbody2D>().bodyType = engine::RigidbodyType2D::Kinematic;
    auto& joint = o.AddComponent<engine::SpringJoint2D>();
    // The same world point as RopeTop, worked out again from at. If the two offsets differ, the
    // rope is drawn to one place and the spring pulls towards another.
    joint.connectedAnchor = {at.x, at.y + 3};
    joint.autoConfigureConnectedAnchor = false;
    joint.frequency = 0.5f;
    o.AddComponent<engine::LineRenderer>().SetPositionCount(2);
    auto& monster = o.AddComponent<MonsterIV>();
    monster.linePoint = &top;
    monster.soundDead = Clip("monster_dead");
    return monster;
  }
  static bool CollidersOn(engine::GameObject& o) { return o.GetComponent<engine::BoxCollider2D>()->enabled(); }
};

// One row: the direction given to the fish, and the turn and leap expected from it. The expected
// rotation is the angle from "left" to the direction, in degrees, because an unturned fish points
// left. Up lies at 90 degrees and left at 180, so up gives 90 - 180 = -90, and up-left gives 135 -
// 180 = -45.
struct FishAim {
  const char* name;
  engine::Vec2 direction;
  float rotation;
  engine::Vec2 leap;  // the sign of the velocity just after the leap, per axis (0: about none)
};

class LeapingFishAimTest : public CreatureHazardsTest, public ::testing::WithParamInterface<FishAim> {};

TEST_P(LeapingFishAimTest, TurnsOntoItsDirectionAndLeapsAlongIt) {
  const FishAim& c = GetParam();
  MonsterFish* fish = nullptr;
  BuildLevel([&] { fish = &Fish(c.direction); });
  StartLevel();
  // The angle is already known after the start, before any attack. Attack() then has to put that
  // same angle on the transform.
  EXPECT_NEAR(fish->rotation(), c.rotation, 1e-3f);

  fish->Attack();
  EXPECT_NEAR(fish->transform().Rotation(), c.rotation, 1e-3f);
  auto* body = fish->gameObject().GetComponent<engine::Rigidbody2D>();
  // The two waits bracket the delay: at 0.3 s the fish must still be kinematic and silent, and at
  // 0.4 s it must have leapt and played its sound once.
  StepSeconds(0.3f);
  EXPECT_TRUE(body->isKinematic()) << "it waits delayAttack before the leap";
  EXPECT_EQ(Plays("fish_attack"), 0);
  StepSeconds(0.1f);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_EQ(Plays("fish_attack"), 1);
  Step(2);
  const engine::Vec2 v = body->velocity;
  // This matters most for the row with direction {0, 0}, where scaling a zero vector to unit
  // length would divide by zero.
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  // Multiplying by the expected sign turns both sides into one check: a leap to the left with v.x
  // = -4 gives -4 * -1 = 4, which is above 1.
  if (c.leap.x != 0) {
    EXPECT_GT(v.x * c.leap.x, 1.0f) << v.x;
  } else {
    EXPECT_NEAR(v.x, 0.0f, 0.5f);
  }
  // Rows with leap.y = 0 get no vertical check, since the body is no longer kinematic by now and
  // gravity may already be pulling it down.
  if (c.leap.y > 0) {
    EXPECT_GT(v.y, 1.0f) << "the push beats gravity at the start";
  }
}

// The zero direction expects the same turn and leap as Left, so the fallback is part of the tested
// behaviour.
INSTANTIATE_TEST_SUITE_P(Directions, LeapingFishAimTest,
                         ::testing::Values(FishAim{"Up", {0, 1}, -90, {0, 1}}, FishAim{"Left", {-1, 0}, 0, {-1, 0}},
                                           FishAim{"NoDirectionLeapsLeft", {0, 0}, 0, {-1, 0}},
                                           FishAim{"UpLeft", {-1, 1}, -45, {-1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreatureHazardsTest, ADeadFishScoresOnceCannotBeHitAndComesBackAtARespawn) {
  MonsterFish* fish = nullptr;
  MonsterFishDetect* detect = nullptr;
  BuildLevel([&] {
    fish = &Fish({0, 1});
    // With its 2 by 2 box this covers x from 1 to 3 and y from 0 to 2, where the player stands at
    // the start.
    engine::GameObject& d = Object("FishDetect", {2, 1, 0});
    Trigger(d).size = {2, 2};
    detect = &d.AddComponent<MonsterFishDetect>();
    detect->monster = &fish->gameObject();
  });
  // The tag has to be set before StartLevel, because the detector must have done its work and
  // removed itself by the time StartLevel returns.
  playerObject_->SetTag("Player");
  StartLevel();
  EXPECT_EQ(scene_->FindByName("FishDetect"), nullptr)
      << "the player stands in the detector: the fish attacks once and the detector goes";
  // Half a second is past the leap delay, so the fish is killed in flight. Killed earlier, it
  // would still be waiting, and the checks for zero velocity and for the return to kinematic would
  // prove nothing.
  StepSeconds(0.5f);
  const int points = gm_->Point;
  fish->TakeDamage(1, {}, nullptr);
  EXPECT_EQ(gm_->Point, points + 200);
  EXPECT_EQ(Plays("fish_dead"), 1);
  EXPECT_FALSE(CollidersOn(fish->gameObject()));
  EXPECT_EQ(fish->gameObject().GetComponent<engine::Rigidbody2D>()->velocity, engine::Vec2{});

  fish->OnPlayerRespawnInThisCheckPoint(nullptr, *player_);
  // The steps show that the fish also stays at its start: a body left dynamic would have begun to
  // sink by the time the position is read.
  Step(10);
  EXPECT_TRUE(CollidersOn(fish->gameObject()));
  EXPECT_TRUE(fish->gameObject().GetComponent<engine::Rigidbody2D>()->isKinematic()) << "it waits in the water again";
  EXPECT_EQ(fish->transform().Rotation(), 0.0f);
  EXPECT_NEAR(fish->transform().Position().x, 20.0f, 1e-4f);
  EXPECT_NEAR(fish->transform().Position().y, -5.0f, 1e-4f);
}

TEST_F(CreatureHazardsTest, AHangingMonsterDropsOnEachEntryAndAKillCutsItLoose) {
  MonsterIV* monster = nullptr;
  DetectMonsterFalling* detect = nullptr;
  engine::GameObject* detectObject = nullptr;
  BuildLevel([&] {
    monster = &Hanging({30, 4, 0});
    // Far below the player, so that physics reports no contact of its own and the entries counted
    // below are the ones the test makes by hand.
    detectObject = &Object("FallDetect", {30, -20, 0});
    Trigger(*detectObject);
    detect = &detectObject->AddComponent<DetectMonsterFalling>();
    detect->monsterIV = &monster->gameObject();
    detect->soundShowUp = Clip("show_up");
  });
  StartLevel();
  auto* body = monster->gameObject().GetComponent<engine::Rigidbody2D>();
  auto* line = monster->gameObject().GetComponent<engine::LineRenderer>();
  EXPECT_NEAR(line->WorldPoint(0).y, 7.0f, 1e-4f) << "the rope starts at linePoint";

  Step(5);
  EXPECT_NEAR(monster->transform().Position().y, 4.0f, 1e-4f) << "a kinematic end keeps the spring still";
  engine::Collider& playerBox = *playerObject_->GetComponent<engine::Collider>();
  detect->OnTriggerEnter(playerBox);
  EXPECT_EQ(Plays("show_up"), 0) << "only an object tagged Player wakes it";
  playerObject_->SetTag("Player");
  detect->OnTriggerEnter(playerBox);
  detect->OnTriggerEnter(playerBox);
  EXPECT_EQ(Plays("show_up"), 2) << "every entry replays the sound";
  EXPECT_FALSE(body->isKinematic());
  // The spring pulls the monster back up after the drop, so its last position would say little.
  // The lowest point over all the steps is kept instead.
  float lowest = 4.0f;
  for (int i = 0; i < 120; ++i) {
    Step();
    lowest = std::min(lowest, monster->transform().Position().y);
  }
  EXPECT_LT(lowest, 3.0f) << "released, it drops";
  EXPECT_GT(lowest, -2.0f) << "and the spring holds it (a free fall would take it below -3)";

  // Killed before the drop was stepped: it must still fall out of the level.
  body->bodyType = engine::RigidbodyType2D::Kinematic;
  const int points = gm_->Point;
  monster->TakeDamage(1, {}, nullptr);
  EXPECT_EQ(gm_->Point, points + 200);
  EXPECT_FALSE(CollidersOn(monster->gameObject()));
  // Left enabled, the spring would hold the body up as it did above, and the dead monster would
  // hang in place instead of falling.
  EXPECT_FALSE(monster->gameObject().GetComponent<engine::SpringJoint2D>()->enabled());
  EXPECT_FALSE(line->enabled()) << "the rope is hidden";
  // The kill first makes the monster hop, so the height to fall from is taken a few steps later.
  Step(4);
  const float yAfterHop = monster->transform().Position().y;
  StepSeconds(1.5f);
  EXPECT_LT(monster->transform().Position().y, yAfterHop - 2.0f) << "it falls once cut loose";

  // The respawn has to undo each part of the death: the body is kinematic again, the collider and
  // the rope are back on, and the height is the original 4.
  monster->OnPlayerRespawnInThisCheckPoint(nullptr, *player_);
  Step(3);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_TRUE(CollidersOn(monster->gameObject()));
  EXPECT_TRUE(line->enabled());
  EXPECT_NEAR(monster->transform().Position().y, 4.0f, 1e-3f) << "back where it hung, and still";
}

TEST_F(CreatureHazardsTest, AFlameHurtsAPlayerStandingInItOncePerBurst) {
  FlameFire* flame = nullptr;
  BuildLevel([&] {
    engine::GameObject& o = Object("Flame", {2, 1, 0});
    Trigger(o).size = {2, 2};
    flame = &o.AddComponent<FlameFire>();
    flame->fireRate = 3.0f;
    flame->damageToPlayer = 10.0f;
  });
  StartLevel();
  const int full = player_->Health();
  EXPECT_FALSE(flame->isFiring());
  // The first burst comes fireRate seconds after the flame's start (one frame before StartLevel's 2 s).
  StepSeconds(1.5f);
  EXPECT_TRUE(flame->isFiring() || player_->Health() < full);
  StepSeconds(1.0f);
  EXPECT_EQ(player_->Health(), full - 10) << "one burst, many physics steps of contact, one hit";
  EXPECT_FALSE(flame->isFiring());
  // This brings the flame to about 7.5 s (2 + 1.5 + 1 + 3). Whether the next burst has landed by
  // then is left open, hence a range of 10 to 20 lost points instead of one value.
  StepSeconds(3.0f);
  EXPECT_LE(player_->Health(), full - 10);
  EXPECT_GE(player_->Health(), full - 20) << "at most one more hit for the next burst";
}

TEST_F(CreatureHazardsTest, AStoppedFlameIsHarmless) {
  FlameFire* flame = nullptr;
  BuildLevel([&] {
    // Placed at x = 50, away from the player, so that the contact made by hand below is the one
    // being tested.
    engine::GameObject& o = Object("Flame", {50, 1, 0});
    Trigger(o);
    flame = &o.AddComponent<FlameFire>();
  });
  StartLevel();
  flame->Fire();
  EXPECT_TRUE(flame->isFiring());
  // The message is sent by name, and its result is checked so that a handler that no longer
  // answers to "Stopped" fails here.
  EXPECT_TRUE(flame->gameObject().SendMessage("Stopped"));
  EXPECT_FALSE(flame->isFiring());
  const int full = player_->Health();
  flame->OnTriggerStay(*playerObject_->GetComponent<engine::Collider>());
  EXPECT_EQ(player_->Health(), full);
}

// One row: the horizontal scale the fire is placed with and the direction it must run in, -1 for
// left and +1 for right.
struct FireRun {
  const char* name;
  float scaleX;
  float direction;
};

class FireRunnerTest : public CreatureHazardsTest, public ::testing::WithParamInterface<FireRun> {};

TEST_P(FireRunnerTest, RunsAwayFromItsScaleSign) {
  FireEvil* fire = nullptr;
  BuildLevel([&] {
    engine::GameObject& o = Object("Fire", {10, 1, 0});
    o.transform().SetLocalScale({GetParam().scaleX, 1, 1});
    fire = &o.AddComponent<FireEvil>();
  });
  // The direction is read after a first step, and the starting x is taken at the same moment so
  // that the distance below covers exactly 60 steps.
  Step();
  EXPECT_EQ(fire->direction(), GetParam().direction);
  const float x = fire->transform().Position().x;
  Step(60);
  EXPECT_NEAR(fire->transform().Position().x - x, 5.0f * GetParam().direction, 0.01f);
}

// A scale of 0 is grouped with the negative ones and runs right. A plain sign function would give
// 0 there and leave the fire standing.
INSTANTIATE_TEST_SUITE_P(Scales, FireRunnerTest,
                         ::testing::Values(FireRun{"Positive", 1, -1}, FireRun{"Negative", -1, 1}, FireRun{"Zero", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreatureHazardsTest, ARunningFireGoesOutOffScreenAndComesBackAtARespawn) {
  FireEvil* fire = nullptr;
  BuildLevel([&] { fire = &Object("Fire", {10, 1, 0}).AddComponent<FireEvil>(); });
  Step();
  fire->OnLeftScreen();
  EXPECT_FALSE(fire->gameObject().activeSelf());
  // No step follows the respawn, because a fire that is running again would have moved away from x
  // = 10 before the check.
  fire->OnPlayerRespawnInThisCheckPoint(nullptr, *player_);
  EXPECT_TRUE(fire->gameObject().activeSelf());
  EXPECT_NEAR(fire->transform().Position().x, 10.0f, 1e-4f);
}

TEST_F(CreatureHazardsTest, AStoneFliesAtWhereThePlayerWasAtItsStart) {
  BuildLevel();
  StartLevel();
  // The offset from the stone at (-1, 1) to the player at (2, 5) is (3, 4), of length 5, so the
  // unit direction must be (0.6, 0.8).
  playerObject_->transform().SetPosition({2, 5, 0});
  engine::GameObject& o = Object("Stone", {-1, 1, 0});
  auto& stone = o.AddComponent<ChasingStone>();
  Step();
  EXPECT_NEAR(stone.direction.x, 0.6f, 1e-4f);
  EXPECT_NEAR(stone.direction.y, 0.8f, 1e-4f);
  // The speed is checked as a range from 2 to 3, so the flight below is judged by its slope and
  // not by its distance.
  EXPECT_GE(stone.speed(), 2.0f);
  EXPECT_LE(stone.speed(), 3.0f);
  // With the player moved to the other side, a stone that aimed again would turn. The slope must
  // stay 0.6 / 0.8 = 0.75.
  playerObject_->transform().SetPosition({-30, -30, 0});
  const engine::Vec3 before = o.transform().Position();
  Step(30);
  const engine::Vec3 moved = o.transform().Position() - before;
  EXPECT_NEAR(moved.x / moved.y, 0.75f, 1e-3f) << "it does not steer";

  // Created on top of the player: it stays put instead of flying off along a NaN.
  engine::GameObject& onTop = Object("StoneOnPlayer", playerObject_->transform().Position());
  auto& still = onTop.AddComponent<ChasingStone>();
  Step(10);
  EXPECT_EQ(still.direction, engine::Vec2{});
  EXPECT_NEAR(onTop.transform().Position().x, -30.0f, 1e-4f);
}

TEST_F(CreatureHazardsTest, AOneHitFishDiesToAnythingAndComesBack) {
  FishAI* fish = nullptr;
  BuildLevel([&] {
    fish = &Object("FishAI", {12, 1, 0}).AddComponent<FishAI>();
    fish->deadSound = Clip("fish_dead");
    fish->deadSoundVolume = 0.25f;
  });
  StartLevel();
  // Moved off its start, so that finding it at x = 12 after the respawn shows that the position
  // was restored and not merely kept.
  fish->transform().SetPosition({14, 3, 0});
  // An amount of 0 must still kill: what counts is being hit, not the damage.
  fish->TakeDamage(0, {}, nullptr);
  EXPECT_FALSE(fish->gameObject().activeSelf());
  EXPECT_EQ(Plays("fish_dead"), 1);
  EXPECT_FLOAT_EQ(LastVolume("fish_dead"), 0.25f);
  fish->OnPlayerRespawnInThisCheckPoint(nullptr, *player_);
  EXPECT_TRUE(fish->gameObject().activeSelf());
  EXPECT_NEAR(fish->transform().Position().x, 12.0f, 1e-4f);
}

TEST_F(CreatureHazardsTest, AFireballFacesItsVerticalMotionAndKeepsItsSize) {
  FireBallAI* ball = nullptr;
  BuildLevel([&] {
    engine::GameObject& o = Object("FireBall", {8, 0, 0});
    // A size other than 1 shows that the flip changes the sign alone. A ball that set its scale to
    // plain 1 or -1 would fail the checks for 2 and -2.
    o.transform().SetLocalScale({2, 2, 1});
    ball = &o.AddComponent<FireBallAI>();
  });
  Step();
  EXPECT_EQ(ball->transform().LocalScale().y, -2.0f) << "standing still shows the falling side";
  // The ball is moved by hand between steps, and the next step has to notice the change in height:
  // up gives a positive y scale, down a negative one.
  ball->transform().Translate({0, 0.5f, 0});
  Step();
  EXPECT_EQ(ball->transform().LocalScale().y, 2.0f);
  EXPECT_EQ(ball->transform().LocalScale().x, 2.0f);
  ball->transform().Translate({0, -0.5f, 0});
  Step();
  EXPECT_EQ(ball->transform().LocalScale().y, -2.0f);
}

// One row: the ball's isKillByProjectile setting, what the instigator is, and whether the hit must
// put the ball out.
struct FireballHit {
  const char* name;
  bool killByProjectile;
  bool instigatorIsShot;
  bool instigatorIsNull;
  bool putOut;
};

class FireballHitTest : public CreatureHazardsTest, public ::testing::WithParamInterface<FireballHit> {};

TEST_P(FireballHitTest, OnlyAShotInstigatorPutsItOut) {
  const FireballHit& c = GetParam();
  FireBallAI* ball = nullptr;
  engine::GameObject* instigator = nullptr;
  BuildLevel([&] {
    ball = &Object("FireBall", {8, 0, 0}).AddComponent<FireBallAI>();
    ball->isKillByProjectile = c.killByProjectile;
    instigator = &Object("Instigator", {0, 0, 0});
    // The Projectile component is what makes the instigator a shot. Without it, the same object
    // stands for a shooter or a blast.
    if (c.instigatorIsShot) instigator->AddComponent<Projectile>();
  });
  Step();
  ball->TakeDamage(100, {1, 1}, c.instigatorIsNull ? nullptr : instigator);
  EXPECT_EQ(ball->gameObject().activeSelf(), !c.putOut);
  // Run for every row, so the respawn must also leave a ball that was not put out active.
  ball->OnPlayerRespawnInThisCheckPoint(nullptr, *player_);
  EXPECT_TRUE(ball->gameObject().activeSelf());
}

// The ball goes out when it may be killed by projectiles and the instigator is a shot. Each other
// row breaks one of these conditions, and the 100 damage does not make up for it.
INSTANTIATE_TEST_SUITE_P(Hits, FireballHitTest,
                         ::testing::Values(FireballHit{"Shot", true, true, false, true},
                                           FireballHit{"ShooterOrBlast", true, false, false, false},
                                           FireballHit{"NoInstigator", true, false, true, false},
                                           FireballHit{"ShotButNotKillable", false, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
