// The general enemy: hit counting, knock-back and its restart, death with the body switched off
// once gone, shooting, the stop on a win, and the respawn reset.

#include <gtest/gtest.h>

#include "engine/physics/box_collider_2d.h"
#include "game/enemies/enemy_ai.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace game::enemy_test {
namespace {

using nlohmann::json;

// Tests on one enemy named "Shooter", which ShooterAt places and Enemy() looks up by that name.
// Most of them switch off shooting or walking in the overrides so that the part under test is not
// disturbed.
class EnemyAITest : public EnemyLevel {
 protected:
  // A general enemy built as the slime template builds it, with overrides.
  static json ShooterAt(engine::Vec2 at, const json& fields = json::object()) {
    json entry = {{"type", "EnemyAI"}};
    entry.update(fields);
    return Place("Shooter", "enemies/Shooter", at, json::array({entry}));
  }
  EnemyAI& Enemy() { return Get<EnemyAI>("Shooter"); }
};

// One row: the enemy's health settings, the damage of each hit, and the number of the hit that
// must kill.
struct HitCase {
  const char* name;
  const char* healthType;
  int maxHitToKill;
  float health;
  float damage;
  int hitsToKill;
};

class EnemyAIHits : public EnemyAITest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(EnemyAIHits, DiesAfterTheRightNumberOfHits) {
  const HitCase& c = GetParam();
  Load(kFlat, {30, 1.8f},
       {ShooterAt({10, 1.4f}, {{"healthType", c.healthType}, {"maxHitToKill", c.maxHitToKill}, {"health", c.health},
                               {"isUseProjectile", false}})});
  EnemyAI& e = Enemy();
  // Every hit before the last must leave the enemy alive. With hitsToKill = 1 the loop does not
  // run, and the single hit below must kill.
  for (int i = 1; i < c.hitsToKill; ++i) {
    e.TakeDamage(c.damage, {0, 0}, nullptr);
    EXPECT_FALSE(e.isDead) << "after hit " << i;
  }
  e.TakeDamage(c.damage, {0, 0}, nullptr);
  EXPECT_TRUE(e.isDead);
}

// In the last row 30 health goes to 20, 10 and 0, so reaching exactly 0 is death. With no health
// at all, the first hit of 0.1 is enough.
INSTANTIATE_TEST_SUITE_P(Table, EnemyAIHits,
                         ::testing::Values(HitCase{"DefaultsOneHitOfAnyStrength", "HitToKill", 1, 0, 0.1f, 1},
                                           HitCase{"HitCountIgnoresTheAmount", "HitToKill", 3, 0, 0.1f, 3},
                                           HitCase{"HealthAmountWithNoHealthDiesAtOnce", "HealthAmount", 1, 0, 0.1f, 1},
                                           HitCase{"HealthAmountSubtracts", "HealthAmount", 1, 30, 10, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyAITest, AMeleeHitPushesInThePlayersFacingAndASecondHitRestartsTheKnockBack) {
  // Five hits to kill let the enemy survive the three hits below, and gravity 0 keeps its own pull
  // out of the checked velocity.
  Load(kFlat, {30, 1.8f}, {ShooterAt({10, 1.4f}, {{"maxHitToKill", 5}, {"isUseProjectile", false}, {"gravity", 0}})});
  EnemyAI& e = Enemy();
  Step();
  // The player faces right (scale +1): the push goes right whoever hit.
  e.TakeDamage(1, {5, 1}, nullptr);
  EXPECT_FALSE(e.isPlaying);
  EXPECT_FLOAT_EQ(e.velocity.x, 5.0f);
  EXPECT_FLOAT_EQ(e.velocity.y, 1.0f);
  // The second hit lands at 0.2 s. At 0.5 s the enemy must still be held, and at 0.6 s it must be
  // free, so the knock-back is timed from the latest hit and lasts between 0.3 and 0.4 s.
  StepSeconds(0.2f);
  e.TakeDamage(1, {5, 1}, nullptr);
  StepSeconds(0.3f);
  EXPECT_FALSE(e.isPlaying) << "0.5 s after the first hit, 0.3 s after the second";
  StepSeconds(0.1f);
  EXPECT_TRUE(e.isPlaying);
  player_->transform().SetLocalScale({-1, 1, 1});
  e.TakeDamage(1, {5, 1}, nullptr);
  EXPECT_FLOAT_EQ(e.velocity.x, -5.0f) << "a player facing left pushes left";
}

TEST_F(EnemyAITest, AKillingHitAwardsAtOnceLeavesTheBodyFallingAndSwitchesItOffOnceGone) {
  // The gap in the floor is at columns 8 to 10, so it spans x from 8 to 11, and the enemy at x =
  // 9.5 is over its middle.
  const std::vector<std::string> pit = {
      "W                                      W",
      "W                                      W",
      "W                                      W",
      "W                                      W",
      "W                                      W",
      "########   #############################",
  };
  // With moveSpeed 0 the enemy stays over the gap. With fallThroughWhenDead off it keeps colliding
  // with the tiles, so it is the gap that lets the body out of the level.
  Load(pit, {30, 1.8f}, {ShooterAt({9.5f, 1.4f}, {{"isUseProjectile", false}, {"moveSpeed", 0}, {"maxHitToKill", 1}, {"fallThroughWhenDead", false}})});
  EnemyAI& e = Enemy();
  Step();
  const int points = gm_->Point;
  e.TakeDamage(1, {0, 6}, nullptr);
  EXPECT_TRUE(e.isDead);
  EXPECT_EQ(gm_->Point, points + 100);
  EXPECT_EQ(Made("enemies/Poof"), 1);
  EXPECT_FALSE(Get<engine::BoxCollider2D>("Shooter").enabled());
  EXPECT_FLOAT_EQ(e.velocity.y, 6.0f) << "it keeps the knock-back";
  // The upward 6 from the hit keeps the body in view for this half second, so it must not be
  // switched off yet.
  StepSeconds(0.5f);
  EXPECT_TRUE(Object("Shooter").activeSelf());
  // It falls down the pit, out of the camera's view (bottom at -3), and is switched off there.
  StepSeconds(2.0f);
  EXPECT_FALSE(Object("Shooter").activeSelf());
  EXPECT_GT(At("Shooter").y, -20.0f) << "instead of falling for ever";
  player_->TakeDamage(1000, {0, 0}, nullptr);
  StepSeconds(2.0f);
  EXPECT_TRUE(Object("Shooter").activeSelf()) << "the respawn switches it back on";
  EXPECT_FALSE(e.isDead);
  EXPECT_TRUE(Get<engine::BoxCollider2D>("Shooter").enabled());
  EXPECT_NEAR(At("Shooter").x, 9.5f, 1e-3f);
}

TEST_F(EnemyAITest, ShootsAtOnceWhenItsCountdownRanOutThenAtMostEveryFireRate) {
  Load(kFlat, {5, 1.8f}, {ShooterAt({10, 1.4f}, {{"moveSpeed", 0}, {"fireRate", 1.0}})});
  EnemyAI& e = Enemy();
  // The first shot is due after one fireRate: none at 0.9 s, one at 1.1 s.
  StepSeconds(0.9f);
  EXPECT_EQ(Made("enemies/EnemyShot"), 0);
  StepSeconds(0.2f);
  EXPECT_EQ(Made("enemies/EnemyShot"), 1);
  // A knock-back holds the countdown.
  e.maxHitToKill = 10;
  // Both values are set because the running count was already filled at the start; raising the
  // maximum alone would let the next hit kill.
  e.currentHitLeft = 10;
  e.TakeDamage(1, {0, 0}, nullptr);
  StepSeconds(0.35f);
  StepSeconds(0.6f);
  EXPECT_EQ(Made("enemies/EnemyShot"), 1) << "0.95 s since the shot, 0.35 s of it held";
  // Now 1.45 s have passed since the last check, and without the roughly 0.35 s held in the
  // knock-back about 1.1 s remain, more than the fireRate of 1.
  StepSeconds(0.5f);
  EXPECT_EQ(Made("enemies/EnemyShot"), 2);
}

TEST_F(EnemyAITest, StopsFromTheFrameAfterTheLevelIsWon) {
  Load(kFlat, {30, 1.8f}, {ShooterAt({10, 1.4f}, {{"isUseProjectile", false}})});
  StepSeconds(0.5f);
  gm_->GameFinish();
  // The enemy may still move in this frame, so the position to compare with is taken after it.
  Step();
  const engine::Vec3 at = At("Shooter");
  StepSeconds(1.0f);
  EXPECT_FALSE(Enemy().enabled());
  EXPECT_NEAR(At("Shooter").x, at.x, 1e-4f);
}

TEST_F(EnemyAITest, AShooterWithoutPointSpawnIsALoadError) {
  // A null override clears the reference that the template sets. The check looks for the field's
  // name, so the message must tell a level author what is wrong.
  const std::string errors = LoadErrors(kFlat, {ShooterAt({10, 1.4f}, {{"PointSpawn", nullptr}})});
  EXPECT_NE(errors.find("PointSpawn"), std::string::npos) << errors;
}

}  // namespace
}  // namespace game::enemy_test
