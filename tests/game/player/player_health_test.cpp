// Damage, knock-back, blinking, god mode, healing, death, respawn, teleport, leaving the screen.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "game/combat/i_can_take_damage.h"
#include "game/player/health_bar.h"
#include "tests/game/player/player_scene.h"

namespace game::player_test {
namespace {

using engine::Key;

// Nine rows, forty tiles wide: eight empty ones over a solid floor whose top is at y = 1. This is
// why the tests stand the player at 1 + kHalfHeight, and why a target at x = 20 still has ground
// under it.
std::vector<std::string> Flat() {
  std::vector<std::string> rows(8, std::string(40, ' '));
  rows.push_back(std::string(40, '#'));
  return rows;
}

// Remembers the hits it took.
class Dummy final : public engine::Component, public ICanTakeDamage {
 public:
  // Stands in for whatever the player may hurt: it stores the damage and the instigator of the
  // latest hit and counts hits, so a test can tell one contact from several.
  static constexpr std::string_view kTypeName = "Dummy";
  float lastDamage = 0.0f;
  engine::GameObject* lastInstigator = nullptr;
  int hits = 0;
  void TakeDamage(float damage, engine::Vec2, engine::GameObject* instigator) override {
    lastDamage = damage;
    lastInstigator = instigator;
    ++hits;
  }
};

class HealthTest : public PlayerScene {
 protected:
  // Waits for the player to land before returning, so a test starts from rest on the floor. The
  // check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
  // value.
  Player& BuildStanding(const std::function<void(Player&)>& tweak = {}) {
    Player& p = Build(Flat(), {5, 1 + kHalfHeight}, tweak);
    EXPECT_TRUE(Settle());
    return p;
  }
  // An object at x, y (a plain marker, or something with a trigger box).
  engine::GameObject& Thing(const char* name, float x, float y) {
    // The scene owns the object. A test that expects it to be destroyed must keep an ObjectRef,
    // not this reference.
    engine::GameObject& o = scene_->CreateObject(name);
    o.transform().SetPosition({x, y, 0});
    return o;
  }
  // The collider keeps its default size. Tag and layer are separate arguments because the tests
  // rely on both: the item on its tag, the enemy on its layer.
  engine::GameObject& TriggerBox(const char* name, const char* tag, const char* layer, float x, float y) {
    engine::GameObject& o = Thing(name, x, y);
    o.SetTag(tag);
    o.SetLayer(engine::Layers::NameToLayer(layer));
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    box.isTrigger = true;
    return o;
  }
  bool Tinted(engine::Color c) const { return sprite_->color == c; }
};

// One hit on a resting player with 100 health, and the state expected straight after the call,
// before another frame runs.
struct DamageCase {
  const char* what;
  float damage;
  engine::Vec2 force;
  int health;      // after the hit
  bool alive;
  bool knockedBack;
};

class DamageTest : public HealthTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTest, DamageIsTruncatedAndOnlyASurvivedHitPushesAndBlinks) {
  const DamageCase& c = GetParam();
  engine::LogCapture log;
  Player& p = BuildStanding();
  // Two units to the left of the player at x = 5, so a push has a definite horizontal direction.
  engine::GameObject& enemy = Thing("Enemy", 3, 1.75f);
  p.TakeDamage(c.damage, c.force, &enemy);
  EXPECT_EQ(p.Health(), c.health) << c.what;
  EXPECT_EQ(p.isPlaying, c.alive) << c.what;
  EXPECT_EQ(Plays("hurt"), 1) << "every accepted hit is heard";
  EXPECT_EQ(p.isBlinking, c.alive) << c.what;
  EXPECT_EQ(anim_->GetTrigger("hurt"), c.alive) << c.what;
  // The player was standing still, so a horizontal speed other than zero can only come from this
  // hit.
  EXPECT_EQ(p.velocity.x != 0.0f, c.knockedBack) << c.what;
  EXPECT_EQ(log.Has("DEAD"), !c.alive) << c.what;
}

// The fraction is dropped: 30.7 takes 30 and leaves 70, while 0.9 takes 0 yet still counts as a
// hit, with sound and blinking. The last value is 2^31, one more than an int can hold, so it must
// end at 0 health and not wrap into a negative damage that heals.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamageTest,
    ::testing::Values(DamageCase{"0.9 removes nothing", 0.9f, {0, 0}, 100, true, false},
                      DamageCase{"30.7 removes 30", 30.7f, {1, 0}, 70, true, true},
                      DamageCase{"no force, no push", 50.0f, {0, 0}, 50, true, false},
                      DamageCase{"exactly to 0 kills without push", 100.0f, {5, 5}, 0, false, false},
                      DamageCase{"the largest int as a float kills", 2147483648.0f, {1, 0}, 0, false, false}));

