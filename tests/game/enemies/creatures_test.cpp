// The creatures on the general enemy: the bird's homing and fall, the snail's withdraw cycle and
// the simple walker's short death; and a killing hit on every enemy kind, whose death stops the
// routine it runs in (the sanitizer run watches that).

#include <gtest/gtest.h>

#include "engine/physics/box_collider_2d.h"
#include "game/enemies/bird_ai.h"
#include "game/enemies/enemy_grounded.h"
#include "game/enemies/monster_simple_ai.h"
#include "game/enemies/monster_snail.h"
#include "game/motion/controller_2d.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace game::enemy_test {
namespace {

using nlohmann::json;

// Tests for the creatures that share the general enemy's fields. Load places them from their
// templates, and each test overrides the fields it depends on, so a change of a template's default
// matters where a test does not set the value itself.
class CreaturesTest : public EnemyLevel {
 protected:
  // Builds a template instance with one overridden component: type "BirdAI" and fields {"gravity":
  // 2} become {"type": "BirdAI", "gravity": 2}, wrapped in the array Place expects. Declaring this
  // At hides the inherited one that reads a position, so the using line below is needed to keep
  // both.
  static json At(const std::string& name, const std::string& templ, engine::Vec2 at, const std::string& type,
                 const json& fields = json::object()) {
    json entry = {{"type", type}};
    entry.update(fields);
    return Place(name, templ, at, json::array({entry}));
  }
  using EnemyLevel::At;
};

TEST_F(CreaturesTest, AHomingBirdFliesStraightAtThePlayerAndHoversWithinFinishDistance) {
  Load(kFlat, {20, 1.8f}, {At("Bird", "enemies/Bird", {10, 4}, "BirdAI", {{"isChasing", true}, {"chaseSpeed", 3}})});
  BirdAI& bird = Get<BirdAI>("Bird");
  EXPECT_TRUE(bird.isChasing) << "the level may set it";
  Step();
  const engine::Vec3 before = At("Bird");
  // 30 steps of 1/60 s at chaseSpeed 3 must cover 0.5 * 3 = 1.5 units.
  Step(30);
  EXPECT_NEAR(engine::Distance(At("Bird"), before), 1.5f, 0.02f);
  EXPECT_LT(Object("Bird").transform().LocalScale().x, 0.0f) << "it faces the player on its right";
  // The bird starts about 10.2 units away, which takes under 4 s at speed 3, so 6 s leave it time
  // to arrive and settle.
  StepSeconds(6.0f);
  const engine::Vec3 rest = At("Bird");
  // The bird moves 3 / 60 = 0.05 units in a frame, so the slack of 0.06 allows for about one
  // frame's travel.
  EXPECT_LE(engine::Distance(rest, player_->transform().Position()), bird.finishDistance + 0.06f);
  Step(60);
  EXPECT_NEAR(engine::Distance(At("Bird"), rest), 0.0f, 1e-4f) << "no gravity while homing";
}

TEST_F(CreaturesTest, ADeadBirdFiresOnlyItsDeathTriggerFallsThroughAndGetsItsGravityBackOnRespawn) {
  Load(kFlat, {30, 1.8f}, {At("Bird", "enemies/Bird", {10, 3}, "BirdAI", {{"gravity", 2}, {"pointToGivePlayer", 100}})});
  BirdAI& bird = Get<BirdAI>("Bird");
  Step();
  bird.TakeDamage(1, {0, 0}, nullptr);
  EXPECT_TRUE(bird.isDead);
  EXPECT_EQ(gm_->Point, 100);
  EXPECT_TRUE(Anim("Bird").GetTrigger("dead"));
  EXPECT_FALSE(Anim("Bird").GetTrigger("hit")) << "no hurt after the death";
  EXPECT_FLOAT_EQ(bird.velocity.y, 7.0f);
  EXPECT_FALSE(bird.controller->HandlePhysic);
  // The death throws the bird upwards at 7 first, so it needs this second to come down past the
  // floor tiles, which fill y from 0 to 1.
  StepSeconds(1.0f);
  EXPECT_LT(At("Bird").y, 0.0f) << "through the floor";
  // Killing the player is how these tests cause a respawn, and the 2 s leave time for it to
  // happen.
  player_->TakeDamage(1000, {0, 0}, nullptr);
  StepSeconds(2.0f);
  EXPECT_FALSE(bird.isDead);
  EXPECT_FLOAT_EQ(bird.gravity, 2.0f) << "the level's gravity, not 0";
  EXPECT_TRUE(bird.controller->HandlePhysic);
}

TEST_F(CreaturesTest, ABirdWithTheDefaultTriggerNamesFiresNone) {
  // With two hits to kill, the first hit would fire the hurt trigger and the second the death
  // trigger, so both names are tried.
  Load(kFlat, {30, 1.8f},
       {At("Bird", "enemies/Bird", {10, 3}, "BirdAI", {{"hitEventName", "n/a"}, {"deadEventName", "n/a"}, {"maxHitToKill", 2}})});
  BirdAI& bird = Get<BirdAI>("Bird");
  Step();
  bird.TakeDamage(1, {0, 0}, nullptr);
  bird.TakeDamage(1, {0, 0}, nullptr);
  EXPECT_TRUE(bird.isDead);
  EXPECT_FALSE(Anim("Bird").GetTrigger("hit"));
  EXPECT_FALSE(Anim("Bird").GetTrigger("dead"));
}

TEST_F(CreaturesTest, TheSnailWithdrawsShakesAndComesBackWithAllItsHits) {
  // The level asks for HealthAmount on purpose, to show that the snail replaces it at its start.
  // The 100 damage below then costs one hit and not its life.
  Load(kFlat, {30, 1.8f}, {At("Snail", "enemies/Snail", {10, 1.4f}, "MonsterSnail", {{"healthType", "HealthAmount"}})});
  MonsterSnail& snail = Get<MonsterSnail>("Snail");
  Step();
  EXPECT_EQ(snail.healthType, EnemyAI::HealthType::HitToKill) << "a snail always counts hits";
  snail.TakeDamage(100, {0, 0}, nullptr);
  EXPECT_FALSE(snail.isDead);
  EXPECT_TRUE(Anim("Snail").GetBool("hit"));
  EXPECT_TRUE(snail.isSocking);
  EXPECT_EQ(Plays("hit"), 2) << "the base reaction and the withdrawal each play it";
  const float x = At("Snail").x;
  // The steps follow the cycle from the hit: still hidden at 1.9 s, shaking at 2.1 s, out again
  // with both hits restored at 3.1 s.
  StepSeconds(1.9f);
  EXPECT_FALSE(Anim("Snail").GetTrigger("shake"));
  EXPECT_NEAR(At("Snail").x, x, 1e-3f) << "withdrawn, it does not walk";
  StepSeconds(0.2f);
  EXPECT_EQ(Anim("Snail").CurrentState(), "shake");
  StepSeconds(1.0f);
  EXPECT_FALSE(Anim("Snail").GetBool("hit"));
  EXPECT_FALSE(snail.isSocking);
  EXPECT_EQ(snail.currentHitLeft, 2);
  StepSeconds(0.5f);
  EXPECT_LT(At("Snail").x, x - 0.2f) << "walking again";
}

TEST_F(CreaturesTest, ASecondHitKillsAWithdrawnSnailWhichNeverWithdrawsOnceDead) {
  Load(kFlat, {30, 1.8f},
       {At("Snail", "enemies/Snail", {10, 1.4f}, "MonsterSnail"),
        At("Single", "enemies/Snail", {14, 1.4f}, "MonsterSnail", {{"maxHitToKill", 1}})});
  MonsterSnail& snail = Get<MonsterSnail>("Snail");
  Step();
  snail.TakeDamage(1, {0, 0}, nullptr);
  StepSeconds(1.0f);
  snail.TakeDamage(1, {0, 0}, nullptr);
  EXPECT_TRUE(snail.isDead);
  EXPECT_EQ(gm_->Point, 150);
  EXPECT_FALSE(snail.controller->HandlePhysic);
  EXPECT_FLOAT_EQ(snail.velocity.y, 5.0f);
  // By now 4 s have passed since the first hit, longer than the whole withdraw cycle. A routine
  // still running would have set the hits back to 2.
  StepSeconds(3.0f);
  EXPECT_EQ(snail.currentHitLeft, 0) << "the withdrawal ended with the death";
  // With one hit to kill, the first hit kills: down to 0, not to 1, so it never withdraws.
  MonsterSnail& single = Get<MonsterSnail>("Single");
  single.TakeDamage(1, {0, 0}, nullptr);
  EXPECT_TRUE(single.isDead);
  EXPECT_FALSE(Anim("Single").GetBool("hit"));
  EXPECT_EQ(gm_->Point, 300);
}

TEST_F(CreaturesTest, TheSimpleWalkerDiesQuietlyAndIsGoneASecondLater) {
  Load(kFlat, {30, 1.8f}, {At("Walker", "enemies/Walker", {10, 1.4f}, "MonsterSimpleAI", {{"maxHitToKill", 1}})});
  MonsterSimpleAI& walker = Get<MonsterSimpleAI>("Walker");
  StepSeconds(0.5f);
  EXPECT_GT(Anim("Walker").GetFloat("speed"), 0.5f);
  walker.TakeDamage(1, {0, 0}, nullptr);
  EXPECT_TRUE(log_.Has("die"));
  EXPECT_TRUE(Anim("Walker").GetTrigger("die"));
  EXPECT_EQ(gm_->Point, 0);
  EXPECT_EQ(Made("enemies/Poof"), 0);
  EXPECT_TRUE(Get<engine::BoxCollider2D>("Walker").enabled()) << "its collider stays on until it goes";
  // The two waits bracket the removal: still there 0.95 s after the kill, gone at 1.05 s.
  StepSeconds(0.95f);
  EXPECT_TRUE(Alive("Walker"));
  StepSeconds(0.1f);
  EXPECT_FALSE(Alive("Walker"));
}

TEST_F(CreaturesTest, ADyingWalkerStaysDeadThroughARespawn) {
  Load(kFlat, {30, 1.8f}, {At("Walker", "enemies/Walker", {10, 1.4f}, "MonsterSimpleAI", {{"maxHitToKill", 1}})});
  Step();
  player_->TakeDamage(1000, {0, 0}, nullptr);
  // The player dies at 0 s and the walker at 0.8 s. The respawn falls before the check at 1.6 s,
  // while the walker waits for its removal at about 1.8 s, so a reset that revived it would show.
  StepSeconds(0.8f);
  Get<MonsterSimpleAI>("Walker").TakeDamage(1, {0, 0}, nullptr);
  StepSeconds(0.8f);
  EXPECT_TRUE(Get<MonsterSimpleAI>("Walker").isDead) << "respawned in its removal's last moments, it stays dead";
  StepSeconds(0.3f);
  EXPECT_FALSE(Alive("Walker"));
}

// Every kind killed by one hit: the death runs inside TakeDamage, from the first step of the
// stun or knock-back routine, which the death itself stops.
TEST_F(CreaturesTest, EveryKindDiesInsideTheKillingTakeDamage) {
  Load(kFlat, {30, 1.8f},
       {Place("Grunt", "enemies/Grunt", {4, 1.55f}), Place("GruntShooter", "enemies/GruntShooter", {6, 1.55f}),
        Place("Shooter", "enemies/Shooter", {8, 1.4f}), Place("Walker", "enemies/Walker", {10, 1.4f}),
        Place("Bird", "enemies/Bird", {12, 3}), Place("Snail", "enemies/Snail", {14, 1.4f})});
  StepSeconds(0.5f);
  for (const char* name : {"Grunt", "GruntShooter", "Shooter", "Walker", "Bird", "Snail"}) {
    auto* receiver = FindReceiver(Object(name));
    ASSERT_NE(receiver, nullptr) << name;
    receiver->TakeDamage(1e9f, {0, 0}, &player_->gameObject());
    if (auto* g = Object(name).GetComponent<EnemyGrounded>()) {
      EXPECT_TRUE(g->isDead) << name;
    }
    if (auto* e = Object(name).GetComponent<EnemyAI>()) {
      // Kinds that need more than one hit must survive this one, however large the amount.
      if (e->maxHitToKill == 1) EXPECT_TRUE(e->isDead) << name;
      else EXPECT_FALSE(e->isDead) << name << " counts hits";
    }
    // Two more hits finish the kinds that count hits. For those already dead they must change
    // nothing, or the total at the end would be too high.
    receiver->TakeDamage(1e9f, {0, 0}, &player_->gameObject());
    receiver->TakeDamage(1e9f, {0, 0}, &player_->gameObject());
  }
  StepSeconds(2.0f);
  for (const char* name : {"Grunt", "GruntShooter", "Walker"}) EXPECT_FALSE(Alive(name)) << name;
  // Six kinds but five terms: the walker gives no points, and the snail gives 150.
  EXPECT_EQ(gm_->Point, 100 + 100 + 100 + 100 + 150);
}

// A player in god mode reaches every kind it touches (each is one trigger box on layer "Enemy"):
// its touch is a certain kill by the amount, which counts as one hit where hits are counted.
TEST_F(CreaturesTest, AGodModePlayerHitsEveryKindOnContact) {
  Load(kFlat, {3, 1.8f},
       {Place("Grunt", "enemies/Grunt", {10, 1.55f}), Place("Shooter", "enemies/Shooter", {14, 1.4f}),
        Place("Walker", "enemies/Walker", {18, 1.4f}), Place("Bird", "enemies/Bird", {22, 1.8f}),
        Place("Snail", "enemies/Snail", {26, 1.4f})});
  player_->GodMode = true;
  for (const char* name : {"Grunt", "Shooter", "Walker", "Bird", "Snail"}) {
    // The position is read just before each move, because the creatures have been moving during
    // the earlier steps.
    MovePlayer({At(name).x, 1.8f});
    Step();
    const auto* g = Object(name).GetComponent<EnemyGrounded>();
    const auto* e = Object(name).GetComponent<EnemyAI>();
    // Each kind listed carries one of the two components, so e is read when g is null.
    if (g != nullptr) EXPECT_TRUE(g->isDead) << name;
    else if (e->maxHitToKill == 1) EXPECT_TRUE(e->isDead) << name;
    else EXPECT_EQ(e->currentHitLeft, e->maxHitToKill - 1) << name;
  }
}

}  // namespace
}  // namespace game::enemy_test
