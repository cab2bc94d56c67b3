// Grenades, breakables and their chains, and the debris of broken blocks.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/combat/block_destroy_effect.h"
#include "game/combat/destroyable.h"
#include "game/combat/grenade.h"
#include "tests/game/combat/combat_fixture.h"

namespace game::testing {
namespace {

class BlastTest : public CombatFixture {
 protected:
  void SetUp() override {
    BuildLevel();
    StartLevel();
  }
  Grenade& MakeGrenade(engine::Vec2 at, engine::Vec2 velocity) {
    // The parts and their fields are put in between BeginBatch and EndBatch, so the grenade is
    // complete when the batch closes.
    scene_->BeginBatch();
    engine::GameObject& o = scene_->CreateObject("Grenade");
    o.transform().SetPosition({at.x, at.y, 0});
    auto& circle = o.AddComponent<engine::CircleCollider2D>();
    circle.radius = 0.15f;
    circle.isTrigger = true;
    o.AddComponent<engine::Rigidbody2D>().velocity = velocity;
    auto& g = o.AddComponent<Grenade>();
    g.collisionLayer = Mask({"Enemy", "Item", "Projectile"});
    g.soundDestroy = Clip("boom");
    g.DestroyFX = engine::TemplateRef{{"effects/HitSpark"}};
    scene_->EndBatch();
    return g;
  }
  Destroyable& Crate(const std::string& name, engine::Vec2 at, float health, bool blasts) {
    engine::GameObject& o = Thing(name, "Item", at, {1, 1}, false);
    auto& d = o.AddComponent<Destroyable>();
    d.health = health;
    d.makeDamageToOther = blasts;
    d.collisionLayer = Mask({"Item", "Enemy"});
    d.radius = 2.5f;
    d.soundHit = Clip("crate_hit");
    d.soundDestroy = Clip("crate_break");
    d.DestroyFX = engine::TemplateRef{{"effects/HitSpark"}};
    return d;
  }
};

// Up through a block and a water zone, then down: the water (a trigger area) does not set it off,
// the block does.
TEST_F(BlastTest, AGrenadeBurstsOnlyOnItsFirstSolidContactAfterTheTopOfItsArc) {
  // The rock's top is at 2.7, so a grenade of radius 0.15 touches it with its centre near 2.85.
  // The water's top is at 3.45, so a burst there would come near 3.6; the limit of 2.95 below
  // tells the two apart.
  Thing("Water", "Water", {20, 3.3f}, {0.3f, 0.3f}, false, true);
  Thing("Rock", "Ground", {20, 2.6f}, {0.2f, 0.2f}, false);
  engine::GameObject& a = Thing("A", "Enemy", {21, 3});
  engine::GameObject& b = Thing("B", "Enemy", {18.5f, 2.6f});
  b.AddComponent<engine::CircleCollider2D>().radius = 0.4f;
  engine::GameObject& farAway = Thing("Far", "Enemy", {30, 3});
  // The crate, the shot and the grenade are destroyed while the scene steps, so they are held as
  // ObjectRef, which tests false once its object is gone. A plain reference would be left
  // dangling.
  const engine::ObjectRef crate = &Crate("Crate", {22, 3}, 50, false).gameObject();
  // Speed 0 and an empty collision mask keep the shot in its place, so that it is still there when
  // the grenade bursts.
  SimpleProjectile& enemyShot = Shot("EnemyShot", {19, 3.5f}, 0, 0);
  enemyShot.Initialize(&farAway, {-1, 0}, {0, 0});
  const engine::ObjectRef shot = &enemyShot.gameObject();
  const engine::ObjectRef g = &MakeGrenade({20, 2}, {0, 6}).gameObject();
  float top = 0.0f;
  float last = 0.0f;
  for (int i = 0; i < 120 && g; ++i) {
    Step();
    // The step may have destroyed the grenade, so the ref is tested again before its transform is
    // read. That leaves last at the height seen just before the burst.
    if (!g) break;
    last = g->transform().Position().y;
    top = std::max(top, last);
  }
  ASSERT_FALSE(g) << "it burst";
  EXPECT_GT(top, 3.5f) << "it went up through the rock and the water";
  EXPECT_LT(last, 2.95f) << "it burst at the rock on the way down, not at the water above it";
  ASSERT_EQ(Hits(a).hits.size(), 1u);
  ASSERT_EQ(Hits(b).hits.size(), 1u) << "two colliders in the blast, one hit";
  EXPECT_TRUE(Hits(farAway).hits.empty());
  EXPECT_FLOAT_EQ(Hits(a).hits[0].damage, 100.0f);
  EXPECT_EQ(Hits(a).hits[0].force, (engine::Vec2{0, 0}));
  EXPECT_FALSE(crate) << "a breakable in reach breaks";
  EXPECT_FALSE(shot) << "an enemy shot in reach is shot down";
  EXPECT_EQ(Plays("boom"), 1);
}

TEST_F(BlastTest, AGrenadeThatNeverLandsRemovesItselfQuietly) {
  Grenade& g = MakeGrenade({50, 50}, {0, 1});
  // The two checks stand 0.1 s either side of this time: still there at 9.9 s, gone at 10.1 s, and
  // without the burst sound.
  g.lifeTime = 10.0f;
  StepSeconds(9.9f);
  EXPECT_EQ(Count("Grenade"), 1);
  StepSeconds(0.2f);
  EXPECT_EQ(Count("Grenade"), 0);
  EXPECT_EQ(Plays("boom"), 0);
}

TEST_F(BlastTest, ABreakableSoundsEachHitAndBreaksWhenItsHealthIsUsedUp) {
  Destroyable& crate = Crate("Crate", {5, 5}, 100, false);
  // Leaves 100 - 60 = 40, so the next hit of 40 lands on exactly 0.
  crate.TakeDamage(60, {0, 0}, nullptr);
  EXPECT_EQ(Plays("crate_hit"), 1);
  EXPECT_FALSE(Gone(crate));
  crate.TakeDamage(40, {0, 0}, nullptr);
  EXPECT_TRUE(Gone(crate)) << "0 counts as broken";
  EXPECT_EQ(Plays("crate_break"), 1);
  EXPECT_EQ(Count("HitSpark"), 1);
  // No step may run before this call: the broken crate is only marked as being destroyed, and its
  // reference is used once more.
  crate.TakeDamage(40, {0, 0}, nullptr);
  EXPECT_EQ(Plays("crate_break") + Plays("crate_hit"), 2) << "the break is final";
}

// A row 2 apart with reach 2.5: each blast reaches its neighbours only. The last does not blast, so
// the enemy beside it is safe.
TEST_F(BlastTest, BlastsChainDownTheRowEachBreakableOnceAndNeverItself) {
  // What counts is a box's near side: seen from C1 at x 0, C2 begins at 1.5 and C3 at 3.5, so only
  // C2 is within 2.5. The enemy begins at 5.5, which is 3.5 from C2 but 1.5 from C3, so a blast of
  // C3 would show up as a hit on it.
  Destroyable& first = Crate("C1", {0, 10}, 50, true);
  Destroyable& second = Crate("C2", {2, 10}, 50, true);
  Destroyable& third = Crate("C3", {4, 10}, 50, false);
  engine::GameObject& enemy = Thing("Enemy", "Enemy", {6, 10});
  // Its nearest corner to C1 is (1.5, 10.5), about 1.6 away, so the first blast reaches it as well
  // as the second one right below it.
  engine::GameObject& nearSecond = Thing("Near", "Enemy", {2, 11});
  first.TakeDamage(100, {0, 0}, nullptr);
  EXPECT_TRUE(Gone(first) && Gone(second) && Gone(third));
  EXPECT_EQ(Plays("crate_break"), 3);
  EXPECT_EQ(Plays("crate_hit"), 0) << "a breakable never damages itself, or one already broken";
  EXPECT_TRUE(Hits(enemy).hits.empty());
  ASSERT_EQ(Hits(nearSecond).hits.size(), 2u) << "in reach of the first and the second blast";
  // Depth first: the second crate's blast runs inside the first's, before the first goes on.
  EXPECT_EQ(Hits(nearSecond).hits[0].instigator, &second.gameObject());
  EXPECT_EQ(Hits(nearSecond).hits[1].instigator, &first.gameObject());
}

TEST_F(BlastTest, WithoutMultiDamageOnlyTheFirstOtherReceiverIsHit) {
  Destroyable& crate = Crate("Crate", {0, 20}, 10, true);
  crate.multiDamage = false;
  // A and B are equally far from the crate, so distance cannot decide between them. The
  // expectations rest on the circle finding A, which is created first, before B; swapping these
  // two lines would swap the results.
  engine::GameObject& a = Thing("A", "Enemy", {1, 20});
  engine::GameObject& b = Thing("B", "Enemy", {-1, 20});
  crate.TakeDamage(10, {0, 0}, nullptr);
  EXPECT_EQ(Hits(a).hits.size(), 1u) << "the crate itself comes first in the circle but does not count";
  EXPECT_TRUE(Hits(b).hits.empty());
}

class DebrisTest : public CombatFixture {
 protected:
  BlockDestroyEffect& Piece() {
    scene_->BeginBatch();
    engine::GameObject& o = scene_->CreateObject("Debris");
    o.transform().SetPosition({40, 40, 0});
    o.AddComponent<engine::BoxCollider2D>().size = {0.3f, 0.3f};
    body_ = &o.AddComponent<engine::Rigidbody2D>();
    // Without gravity the velocity after Piece is the random throw alone, which lets the test
    // compare it with forceMin and forceMax directly.
    body_->gravityScale = 0.0f;
    sprite_ = &o.AddComponent<engine::SpriteRenderer>();
    // The green of 0.5 is there to be checked later: a fade that wrote a whole new colour would
    // lose it.
    sprite_->color = {1, 0.5f, 0.5f, 1};
    auto& piece = o.AddComponent<BlockDestroyEffect>();
    piece.forceMin = {-2, 3};
    piece.forceMax = {2, 6};
    piece.timeToLive = 0.5f;
    scene_->EndBatch();
    return piece;
  }
  engine::Rigidbody2D* body_ = nullptr;
  engine::SpriteRenderer* sprite_ = nullptr;
};

TEST_F(DebrisTest, APieceFliesOffSpinsFadesOverFiftyNineFramesAndHoldsWhilePaused) {
  BuildLevel();
  StartLevel();
  BlockDestroyEffect& piece = Piece();
  // Read before any step, so the throw has to be given by the time Piece returns.
  EXPECT_GE(body_->velocity.x, -2.0f);
  EXPECT_LE(body_->velocity.x, 2.0f);
  EXPECT_GE(body_->velocity.y, 3.0f);
  EXPECT_LE(body_->velocity.y, 6.0f);
  // A torque only turns into angular velocity when the physics runs, hence a step before the
  // check.
  Step();
  EXPECT_NE(body_->angularVelocity, 0.0f) << "spun by a torque";
  // Together with the step above this is just past timeToLive, so the fade has begun but is far
  // from its end.
  StepSeconds(0.5f);
  ASSERT_LT(sprite_->color.a, 1.0f) << "fading";
  EXPECT_FLOAT_EQ(sprite_->color.g, 0.5f) << "its own colour, only the opacity changes";
  const float alpha = sprite_->color.a;
  // Thirty frames at time scale 0 must leave the opacity alone. The scale goes back to 1 before
  // the counting starts, as the loop below would otherwise run to its cap.
  scene_->time().timeScale = 0.0f;
  Step(30);
  EXPECT_FLOAT_EQ(sprite_->color.a, alpha) << "paused";
  scene_->time().timeScale = 1.0f;
  int frames = 0;
  // The piece is destroyed in this loop, so body_ and sprite_ must not be read after it. The cap
  // of 200 ends the test if the piece never goes.
  while (Count("Debris") > 0 && frames < 200) {
    Step();
    ++frames;
  }
  (void)piece;
  // About 2 of the 59 frames were used up before the pause, so some 57 are left to count; the
  // tolerance accepts 55 to 59.
  EXPECT_NEAR(frames, 59 - 2, 2) << "59 fading frames from full opacity in all";
}

}  // namespace
}  // namespace game::testing
