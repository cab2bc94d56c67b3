// Damage zones, pathed shots and their launchers.

#include <gtest/gtest.h>

#include "game/combat/give_damage_to_player.h"
#include "game/combat/pathed_projectile.h"
#include "game/combat/pathed_projectile_spawner.h"
#include "tests/game/combat/combat_fixture.h"

namespace game::testing {
namespace {

class HazardsTest : public CombatFixture {
 protected:
  void SetUp() override {
    BuildLevel();
    StartLevel();
  }
  GiveDamageToPlayer& Zone(engine::Vec2 at) {
    engine::GameObject& o = Thing("Zone", "Trigger", at, {1, 1}, false, true);
    // DamageToPlayer and the hit rate stay at their defaults here, and the tests below depend on
    // them: the 0.2 s they mention is not set anywhere in this fixture.
    return o.AddComponent<GiveDamageToPlayer>();
  }
  // The player enters the zone, moving at velocity.
  void Enter(GiveDamageToPlayer& zone, engine::Vec2 velocity) {
    // Set right before the call, without a step, so the zone works with exactly this velocity. It
    // also wipes out an earlier throw, so an unchanged velocity afterwards means that the zone did
    // nothing.
    player_->velocity = {velocity.x, velocity.y, 0};
    zone.OnTriggerEnter(*playerObject_->GetComponent<engine::Collider>());
  }
  engine::Vec2 Velocity() const { return player_->velocity.XY(); }