// The expected push has a horizontal speed of the old size held between 10 and 15, directed away
// from the instigator, and a reversed vertical speed whose size is held between 5 and 15.
struct KnockCase {
  const char* what;
  float instigatorDx;     // instigator x minus player x
  engine::Vec2 velocity;  // before the hit
  engine::Vec2 pushed;
};

class KnockBackTest : public HealthTest, public ::testing::WithParamInterface<KnockCase> {};

TEST_P(KnockBackTest, ThrownAwayFromTheInstigatorWithTheVerticalMotionReversed) {
  const KnockCase& c = GetParam();
  Player& p = BuildStanding();
  engine::GameObject& enemy = Thing("Enemy", At().x + c.instigatorDx, At().y);
  // Set directly before the hit with no frame in between, so gravity and smoothing cannot alter
  // the numbers.
  p.velocity = {c.velocity.x, c.velocity.y, 0};
  // The force only has to differ from zero for a push to happen; its size does not show up in the
  // resulting speed.
  p.TakeDamage(10, {0, -0.001f}, &enemy);
  EXPECT_FLOAT_EQ(p.velocity.x, c.pushed.x) << c.what;
  EXPECT_FLOAT_EQ(p.velocity.y, c.pushed.y) << c.what;
}

// For example, {12, 3} hit from the right keeps 12 but turns it to -12, and the rise of 3 becomes
// -3, raised to the minimum size: -5. With the instigator at the same x the push goes right, and a
// vertical speed of 0 becomes -5.
INSTANTIATE_TEST_SUITE_P(
    Cases, KnockBackTest,
    ::testing::Values(KnockCase{"hit from the left while falling", -1, {0, -8}, {10, 8}},
                      KnockCase{"hit from the right while rising", 1, {12, 3}, {-12, -5}},
                      KnockCase{"level with it, standing", 0, {20, 0}, {15, -5}},
                      KnockCase{"a fast fall bounces up at 15", -1, {-3, -20}, {10, 15}}));

// The whole period is 2.8 s, or 168 frames at 60 per second. A refused hit must neither take
// health nor prolong it.
TEST_F(HealthTest, BlinkingLasts28SecondsAndRefusesHitsMeanwhile) {
  Player& p = BuildStanding();
  p.TakeDamage(10, {0, 0}, nullptr);
  EXPECT_TRUE(Tinted(p.blinkColor));
  // 15 frames are 0.25 s, just past the tinted first 0.2 s of a 0.4 s blink.
  Step(15);
  EXPECT_TRUE(Tinted(engine::Color::White())) << "the second half of a blink";
  p.TakeDamage(10, {0, 0}, nullptr);
  EXPECT_EQ(p.Health(), 90) << "refused while blinking";
  // Starts at 15 to include the frames already stepped since the hit. The limit of 400 keeps the
  // loop from hanging if the blinking never ends.
  int frames = 15;
  while (p.isBlinking && frames < 400) {
    Step();
    ++frames;
  }
  EXPECT_NEAR(frames, 168, 2) << "7 blinks of 0.4 s";
  EXPECT_TRUE(Tinted(engine::Color::White()));
  p.TakeDamage(10, {0, 0}, nullptr);
  EXPECT_EQ(p.Health(), 80);
}

