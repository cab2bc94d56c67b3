// Shots: arming, the contact dispatch, their end, being shot down, and fast shots that must not
// skip thin things between two frames.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/render/sprite_renderer.h"
#include "tests/game/combat/combat_fixture.h"

namespace game::testing {
namespace {

// Puts shots into a running level and checks what each contact does. Some tests call
// OnTriggerEnter and TakeDamage by hand to fix the exact order of events, others step the level
// and let the physics report the contacts. SetUp places the player on the "Player" layer, so a
// mask naming that layer can match the shooter itself. Results are read from the hits recorded on
// the targets, the number of sounds played and the number of objects by name. Sound counts add up
// over a whole test, so later expected numbers include the earlier plays.
class ProjectileTest : public CombatFixture {
 protected:
  void SetUp() override {
    BuildLevel();
    StartLevel();
    playerObject_->SetLayer(engine::Layers::NameToLayer("Player"));
  }
  engine::Collider& ColliderOf(engine::GameObject& o) { return *o.GetComponent<engine::Collider>(); }
};

TEST_F(ProjectileTest, InitializeTurnsTheShotAndMirrorsItsArtWhenItFliesLeft) {
  SimpleProjectile& shot = Shot("Shot", {0, 5}, 10, 0);
  auto& art = shot.gameObject().AddComponent<engine::SpriteRenderer>();
  shot.Initialize(playerObject_, {-1, 0}, {0, 0});
  // 180 and -180 degrees are the same turn, so either sign passes.
  EXPECT_NEAR(std::fabs(shot.transform().Rotation()), 180.0f, 1e-3f);
  EXPECT_TRUE(art.flipY) << "turned round, the art would stand on its head";
  EXPECT_EQ(shot.Owner.Get(), playerObject_);
  // The same shot is armed a second time: the mirroring set for the left flight has to be cleared
  // again, not only set.
  shot.Initialize(playerObject_, {0, 1}, {0, 0});
  EXPECT_NEAR(shot.transform().Rotation(), 90.0f, 1e-3f);
  EXPECT_FALSE(art.flipY);
}

// Each contact in its own shot: what happens and what is heard.
TEST_F(ProjectileTest, TheDispatchSortsEachContactByMaskOwnerReceiverAndShot) {
  // "Player" is in the mask on purpose: when the shot passes through its shooter, only the owner
  // check can be the reason. "Item" is the layer left out.
  const engine::LayerMask mask = Mask({"Ground", "Enemy", "Player", "Projectile"});
  engine::GameObject& item = Thing("Item", "Item", {50, 0});
  engine::GameObject& wall = Thing("Wall", "Ground", {50, 0}, {1, 1}, false);
  engine::GameObject& enemy = Thing("Enemy", "Enemy", {50, 0});

  // Speed 0 and targets far off at x 50 keep the physics from adding contacts of its own.
  SimpleProjectile& a = Shot("A", {0, 5}, 0, mask);
  a.Initialize(playerObject_, {1, 0}, {0, 0});
  a.OnTriggerEnter(ColliderOf(item));
  a.OnTriggerEnter(*playerObject_->GetComponent<engine::Collider>());
  EXPECT_FALSE(Gone(a)) << "outside the mask and the owner are passed through";
  EXPECT_TRUE(Hits(item).hits.empty());
  EXPECT_EQ(Plays("hit_nothing") + Plays("hit_enemy"), 0) << "silently";

  // Still the same shot, so this also shows that the two ignored contacts left it able to act.
  a.OnTriggerEnter(ColliderOf(wall));
  EXPECT_TRUE(Gone(a));
  EXPECT_EQ(Plays("hit_nothing"), 1);

  SimpleProjectile& b = Shot("B", {0, 6}, 0, mask);
  SimpleProjectile& c = Shot("C", {0, 7}, 0, mask);
  b.Initialize(playerObject_, {1, 0}, {0, 0});
  c.Initialize(&enemy, {-1, 0}, {0, 0});
  // The contact is given to both sides by hand. By the second call b has already ended, and c must
  // still end on it. With the wall's sound that makes 1 + 2 = 3 plays.
  b.OnTriggerEnter(ColliderOf(c.gameObject()));
  c.OnTriggerEnter(ColliderOf(b.gameObject()));
  EXPECT_TRUE(Gone(b) && Gone(c)) << "two shots end each other as on a wall";
  EXPECT_EQ(Plays("hit_nothing"), 3);
  EXPECT_EQ(gm_->Point, 0);

  SimpleProjectile& d = Shot("D", {0, 8}, 0, mask);
  d.Initialize(playerObject_, {1, 0}, {0, 0});
  d.OnTriggerEnter(ColliderOf(enemy));
  ASSERT_EQ(Hits(enemy).hits.size(), 1u);
  EXPECT_FLOAT_EQ(Hits(enemy).hits[0].damage, 30.0f);
  EXPECT_EQ(Hits(enemy).hits[0].force, (engine::Vec2{0, 0}));
  EXPECT_EQ(Hits(enemy).hits[0].instigator, playerObject_) << "the shooter, not the shot";
  EXPECT_EQ(Plays("hit_enemy"), 1);
  EXPECT_TRUE(Gone(d));
}

TEST_F(ProjectileTest, AShotActsOnceEvenWhenTwoThingsTouchItInOneStep) {
  // Both enemies sit exactly on the shot, so one step brings both contacts. Which comes first is
  // left open, hence the sum of their hits.
  engine::GameObject& first = Thing("First", "Enemy", {3, 5}, {0.5f, 0.5f});
  engine::GameObject& second = Thing("Second", "Enemy", {3, 5}, {0.5f, 0.5f});
  SimpleProjectile& shot = Shot("Shot", {3, 5}, 0, Mask({"Enemy"}));
  shot.Initialize(playerObject_, {1, 0}, {0, 0});
  Step();
  EXPECT_EQ(Hits(first).hits.size() + Hits(second).hits.size(), 1u);
  EXPECT_EQ(Plays("hit_enemy"), 1);
  EXPECT_EQ(Count("HitSpark"), 1);

  // The same rule with a fixed order: a hit, then being shot down, then another hit. Only the
  // first may count, which raises the total from 1 to 2.
  SimpleProjectile& again = Shot("Again", {30, 5}, 0, Mask({"Enemy"}));
  again.Initialize(playerObject_, {1, 0}, {0, 0});
  again.OnTriggerEnter(*first.GetComponent<engine::Collider>());
  again.TakeDamage(10, {0, 0}, playerObject_);
  again.OnTriggerEnter(*second.GetComponent<engine::Collider>());
  EXPECT_EQ(Plays("hit_nothing"), 0) << "an ended shot cannot be shot down";
  EXPECT_EQ(Hits(first).hits.size() + Hits(second).hits.size(), 2u);
  Step();
  EXPECT_EQ(Count("HitSpark"), 2);
}

TEST_F(ProjectileTest, AShotWithNoTimeToLiveEndsInItsFirstFrameWithItsEffectAndNoSound) {
  SimpleProjectile& shot = Shot("Shot", {0, 5}, 10, Mask({"Ground"}));
  // Nothing on the "Ground" layer is placed here, so the end comes from the clock and not from a
  // contact.
  shot.timeToLive = 0.0f;
  shot.Initialize(playerObject_, {1, 0}, {0, 0});
  Step();
  EXPECT_EQ(Count("Shot"), 0);
  EXPECT_EQ(Count("HitSpark"), 1);
  EXPECT_EQ(Plays("hit_nothing") + Plays("hit_enemy"), 0);
}

TEST_F(ProjectileTest, ShotDownOnlyAPlayersShotAsInstigatorEarnsPoints) {
  engine::GameObject& enemy = Thing("Enemy", "Enemy", {50, 0});
  SimpleProjectile& playerShot = Shot("PlayerShot", {0, 9}, 0, 0);
  playerShot.Initialize(playerObject_, {1, 0}, {0, 0});
  SimpleProjectile& enemyShot = Shot("EnemyShot", {0, 9}, 0, 0);
  enemyShot.Initialize(&enemy, {1, 0}, {0, 0});

  struct Case {
    engine::GameObject* instigator;
    int points;
  };
  // The instigator that earns points is the shot, judged by its owner. The player passed directly
  // earns 0, and so does a shot owned by the enemy.
  const Case cases[] = {{playerObject_, 0}, {&enemyShot.gameObject(), 0}, {&playerShot.gameObject(), 25}};
  for (const Case& c : cases) {
    // Points carry over from case to case, so each one is compared with its own start.
    const int before = gm_->Point;
    SimpleProjectile& target = Shot("Target", {0, 5}, 0, 0);
    target.pointToGivePlayer = 25;
    target.Initialize(&enemy, {-1, 0}, {0, 0});
    // Zero damage is enough: being hit at all ends the shot.
    target.TakeDamage(0, {0, 0}, c.instigator);
    EXPECT_TRUE(Gone(target));
    EXPECT_EQ(gm_->Point - before, c.points) << c.instigator->name();
  }
  EXPECT_EQ(Plays("hit_nothing"), 3);
}

// The player's bullet (14 units a second) and faster shots still meet a 0.1-wide wall and a
// 0.3-wide enemy placed midway between two of the positions the shot takes frame by frame, where a
// test of the shot's own box at each frame would miss them once a frame's flight exceeds the widths.
TEST_F(ProjectileTest, FastShotsMeetThinWallsAndSmallEnemiesBetweenTwoFrames) {
  for (const float speed : {14.0f, 30.0f, 60.0f, 120.0f}) {
    const float step = speed / 60.0f;
    // Puts the target half a step past a frame position, at least 6 units out. At speed 120 a step
    // is 2, so between is 2 + (3 + 0.5) * 2 = 9, while the shot stands at 8 and then at 10.
    const float between = 2.0f + (std::ceil(6.0f / step) + 0.5f) * step;
    // Each speed gets rows of its own (y 34, 50, 80, 140), clear of those used before.
    const float y = 20.0f + speed;
    engine::GameObject& wall = Thing("Wall", "Ground", {between, y}, {0.1f, 2.0f}, false);
    SimpleProjectile& atWall = Shot("AtWall", {2, y}, speed, Mask({"Ground", "Enemy"}));
    atWall.Initialize(playerObject_, {1, 0}, {0, 0});
    engine::GameObject& enemy = Thing("Small", "Enemy", {between, y + 5.0f}, {0.3f, 0.3f});
    // Flies 0.1 above the enemy's centre, still inside its half height of 0.15.
    SimpleProjectile& atEnemy = Shot("AtEnemy", {2, y + 5.0f + 0.1f}, speed, Mask({"Ground", "Enemy"}));
    atEnemy.Initialize(playerObject_, {1, 0}, {0, 0});
    // Enough frames to fly well past the target: at speed 120, 13 / 2 rounds up to 7 steps, which
    // would take a shot that missed to x 16.
    Step(static_cast<int>(std::ceil((between + 4.0f) / step)));
    EXPECT_EQ(Count("AtWall"), 0) << "speed " << speed;
    EXPECT_EQ(Hits(enemy).hits.size(), 1u) << "speed " << speed;
    scene_->Destroy(wall);
    scene_->Destroy(enemy);
    // A shot that hit is already gone. One that missed is removed here, so it cannot spoil the
    // count for the next speed.
    for (const char* name : {"AtWall", "AtEnemy"}) {
      if (engine::GameObject* left = scene_->FindByName(name)) scene_->Destroy(*left);
    }
    Step();
  }
}

}  // namespace
}  // namespace game::testing