  PathedProjectile& PathedShot(engine::Vec2 at, engine::GameObject* destination, float speed) {
    engine::GameObject& o = Thing("Pathed", "Enemy", at, {0.4f, 0.4f}, false, true);
    auto& shot = o.AddComponent<PathedProjectile>();
    shot.DestroyEffect = engine::TemplateRef{{"effects/HitSpark"}};
    shot.soundDestroy = Clip("pop");
    // Has to come before the next step, because a shot without a destination counts as having
    // arrived and removes itself.
    shot.Initalize(destination, speed);
    return shot;
  }
};

TEST_F(HazardsTest, AZoneThrowsThePlayerAwayAndAgainstItsVerticalMotion) {
  struct Case {
    float playerX;  // the zone is at x 2, level with the player's start
    engine::Vec2 velocity;
    engine::Vec2 thrown;
  };
  // The side the player is on gives the sideways direction, with right for a tie. The size is the
  // incoming speed held to 10..15 across and 5..9 up or down: 12 and 7 pass unchanged, 0 is raised
  // to 10 and 5, and 20 is cut to 15 and 9.
  const Case cases[] = {
      {2, {0, 0}, {10, -5}},     // level and standing: right, and down
      {1, {12, -7}, {-12, 7}},   // left of it, falling: left, and bounced up
      {3, {-20, 3}, {15, -5}},   // right of it, rising fast sideways: capped at 15
      {3, {0, -20}, {10, 9}},    // falling hard: capped at 9
  };
  for (const Case& c : cases) {
    // Each case needs a zone of its own: no time passes between the cases, so a zone that had
    // already hit would ignore the next entry.
    GiveDamageToPlayer& zone = Zone({2, 1});
    playerObject_->transform().SetPosition({c.playerX, 1, 0});
    Enter(zone, c.velocity);
    EXPECT_EQ(Velocity(), c.thrown) << c.playerX << " " << c.velocity.x << "," << c.velocity.y;
  }
}

TEST_F(HazardsTest, AZoneHitsOnceInItsRateAndAHarmlessOneStillKeepsTheTime) {
  GiveDamageToPlayer& zone = Zone({5, 1});
  Enter(zone, {0, 0});
  EXPECT_EQ(player_->Health(), 80);
  Step(6);
  Enter(zone, {0, 0});
  EXPECT_EQ(Velocity(), (engine::Vec2{0, 0})) << "within 0.2 s: not even thrown";
  // Six frames were still inside the 0.2 s; these eight bring it to 14, which is past it, so the
  // zone acts again.
  Step(8);
  Enter(zone, {0, 0});
  EXPECT_NE(Velocity(), (engine::Vec2{0, 0}));
  EXPECT_EQ(player_->Health(), 80) << "thrown, but blinking after the first hit it loses no health";
  EXPECT_TRUE(player_->isBlinking);

  GiveDamageToPlayer& harmless = Zone({5, 1});
  harmless.DamageToPlayer = 0;
  Enter(harmless, {0, 0});
  EXPECT_EQ(Velocity(), (engine::Vec2{0, 0})) << "no throw";
  // Damage is switched on so that only the running rate can explain why the next entry does not
  // throw the player.
  harmless.DamageToPlayer = 20;
  Step(6);
  Enter(harmless, {0, 0});
  EXPECT_EQ(Velocity(), (engine::Vec2{0, 0})) << "the harmless entry started the rate";
}

TEST_F(HazardsTest, AZoneThatGoesAfterAHitLeavesItsEffect) {
  GiveDamageToPlayer& zone = Zone({5, 1});
  zone.isDestroyWhenHitPlayer = true;
  zone.DestroyFx = engine::TemplateRef{{"effects/HitSpark"}};
  Enter(zone, {0, 0});
  EXPECT_TRUE(Gone(zone));
  EXPECT_EQ(Count("HitSpark"), 1);
}

TEST_F(HazardsTest, APathedShotFollowsItsDestinationAndVanishesThereSilently) {
  engine::GameObject& target = scene_->CreateObject("Target");
  target.transform().SetPosition({10, 5, 0});
  const engine::ObjectRef shot = &PathedShot({0, 5}, &target, 6).gameObject();
  StepSeconds(1.0f);
  ASSERT_TRUE(shot);
  EXPECT_NEAR(shot->transform().Position().x, 6.0f, 0.15f);
  // Now straight above the shot, which is near (6, 5). At speed 6 it climbs about 2.4 in 0.4 s, to
  // roughly y 7.4; on its old line it would have stayed at y 5.
  target.transform().SetPosition({6, 9, 0});
  StepSeconds(0.4f);
  ASSERT_TRUE(shot);
  EXPECT_GT(shot->transform().Position().y, 6.0f) << "bent toward where the destination is now";
  for (int i = 0; i < 60 && shot; ++i) Step();
  EXPECT_FALSE(shot);
  EXPECT_EQ(Count("HitSpark"), 1) << "its effect where it ended";
  EXPECT_EQ(Plays("pop"), 0);

  // The old target is destroyed under this shot, so the reference target must not be used after
  // that point.
  const engine::ObjectRef orphan = &PathedShot({0, 5}, &target, 1).gameObject();
  scene_->Destroy(target);
  Step(2);
  EXPECT_FALSE(orphan) << "a destination that is gone counts as reached";
  const engine::ObjectRef unset = &PathedShot({0, 5}, nullptr, 1).gameObject();
  Step(2);
  EXPECT_FALSE(unset);
}

TEST_F(HazardsTest, OnlyAKillablePathedShotCanBeBroughtDownAndOnlyByAPlayersShotForPoints) {
  engine::GameObject& far = scene_->CreateObject("Far");
  // Nothing steps in this test, and the destination is 100 away, so a shot that goes was brought
  // down and did not arrive.
  far.transform().SetPosition({100, 5, 0});
  PathedProjectile& tough = PathedShot({0, 5}, &far, 1);
  tough.TakeDamage(1000, {0, 0}, playerObject_);
  EXPECT_FALSE(Gone(tough));

  SimpleProjectile& bullet = Shot("Bullet", {0, 0}, 0, 0);
  bullet.Initialize(playerObject_, {1, 0}, {0, 0});
  struct Case {
    engine::GameObject* instigator;
    int points;
  };
  // Both bring the shot down, but the points go only with the player's bullet as instigator, not
  // with the player object itself.
  const Case cases[] = {{playerObject_, 0}, {&bullet.gameObject(), 50}};
  for (const Case& c : cases) {
    PathedProjectile& soft = PathedShot({0, 5}, &far, 1);
    soft.canBeKill = true;
    soft.pointToGivePlayer = 50;
    const int before = gm_->Point;
    soft.TakeDamage(0, {0, 0}, c.instigator);
    EXPECT_TRUE(Gone(soft)) << "any damage, even 0";
    EXPECT_EQ(gm_->Point - before, c.points);
  }
  // One for each of the two soft shots; the tough one made no sound.
  EXPECT_EQ(Plays("pop"), 2);
}

TEST_F(HazardsTest, ALauncherFiresOnlyWhilePlaying) {
  engine::GameObject& end = scene_->CreateObject("End");
  end.transform().SetPosition({100, 5, 0});
  scene_->BeginBatch();
  engine::GameObject& o = scene_->CreateObject("Launcher");
  o.transform().SetPosition({20, 5, 0});
  auto& launcher = o.AddComponent<PathedProjectileSpawner>();
  launcher.Destination = &end;
  launcher.Projectile = engine::TemplateRef{{"combat/PathedShot"}};
  // With speed 0 the shots stay at the launcher and never reach the destination, so they are all
  // still there for the count at the end.
  launcher.speed = 0;
  launcher.fireRate = 0;
  launcher.spawnSound = Clip("launch");
  scene_->EndBatch();
  Step(3);
  const int fired = Plays("launch");
  // The launch sound serves as the shot counter. Two in three frames is enough, which leaves room
  // for a first frame without a shot.
  EXPECT_GE(fired, 2) << "fireRate 0: a shot every frame";
  for (GameState state : {GameState::Menu, GameState::Pause, GameState::GameOver, GameState::Success}) {
    gm_->State = state;
    Step(3);
    EXPECT_EQ(Plays("launch"), fired) << kGameStateNames[static_cast<int>(state)];
  }
  gm_->State = GameState::Playing;
  Step();
  // Exactly one more: the twelve frames spent in the other states are not made up for.
  EXPECT_EQ(Plays("launch"), fired + 1);
  EXPECT_GE(Count("PathedShot"), fired + 1);
}

}  // namespace
}  // namespace game::testing