// Only the upper end is clamped: 70 + 50 stops at 100, but 100 - 120 goes to -20. Death comes from
// TakeDamage or Kill, not from the health value alone.
TEST_F(HealthTest, GiveHealthStopsAtMaxHealthAndANegativeAmountNeverKills) {
  Player& p = BuildStanding();
  p.TakeDamage(30, {0, 0}, nullptr);
  p.GiveHealth(50, nullptr);
  EXPECT_EQ(p.Health(), 100);
  p.GiveHealth(-120, nullptr);
  EXPECT_EQ(p.Health(), -20);
  EXPECT_TRUE(p.isPlaying);
}

TEST_F(HealthTest, AGodItemGivesSevenInvulnerableSecondsThatKillEnemiesOnContact) {
  Player& p = BuildStanding();
  engine::GameObject& item = TriggerBox("GodItem", "GodItem", "Item", At().x, At().y);
  // Taken before the pickup, because the plain reference is no longer valid once the item is
  // destroyed.
  const engine::ObjectRef itemRef = item.Ref();
  Step();
  ASSERT_TRUE(p.GodMode);
  Step();
  EXPECT_FALSE(itemRef) << "the item is used up";
  p.TakeDamage(50, {1, 0}, nullptr);
  EXPECT_EQ(p.Health(), 100) << "invulnerable";
  // An enemy walks into the player.
  engine::GameObject& enemy = TriggerBox("Grunt", "Untagged", "Enemy", At().x + 3, At().y);
  // Starts three units away and is stepped once there, so moving it onto the player is a fresh
  // contact that must give exactly one hit.
  auto& dummy = enemy.AddComponent<Dummy>();
  Step();
  enemy.transform().SetPosition(At());
  Step();
  EXPECT_EQ(dummy.hits, 1);
  // The same 2^31 that the damage cases use as a certain kill.
  EXPECT_EQ(dummy.lastDamage, 2147483648.0f);
  EXPECT_EQ(dummy.lastInstigator, object_);
  // Something that is not an enemy is left alone.
  engine::GameObject& crate = TriggerBox("Crate", "Untagged", "Default", At().x + 3, At().y);
  // Same component, tag and movement as the enemy; apart from its name only the layer differs, so
  // the layer decides who is hurt.
  auto& untouched = crate.AddComponent<Dummy>();
  Step();
  crate.transform().SetPosition(At());
  Step();
  EXPECT_EQ(untouched.hits, 0);
  // Six frames have been stepped since the item was touched, the pickup frame included. 35 blinks
  // of 0.2 s make 7 s, or 420 frames.
  int frames = 6;
  while (p.GodMode && frames < 600) {
    Step();
    ++frames;
  }
  EXPECT_NEAR(frames, 420, 3) << "35 blinks of 0.2 s";
}

// Three frames of overlap must neither start god mode nor use up the item.
TEST_F(HealthTest, AGodItemTouchedWhileNotPlayingStaysInTheLevel) {
  Player& p = BuildStanding();
  p.isPlaying = false;
  const engine::ObjectRef item = TriggerBox("GodItem", "GodItem", "Item", At().x, At().y).Ref();
  Step(3);
  EXPECT_FALSE(p.GodMode);
  EXPECT_TRUE(item);
}

TEST_F(HealthTest, AGodItemNeverLeavesTheSlideHalfDoneOrTheSprintUnableToRecharge) {
  // The floor is 200 tiles long so that the sprint and the slide cannot run off its end.
  Player& p = Build({std::string(200, ' '), std::string(200, ' '), std::string(200, ' '), std::string(200, '#')},
                    {5, 1 + kHalfHeight});
  ASSERT_TRUE(Settle());
  Press(Key::D);
  Step(10);
  // The first press starts the sprint; the second, during the sprint, starts the slide.
  Tap(Key::R);
  Tap(Key::R);
  ASSERT_TRUE(p.isSliding);
  Release(Key::D);  // ends the sprint: its recharge waits 1 s
  Step();
  ASSERT_FALSE(p.isRunning);
  ASSERT_FALSE(p.allowRechargeRunning);
  TriggerBox("GodItem", "GodItem", "Item", At().x, At().y);
  Step();
  ASSERT_TRUE(p.GodMode);
  // Only a few frames have passed, too few for the slide or the one-second recharge delay to
  // finish by themselves. The pickup itself must therefore restore the full box and allow
  // recharging again.
  EXPECT_FALSE(p.isSliding);
  EXPECT_EQ(box_->size, engine::Vec2(0.75f, 1.5f));
  EXPECT_EQ(box_->offset, engine::Vec2(0.0f, 0.0f));
  EXPECT_TRUE(p.allowRechargeRunning);
}

