// The grunt: patrol, turning at walls and ledges, attack timing, stuns, death, chase and the
// respawn reset, played on its level template.

#include <gtest/gtest.h>

#include "engine/physics/box_collider_2d.h"
#include "game/combat/block.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_grounded.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace game::enemy_test {
namespace {

using nlohmann::json;

// Adds a lookup and a level-entry builder for grunts to the shared enemy level. The tests lean on
// timing, so the time stepped before each check is chosen to fall clearly on one side of the
// moment being tested.
class EnemyGroundedTest : public EnemyLevel {
 protected:
  EnemyGrounded& Grunt(const std::string& name = "Grunt") { return Get<EnemyGrounded>(name); }
  // A grunt (template enemies/Grunt unless said) standing on the floor at x, with overrides.
  static json GruntAt(float x, const json& fields = json::object(), const std::string& templ = "enemies/Grunt",
                      const std::string& name = "Grunt") {
    // The overrides are merged into this one component entry, and update replaces a key that is
    // already there. A null or a new number in fields therefore goes to the loader in place of the
    // template's value, while an empty object keeps the template as it is.
    json entry = {{"type", "EnemyGrounded"}};
    entry.update(fields);
    return Place(name, templ, {x, 1.55f}, json::array({entry}));
  }
};

TEST_F(EnemyGroundedTest, PatrolsPausesAtAWallAndTurnsAfterWaitingTurn) {
  Load(kFlat, {30, 1.8f}, {GruntAt(4, {{"attackType", "None"}})});
  EnemyGrounded& g = Grunt();
  // From x 4 to the resting place at 1.4 is 2.6 units, which takes 1.3 s at 2 units per second. At
  // 1.5 s the grunt is therefore about 0.2 s into its pause and must still face left.
  StepSeconds(1.5f);
  EXPECT_NEAR(At("Grunt").y, 1.55f, 0.02f) << "it stands on the floor";
  // Walking left at 2 units per second it reaches the wall at x 1 within 1.5 s and stops there.
  EXPECT_NEAR(At("Grunt").x, 1.0f + 0.4f, 0.05f);
  EXPECT_FLOAT_EQ(g.Direction().x, -1.0f);
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(g.Direction().x, 1.0f) << "turned after its pause";
  EXPECT_LT(Object("Grunt").transform().LocalScale().x, 0.0f) << "a negative scale faces right";
  // The turn happened before 2.0 s, so a full second of walking adds at least 2 units to 1.4. The
  // bound of 2.5 leaves room for the exact moment of the turn.
  StepSeconds(1.0f);
  EXPECT_GT(At("Grunt").x, 2.5f);
}

TEST_F(EnemyGroundedTest, TurnsAtALedgeUnlessAllowedToFall) {
  // The upper floor fills columns 0 to 8, so its edge lies at x 9, and the lower floor runs the
  // whole width with its top at 1. A faller lands there instead of leaving the level.
  const std::vector<std::string> ledge = {
      "W                   ",
      "W                   ",
      "W                   ",
      "W                   ",
      "#########           ",
      "####################",
  };
  // Both grunts share the place, speed and template and differ only in canBeFallDown, so that flag
  // alone must explain why they end up on different floors.
  Load(ledge, {18, 1.8f},
       {GruntAt(6, {{"attackType", "None"}, {"moveSpeed", -2}}, "enemies/Grunt", "Careful"),
        GruntAt(6, {{"attackType", "None"}, {"moveSpeed", -2}, {"canBeFallDown", true}}, "enemies/Grunt", "Faller")});
  // The two stand on the upper floor (top at 2), walking right (a negative speed against the left direction).
  Object("Careful").transform().SetPosition({6, 2.55f, 0});
  // GruntAt puts every grunt at the height of the lower floor, so both are lifted before the first
  // step. The height is the floor's top at 2 plus the 0.55 a standing grunt's centre lies above
  // its floor.
  Object("Faller").transform().SetPosition({6, 2.55f, 0});
  // The edge is 3 units away, 1.5 s at 2 units per second. The other 1.5 s give one grunt time to
  // turn back and the other time to fall and land.
  StepSeconds(3.0f);
  EXPECT_LT(At("Careful").x, 9.0f) << "it never walks off the ledge";
  EXPECT_NEAR(At("Careful").y, 2.55f, 0.02f);
  EXPECT_GT(At("Faller").x, 9.0f);
  EXPECT_NEAR(At("Faller").y, 1.55f, 0.02f) << "it dropped to the lower floor";
}

TEST_F(EnemyGroundedTest, FreezesInMidAirWhileThePlayerIsNotPlaying) {
  Load(kFlat, {30, 1.8f}, {GruntAt(10, {{"attackType", "None"}})});
  Object("Grunt").transform().SetPosition({10, 4, 0});
  // The grunt hangs in the air with its patrol speed untouched, so a running grunt would show both
  // a fall and about 2 units of walking in the next second. Both coordinates are checked to rule
  // out each of them.
  player_->isPlaying = false;
  StepSeconds(1.0f);
  EXPECT_NEAR(At("Grunt").x, 10.0f, 1e-4f);
  EXPECT_NEAR(At("Grunt").y, 4.0f, 1e-4f) << "no gravity while frozen";
  player_->isPlaying = true;
  // With the flag back on, the same grunt falls from 4 to the floor, so the freeze leaves nothing
  // behind that has to be reset.
  StepSeconds(1.0f);
  EXPECT_NEAR(At("Grunt").y, 1.55f, 0.02f);
}

// The melee grunt strikes fireRate seconds after the start at the earliest, 0.25 s after the
// "attack" trigger, and stands still fireRate seconds more after a strike that hit.
TEST_F(EnemyGroundedTest, MeleeStrikeWaitsForTheCountdownThenHitsAndHolds) {
  Load(kFlat, {8, 1.8f}, {GruntAt(9)});
  EnemyGrounded& g = Grunt();
  // Without speed the grunt stays 1 unit from the player and facing left, so only the timers
  // decide when the strike comes.
  g.moveSpeed = 0;
  StepSeconds(1.4f);
  EXPECT_EQ(player_->Health(), player_->maxHealth) << "the countdown of 1.5 s has not run out";
  // Now at 1.6 s: the strike began at about 1.5 s and lands at about 1.75 s, so this check falls
  // between the two.
  StepSeconds(0.2f);
  EXPECT_FALSE(g.isPlaying) << "striking";
  EXPECT_EQ(player_->Health(), player_->maxHealth) << "the strike lands 0.25 s after it starts";
  StepSeconds(0.3f);
  EXPECT_EQ(player_->Health(), player_->maxHealth - 20);
  // It holds still for fireRate seconds after the strike that hit.
  int held = 0;
  // The count starts at 1.9 s, 0.15 s after the hit at 1.75 s, and the hold ends at 3.25 s, which
  // is about 81 steps or 1.35 s. The cap of 300 steps keeps a grunt that never recovers from
  // hanging the test; 5 s then fails the check below.
  while (!g.isPlaying && held < 300) {
    Step();
    ++held;
  }
  EXPECT_NEAR(held / 60.0f, 1.5f - 0.15f, 0.04f) << "counted from 0.15 s after the strike";
}

TEST_F(EnemyGroundedTest, AHitDuringTheMeleeWaitCancelsTheStrike) {
  Load(kFlat, {8, 1.8f}, {GruntAt(9)});
  EnemyGrounded& g = Grunt();
  g.moveSpeed = 0;
  // The strike starts at 1.5 s and would land at 1.75 s. At 1.55 s the hit falls inside that wait,
  // which the ASSERT confirms first, since a hit before the strike would prove nothing about
  // cancelling.
  StepSeconds(1.55f);
  ASSERT_FALSE(g.isPlaying) << "the strike has started";
  g.TakeDamage(10, {0, 0}, &player_->gameObject());
  EXPECT_TRUE(g.isSocking);
  // This reaches 1.85 s, past the moment the strike would have landed.
  StepSeconds(0.3f);
  EXPECT_EQ(player_->Health(), player_->maxHealth) << "the stun cancelled the strike";
  // By 0.6 s after the hit the stun must be over and the grunt active again, with only the 10
  // points of this hit missing from its 50.
  StepSeconds(0.3f);
  EXPECT_FALSE(g.isSocking);
  EXPECT_TRUE(g.isPlaying);
  EXPECT_FLOAT_EQ(g.CurrentHealth(), 40.0f);
}

TEST_F(EnemyGroundedTest, TheShooterFiresAlongItsDirectionAfterFireDelay) {
  Load(kFlat, {4, 1.8f}, {GruntAt(9, json::object(), "enemies/GruntShooter")});
  Grunt().moveSpeed = 0;
  // The shot is expected between 1.95 s and 2.15 s, so the two counts bracket its creation from
  // both sides.
  StepSeconds(1.95f);
  EXPECT_EQ(Made("enemies/EnemyShot"), 0);
  StepSeconds(0.2f);
  EXPECT_EQ(Made("enemies/EnemyShot"), 1);
  EXPECT_EQ(Plays("enemy_shoot"), 1);
  // The player stands 5 units to the left, the direction a grunt starts with, so a shot fired the
  // other way would leave the health full.
  StepSeconds(1.0f);
  EXPECT_LT(player_->Health(), player_->maxHealth) << "the shot flew left into the player";
}

TEST_F(EnemyGroundedTest, AKillingHitCompletesTheDeathInsideTakeDamage) {
  Load(kFlat, {30, 1.8f}, {GruntAt(9)});
  EnemyGrounded& g = Grunt();
  const int points = gm_->Point;
  // 50 is the grunt's whole health. No step runs between this call and the checks below, so state,
  // points, sounds, effects and the collider must all change inside the call itself.
  g.TakeDamage(50, {0, 0}, &player_->gameObject());
  EXPECT_TRUE(g.isDead);
  EXPECT_FALSE(g.isPlaying);
  EXPECT_FALSE(g.enabled());
  EXPECT_EQ(gm_->Point, points + 100);
  EXPECT_EQ(Plays("hit"), 1);
  EXPECT_EQ(Plays("enemy_dead"), 1);
  EXPECT_EQ(Made("enemies/HurtSpark"), 2) << "one at the instigator, one at the enemy";
  EXPECT_FALSE(Get<engine::BoxCollider2D>("Grunt").enabled());
  EXPECT_TRUE(Anim("Grunt").GetTrigger("die"));
  g.TakeDamage(50, {0, 0}, nullptr);
  EXPECT_EQ(Plays("hit"), 1) << "damage after death is ignored";
  // The body stays for the die animation and goes between 1.4 s and 1.6 s after the kill. The
  // effect count is read on both sides to tie it to the removal rather than to the death.
  StepSeconds(1.4f);
  EXPECT_TRUE(Alive("Grunt"));
  EXPECT_EQ(Made("enemies/Poof"), 0);
  StepSeconds(0.2f);
  EXPECT_FALSE(Alive("Grunt"));
  EXPECT_EQ(Made("enemies/Poof"), 1) << "the destroy effect comes with the removal";
}

// A block struck from below kills whoever stands on it, whatever its health; so does any damage
// with a block as instigator, for the general enemy as well.
TEST_F(EnemyGroundedTest, ABlockStruckFromBelowKillsTheGruntOnIt) {
  Load(kFlat, {30, 1.8f},
       {Place("Block", "combat/BreakableBlock", {10.5f, 4.5f}),
        GruntAt(10.5f, {{"attackType", "None"}, {"moveSpeed", 0}, {"health", 100000}}),
        Place("Shooter", "enemies/Shooter", {20, 1.4f}, json::array({{{"type", "EnemyAI"}, {"maxHitToKill", 5}}}))});
  // The block's top is at 5, and 0.55 above it is where a grunt's centre rests. The short settling
  // time lets it come to rest on the block before the strike.
  Object("Grunt").transform().SetPosition({10.5f, 5.55f, 0});
  StepSeconds(0.3f);
  ASSERT_NEAR(At("Grunt").y, 5.55f, 0.02f) << "it stands on the block";
  Get<Block>("Block").Hit();
  EXPECT_TRUE(Grunt().isDead);
  EXPECT_EQ(gm_->Point, 100);
  auto& shooter = Get<EnemyAI>("Shooter");
  // Zero damage against an enemy that takes 5 hits shows that the instigator decides here, not the
  // amount.
  shooter.TakeDamage(0, {0, 0}, &Object("Block"));
  EXPECT_TRUE(shooter.isDead);
}

TEST_F(EnemyGroundedTest, AHitWithoutInstigatorSkipsTheEffectAtTheInstigator) {
  Load(kFlat, {30, 1.8f}, {GruntAt(9)});
  // The null instigator must not be dereferenced, and the hit otherwise works as usual: the spark
  // at the enemy appears and the stun begins.
  Grunt().TakeDamage(10, {0, 0}, nullptr);
  EXPECT_EQ(Made("enemies/HurtSpark"), 1);
  EXPECT_TRUE(Grunt().isSocking);
}

TEST_F(EnemyGroundedTest, ChasesThePlayerOnceAllowedAndStopsWithinFinishDistance) {
  Load(kFlat, {20, 1.8f}, {GruntAt(10, {{"attackType", "None"}, {"isAllowChasingPlayer", true}, {"chaseSpeed", 3}})});
  EnemyGrounded& g = Grunt();
  // Set by hand here, in place of the trigger area that normally starts a chase;
  // isAllowChasingPlayer is on in the overrides.
  g.isChasing = true;
  Step();
  const engine::Vec3 before = At("Grunt");
  // 30 steps are half a second, so chaseSpeed 3 gives 1.5 units. The single step before it lets
  // the chase get going before the start is measured.
  Step(30);
  EXPECT_NEAR(At("Grunt").x - before.x, 1.5f, 0.05f) << "straight at the player at chaseSpeed";
  EXPECT_LT(Object("Grunt").transform().LocalScale().x, 0.0f) << "facing the player on its right";
  // About 8.5 units remain, under 3 s at this speed, so it has long arrived. The slack of 0.06
  // covers one step of movement, 3 / 60 = 0.05, by which it may stop early or late.
  StepSeconds(5.0f);
  const engine::Vec3 player = player_->transform().Position();
  EXPECT_LE(engine::Distance(At("Grunt"), player), g.finishDistance + 0.06f);
  const engine::Vec3 rest = At("Grunt");
  Step(30);
  EXPECT_NEAR(engine::Distance(At("Grunt"), rest), 0.0f, 1e-4f) << "it hovers within finishDistance";
}

// A checkpoint respawn: the living grunt goes back to its start; the dead one stays dead until its
// removal instead of standing up for a moment.
TEST_F(EnemyGroundedTest, TheRespawnResetsTheLivingAndLeavesTheDeadDead) {
  Load(kFlat, {30, 1.8f},
       {GruntAt(9, {{"attackType", "None"}}, "enemies/Grunt", "Standing"),
        GruntAt(14, {{"attackType", "None"}, {"destroyTime", 10}}, "enemies/Grunt", "Fallen")});
  // One second of patrol takes the living grunt about 2 units away from its start, so finding it
  // at 9 again proves a reset.
  StepSeconds(1.0f);
  Get<EnemyGrounded>("Standing").TakeDamage(10, {0, 0}, nullptr);
  Get<EnemyGrounded>("Fallen").TakeDamage(100, {0, 0}, nullptr);
  player_->TakeDamage(1000, {0, 0}, nullptr);
  // The respawn comes 1.5 s after the player's death, so it has happened by now. The position
  // check of 0.001 also requires that the grunt has not walked off again since.
  StepSeconds(2.0f);
  EnemyGrounded& standing = Get<EnemyGrounded>("Standing");
  EXPECT_NEAR(At("Standing").x, 9.0f, 1e-3f);
  EXPECT_FLOAT_EQ(standing.CurrentHealth(), 50.0f);
  EXPECT_FLOAT_EQ(standing.Direction().x, -1.0f);
  EnemyGrounded& fallen = Get<EnemyGrounded>("Fallen");
  EXPECT_TRUE(fallen.isDead);
  EXPECT_FALSE(Get<engine::BoxCollider2D>("Fallen").enabled());
}

TEST_F(EnemyGroundedTest, TearingTheSceneDownMakesNoEffectAndNoSound) {
  Load(kFlat, {30, 1.8f}, {GruntAt(9)});
  Grunt().TakeDamage(100, {0, 0}, nullptr);
  // Counted after the kill, because the death makes sparks and sounds of its own. The body is
  // still waiting for its removal, so destroying the scene takes away an enemy whose destroy
  // effect is due.
  const int made = made_;
  const std::size_t sounds = audio_->Recorded().size();
  scene_.reset();
  EXPECT_EQ(made_, made) << "no destroy effect for a scene that ends";
  EXPECT_EQ(audio_->Recorded().size(), sounds);
}

TEST_F(EnemyGroundedTest, AWeaponWithoutItsPointIsALoadError) {
  // The null replaces the point set by the template, and the weapon in use decides which point is
  // demanded: meleePoint for the plain grunt, rangePoint for the shooter.
  const std::string errors = LoadErrors(kFlat, {GruntAt(9, {{"meleePoint", nullptr}})});
  EXPECT_NE(errors.find("meleePoint is required"), std::string::npos) << errors;
  const std::string noPoint = LoadErrors(kFlat, {GruntAt(9, {{"rangePoint", nullptr}}, "enemies/GruntShooter")});
  EXPECT_NE(noPoint.find("rangePoint is required"), std::string::npos) << noPoint;
}

}  // namespace
}  // namespace game::enemy_test