// The log line and the sound are counted because a repeated death would show there even though
// health stays at 0.
TEST_F(HealthTest, KillIsHarmlessTheSecondTime) {
  engine::LogCapture log;
  Player& p = BuildStanding();
  p.Kill();
  p.Kill();
  EXPECT_FALSE(p.isPlaying);
  EXPECT_EQ(p.Health(), 0);
  EXPECT_EQ(log.Count("DEAD"), 1);
  EXPECT_EQ(Plays("dead"), 1);
  EXPECT_TRUE(anim_->GetTrigger("dead"));
}

TEST_F(HealthTest, AfterARespawnThePlayerWaitsASecondAndCannotBeHurtWhileBlinking) {
  Player& p = BuildStanding();
  p.TakeDamage(10, {0, 0}, nullptr);  // blinking from an earlier hit...
  // One second into the first 2.8 s of blinking, which leaves 1.8 s, or about 108 frames, to run
  // after the respawn.
  Step(60);
  p.Kill();                           // ...then a fall into a pit
  p.RespawnAt({12, 1}, -1);
  // The player is placed one unit above the given point; the second argument, -1, makes it face
  // left.
  EXPECT_EQ(At(), engine::Vec3(12, 2, 0));
  EXPECT_EQ(p.Health(), 100);
  EXPECT_EQ(object_->transform().LocalScale().x, -1.0f);
  EXPECT_FALSE(p.isFacingRight);
  EXPECT_TRUE(anim_->GetTrigger("reset"));
  Press(Key::D);
  // 58 frames and then 3 more bracket the one-second wait of 60 frames. D is held throughout, so
  // the zero input shows that the key is ignored, not absent.
  Step(58);
  EXPECT_FALSE(p.isPlaying) << "no control for a second";
  EXPECT_EQ(p.input.x, 0.0f);
  Step(3);
  EXPECT_TRUE(p.isPlaying);
  // The earlier hit's blinking would have ended by now; the respawn's own runs on.
  Step(60);
  // 121 frames after the respawn: past the old blinking's 108, still inside the new 168. One more
  // second makes 181, and the next hit counts.
  p.TakeDamage(10, {0, 0}, nullptr);
  EXPECT_EQ(p.Health(), 100) << "safe for the whole blinking period after the respawn";
  StepSeconds(1.0f);
  p.TakeDamage(10, {0, 0}, nullptr);
  EXPECT_EQ(p.Health(), 90);
}

TEST_F(HealthTest, ATeleportFadesOutMovesAndFadesBackIn) {
  Player& p = BuildStanding();
  engine::GameObject& target = Thing("Exit", 20, 1 + kHalfHeight);
  // One second in four steps changes alpha by 0.25 every 0.25 s. The first step happens inside the
  // call, hence 0.75 at once and 0.5 after 0.3 s.
  p.Teleport(target.transform(), 1.0f, 4.0f);
  EXPECT_FALSE(p.isPlaying);
  EXPECT_FLOAT_EQ(sprite_->color.a, 0.75f);
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(sprite_->color.a, 0.5f);
  EXPECT_NEAR(At().x, 5.0f, 1e-4f);
  // 1.1 s in total: the fade-out has taken its full second and the fade-in has made one step.
  // Control returns only when the fade-in is over as well.
  StepSeconds(0.8f);
  EXPECT_NEAR(At().x, 20.0f, 1e-4f) << "moved after the fade-out";
  EXPECT_FLOAT_EQ(sprite_->color.a, 0.25f) << "the first step of the fade-in";
  EXPECT_FALSE(p.isPlaying);
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(sprite_->color.a, 1.0f);
  EXPECT_TRUE(p.isPlaying);
}

// No frame is stepped here: with zero steps the move and the return of control must both happen
// within the call, and the sprite stays opaque.
TEST_F(HealthTest, ATeleportWithNoFadeStepsIsImmediate) {
  Player& p = BuildStanding();
  engine::GameObject& target = Thing("Exit", 20, 1 + kHalfHeight);
  p.Teleport(target.transform(), 1.0f, 0.0f);
  EXPECT_NEAR(At().x, 20.0f, 1e-4f);
  EXPECT_TRUE(p.isPlaying);
  EXPECT_EQ(sprite_->color.a, 1.0f);
}

TEST_F(HealthTest, ISuccessStopsThePlayerAndIPauseStopsItsInput) {
  Player& p = BuildStanding();
  Press(Key::D);
  Step();
  // D is still held, so the pause has to clear the stored input itself.
  p.IPause();
  EXPECT_EQ(p.input.x, 0.0f);
  EXPECT_TRUE(p.isPlaying);
  p.ISuccess();
  EXPECT_FALSE(p.isPlaying);
  EXPECT_TRUE(anim_->GetTrigger("finish"));
}

TEST_F(HealthTest, LeavingTheScreenIsLoggedAndKillsOnlyInAFullLevel) {
  engine::LogCapture log;
  Player& p = Build(Flat(), {5, 1 + kHalfHeight}, [&](Player&) {
    engine::GameObject& cam = Thing("Main Camera", 5, 4);
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>();
  });
  // These frames run with the player in the camera's view, so that the jump to x = 200 counts as
  // leaving it.
  Step(3);
  object_->transform().SetPosition({200, 1 + kHalfHeight, 0});
  Step();
  EXPECT_TRUE(log.Has("DIS"));
  EXPECT_TRUE(p.isPlaying) << "no level manager, no menu: nobody to die to";
}

TEST_F(HealthTest, ADeadBodyThatFellOutOfSightRestsThereUntilARespawn) {
  // A floor with a pit from x = 10 to 14.
  std::vector<std::string> rows(8, std::string(40, ' '));
  // 10 + 4 + 26 tiles keep the row at 40, as wide as the rows above. The player starts at x = 12,
  // over the pit.
  rows.push_back(std::string(10, '#') + std::string(4, ' ') + std::string(26, '#'));
  Player& p = Build(rows, {12, 6}, [&](Player&) {
    engine::GameObject& cam = Thing("Main Camera", 12, 4);
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>();
  });
  Step(3);
  p.Kill();
  // A body that never came to rest would pass -20 and end the loop there, which the next check
  // reports.
  for (int i = 0; i < 300 && At().y > -20.0f; ++i) Step();
  const float restedAt = At().y;
  EXPECT_GT(restedAt, -20.0f) << "it stops once out of sight";
  Step(120);
  // Exact equality is intended: gravity must not move the resting body at all in two seconds.
  EXPECT_EQ(At().y, restedAt);
  EXPECT_EQ(p.velocity, engine::Vec3());

  p.RespawnAt({5, 1}, 1);
  Step(30);
  EXPECT_NEAR(Feet(), 1.0f, 0.05f) << "a respawn brings it back to life and motion";
}

TEST_F(HealthTest, TheHealthBarShowsTheFractionLeft) {
  Player& p = BuildStanding();
  engine::GameObject& bar = Thing("Bar", 0, 0);
  engine::GameObject& fill = Thing("Fill", 0, 0);
  bar.AddComponent<HealthBar>().forceGroundSprite = &fill;
  Step();
  // Half of 100 health is left, so the fill shrinks to 0.5 along x only, once the bar has had a
  // frame to update.
  p.TakeDamage(50, {0, 0}, nullptr);
  Step();
  EXPECT_EQ(fill.transform().LocalScale(), engine::Vec3(0.5f, 1, 1));
}

}  // namespace
}  // namespace game::player_test
