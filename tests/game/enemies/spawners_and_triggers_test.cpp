// Spawners, the hidden group, the one-shot message trigger, the chase trigger and the enemy
// health bar.

#include <gtest/gtest.h>

#include "game/enemies/auto_spawn.h"
#include "game/enemies/enemy_grounded.h"
#include "game/enemies/health_bar_enemy.h"
#include "game/flow/level_manager.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace game::enemy_test {
namespace {

using nlohmann::json;

// Builds spawners and trigger areas as level entries. The spawners made by Spawner use the Walker
// template by default, so counting the Walkers made counts their spawns.
class SpawnersTest : public EnemyLevel {
 protected:
  static json Spawner(const json& fields) {
    // Because update replaces whole keys, a test can swap the template list for an empty one
    // simply by passing SpawnObjects.
    json entry = {{"type", "AutoSpawn"}, {"SpawnObjects", {"enemies/Walker"}}};
    entry.update(fields);
    return {{"name", "Spawner"}, {"transform", {{"position", {20, 2}}}}, {"components", json::array({entry})}};
  }
  // A trigger area around at, with its behaviour.
  static json Area(const std::string& name, engine::Vec2 at, const json& behaviour) {
    // The collider is a trigger, so the player passes through and only the behaviour given second
    // in the list reacts to the entry.
    return {{"name", name}, {"layer", "Trigger"}, {"transform", {{"position", {at.x, at.y}}}},
            {"components", json::array({{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {2, 3}}}, behaviour})}};
  }
  AutoSpawn& Spawn() { return Get<AutoSpawn>("Spawner"); }
  // Walks the player into an area and out again (one physics step in each place).
  void Visit(engine::Vec2 area) {
    // The place is saved before the move so the player can return to it. The step outside matters
    // as much as the one inside: without it physics would never see the player leave, and a second
    // visit would not count as a new entry.
    const engine::Vec3 back = player_->transform().Position();
    MovePlayer(area);
    Step();
    MovePlayer(back.XY());
    Step();
  }
};

TEST_F(SpawnersTest, AChainMakesExactlyItsLimitOnePerFrameWithTheDefaultTimes) {
  Load(kFlat, {3, 1.8f}, {Spawner({{"autoSpawn", true}})});
  // No limit or times are given, so the defaults apply: one spawn on each frame and a limit of 7.
  // The 20 further steps would bring the count to 23 if the limit did not hold.
  Step(3);
  EXPECT_EQ(Made("enemies/Walker"), 3);
  Step(20);
  EXPECT_EQ(Made("enemies/Walker"), 7);
  EXPECT_EQ(Spawn().Counter(), 7);
  // The counter already stands at the limit, yet one more appears: a chain spawns first and
  // compares with the limit afterwards, and Play does not set the counter back.
  Spawn().Play();
  Step(5);
  EXPECT_EQ(Made("enemies/Walker"), 8) << "a Play after the limit makes exactly one more";
}

TEST_F(SpawnersTest, ALimitOfZeroMakesOnePerPlay) {
  Load(kFlat, {3, 1.8f}, {Spawner({{"maxItemsSpawned", 0}})});
  Step(5);
  EXPECT_EQ(Made("enemies/Walker"), 0) << "not started by itself";
  // Two calls in one frame start two chains, and neither replaces the other. Each makes its first
  // spawn and then ends at the limit of 0, which gives 2.
  Spawn().Play();
  Spawn().Play();
  Step(5);
  EXPECT_EQ(Made("enemies/Walker"), 2);
}

TEST_F(SpawnersTest, WaitsAreDrawnBetweenTimeMinAndTimeMax) {
  Load(kFlat, {3, 1.8f}, {Spawner({{"autoSpawn", true}, {"maxItemsSpawned", 3}, {"TimeMin", 1}, {"TimeMax", 2}})});
  // The first wait is at least 1 s, so there can be no spawn yet, and at most 2 s, so it has come
  // by 2.05 s.
  StepSeconds(0.95f);
  EXPECT_EQ(Made("enemies/Walker"), 0);
  StepSeconds(1.1f);
  EXPECT_EQ(Made("enemies/Walker"), 1);
  // Three waits of at most 2 s add up to 6 s, and 6.05 s have passed, so all three spawns are in
  // whatever was drawn.
  StepSeconds(4.0f);
  EXPECT_EQ(Made("enemies/Walker"), 3);
}

// A spawn that falls due while the player is dead still happens; the chain then holds until the
// respawn and goes on.
TEST_F(SpawnersTest, AChainHoldsWhileARespawnIsPendingAndGoesOnAfterIt) {
  Load(kFlat, {3, 1.8f}, {Spawner({{"autoSpawn", true}, {"TimeMin", 0.5}, {"TimeMax", 0.5}})});
  StepSeconds(0.55f);
  ASSERT_EQ(Made("enemies/Walker"), 1);
  player_->TakeDamage(1000, {0, 0}, nullptr);
  // The clock is now at 1.55 s. The death came at 0.55 s, while the wait for the spawn due at 1 s
  // was already running.
  StepSeconds(1.0f);
  EXPECT_EQ(Made("enemies/Walker"), 2) << "the spawn due at 1 s happened";
  StepSeconds(0.4f);
  EXPECT_EQ(Made("enemies/Walker"), 2) << "held while the respawn is pending";
  // The respawn comes 1.5 s after the death, at about 2.05 s. With waits of 0.5 s, spawns follow
  // at about 2.55 s and 3.05 s, and the check at 3.25 s comes before the next one.
  StepSeconds(1.3f);
  EXPECT_EQ(Made("enemies/Walker"), 4) << "going on after the respawn";
}

TEST_F(SpawnersTest, AChainEndsOnAWin) {
  Load(kFlat, {3, 1.8f}, {Spawner({{"autoSpawn", true}, {"TimeMin", 0.5}, {"TimeMax", 0.5}})});
  StepSeconds(0.55f);
  // At 0.55 s one spawn is done and the next, due at 1 s, is already waiting. Three more seconds
  // would be enough for several others if the chain went on.
  gm_->GameFinish();
  StepSeconds(3.0f);
  EXPECT_EQ(Made("enemies/Walker"), 2) << "the spawn already waiting happens, then the chain ends";
}

TEST_F(SpawnersTest, ASpawnerWithoutTemplatesIsALoadError) {
  const std::string errors = LoadErrors(kFlat, {Spawner({{"SpawnObjects", json::array()}})});
  EXPECT_NE(errors.find("SpawnObjects needs at least one template"), std::string::npos) << errors;
}

TEST_F(SpawnersTest, TheMessageTriggerFiresOnceAndWakesTheSpawner) {
  Load(kFlat, {3, 1.8f},
       {Spawner({{"maxItemsSpawned", 2}}),
        Area("Wake", {10, 2}, {{"type", "DetectPlayerAndSendMessage"}, {"Targets", {"Spawner"}}, {"message", "Play"},
                               {"detectSound", "boss_roar"}})});
  Step(5);
  EXPECT_EQ(Made("enemies/Walker"), 0);
  // On firing, the trigger switches its own object off, and that is what makes it fire only once.
  Visit({10, 1.8f});
  EXPECT_FALSE(Object("Wake").activeSelf());
  EXPECT_EQ(Plays("boss_roar"), 1);
  Step(5);
  EXPECT_EQ(Made("enemies/Walker"), 2);
  // The spawner's counter is still at its limit of 2, so the second Play adds exactly one Walker,
  // 3 in all, instead of a fresh pair.
  Object("Wake").SetActive(true);
  Visit({10, 1.8f});
  Step(5);
  EXPECT_EQ(Made("enemies/Walker"), 3) << "switched on again by hand it fires again, once";
  EXPECT_FALSE(log_.HasPart("names no operation"));
}

TEST_F(SpawnersTest, TheMessageTriggerWithoutTargetsStaysArmedAndAnUnknownMessageIsReported) {
  Load(kFlat, {3, 1.8f},
       {Spawner({{"maxItemsSpawned", 2}}),
        Area("Empty", {10, 2}, {{"type", "DetectPlayerAndSendMessage"}, {"message", "Play"}}),
        Area("Typo", {14, 2}, {{"type", "DetectPlayerAndSendMessage"}, {"Targets", {"Spawner"}}, {"message", "Paly"}})});
  // Checked before any visit: the unknown message is found when the level loads, so a typing error
  // shows up without anyone walking into the area.
  EXPECT_TRUE(log_.HasPart("Typo (DetectPlayerAndSendMessage): message 'Paly' names no operation of any target"));
  Visit({10, 1.8f});
  EXPECT_TRUE(Object("Empty").activeSelf());
  // The trigger with the unknown message has a target, so it fires and switches itself off
  // although no target can act on it. The one without targets never counts as fired.
  Visit({14, 1.8f});
  EXPECT_FALSE(Object("Typo").activeSelf());
  Step(5);
  EXPECT_EQ(Made("enemies/Walker"), 0);
}

TEST_F(SpawnersTest, AnEmptyTargetIsALoadErrorAndADestroyedOneIsSkippedWithAWarning) {
  const std::string errors = LoadErrors(
      kFlat, {Area("Wake", {10, 2}, {{"type", "DetectPlayerAndSendMessage"}, {"Targets", {nullptr}}, {"message", "Play"}})});
  EXPECT_NE(errors.find("/Targets"), std::string::npos) << errors;

  Load(kFlat, {3, 1.8f},
       {Spawner({{"maxItemsSpawned", 1}}), Place("Other", "enemies/Spawner", {25, 2}),
        Area("Wake", {10, 2}, {{"type", "DetectPlayerAndSendMessage"}, {"Targets", {"Other", "Spawner"}}, {"message", "Play"}})});
  // The target is removed after loading, since an empty entry would already be refused there, and
  // the step completes the removal before the visit. It comes first in the list, so the loop must
  // carry on past it to reach the spawner.
  scene_->Destroy(Object("Other"));
  Step();
  Visit({10, 1.8f});
  EXPECT_TRUE(log_.HasPart("target 0 is gone; skipped"));
  Step(5);
  EXPECT_EQ(Made("enemies/Walker"), 1) << "the remaining target still hears it";
}

TEST_F(SpawnersTest, TheHiddenGroupAppearsOnEveryEntryAndHidesAgainAfterARespawn) {
  Load(kFlat, {3, 1.8f},
       {Place("Hidden1", "enemies/Walker", {20, 1.4f}), Place("Gone", "enemies/Walker", {21, 1.4f}),
        Place("Hidden2", "enemies/Bird", {22, 4}),
        Area("Corner", {12, 2}, {{"type", "MonsterTriggerHelper"}, {"Monsters", {"Hidden1", "Gone", "Hidden2"}}})});
  // The destroyed member sits between the other two, so hiding and showing must both skip it and
  // still reach Hidden2.
  scene_->Destroy(Object("Gone"));
  EXPECT_TRUE(Object("Hidden1").activeSelf()) << "visible for the first 0.1 s";
  StepSeconds(0.15f);
  EXPECT_FALSE(Object("Hidden1").activeSelf());
  EXPECT_FALSE(Object("Hidden2").activeSelf());
  Visit({12, 1.8f});
  EXPECT_TRUE(Object("Hidden1").activeSelf());
  EXPECT_TRUE(Object("Hidden2").activeSelf());
  Object("Hidden2").SetActive(false);
  Visit({12, 1.8f});
  EXPECT_TRUE(Object("Hidden2").activeSelf()) << "entered again, it shows what was switched off since";
  player_->TakeDamage(1000, {0, 0}, nullptr);
  // The 1.5 s until the respawn plus 0.2 s for the group to hide itself again.
  StepSeconds(1.7f);
  EXPECT_FALSE(Object("Hidden1").activeSelf()) << "hidden again after the respawn";
}

TEST_F(SpawnersTest, TheChaseTriggerWakesOnlyALivingGruntThatMayChase) {
  auto grunt = [](const std::string& name, float x, bool allowed) {
    return Place(name, "enemies/Grunt", {x, 1.55f},
                 json::array({{{"type", "EnemyGrounded"}, {"attackType", "None"}, {"isAllowChasingPlayer", allowed}}}));
  };
  auto helper = [](const std::string& name, float x, const std::string& bird) {
    return Area(name, {x, 2}, {{"type", "BirdDetectPlayerHelper"}, {"bird", bird}});
  };
  // One helper for each grunt, and each grunt differs in one condition. They stand far to the
  // right of the areas, so the player's visits bring him near none of them.
  Load(kFlat, {3, 1.8f},
       {grunt("Chaser", 30, true), grunt("Stayer", 32, false), grunt("Dead", 34, true),
        helper("H1", 10, "Chaser"), helper("H2", 14, "Stayer"), helper("H3", 18, "Dead")});
  // This grunt may chase but is dead. The three visits take only 6 steps, so its body is still in
  // the scene when its flag is read.
  Get<EnemyGrounded>("Dead").TakeDamage(1000, {0, 0}, nullptr);
  Visit({10, 1.8f});
  Visit({14, 1.8f});
  Visit({18, 1.8f});
  EXPECT_TRUE(Get<EnemyGrounded>("Chaser").isChasing);
  EXPECT_FALSE(Get<EnemyGrounded>("Stayer").isChasing);
  EXPECT_FALSE(Get<EnemyGrounded>("Dead").isChasing);
  EXPECT_NE(LoadErrors(kFlat, {Area("H", {10, 2}, {{"type", "BirdDetectPlayerHelper"}})}).find("bird is required"),
            std::string::npos);
}

// One row: the health values set on the bar and the horizontal scale its fill must end up with.
struct BarCase {
  float current;
  float max;
  float fill;
};

class HealthBarEnemyTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(HealthBarEnemyTest, ScalesTheFillByTheClampedShare) {
  engine::Scene scene("Bar");
  engine::GameObject& fill = scene.CreateObject("Fill");
  auto& bar = scene.CreateObject("Bar").AddComponent<HealthBarEnemy>();
  // The bar draws its share by scaling this object, so it is set before the first step, in which
  // the scale is worked out.
  bar.forceGroundSprite = &fill;
  bar.currentHealth = GetParam().current;
  bar.maxHealth = GetParam().max;
  scene.Step(kDt);
  EXPECT_FLOAT_EQ(fill.transform().LocalScale().x, GetParam().fill);
  EXPECT_FLOAT_EQ(fill.transform().LocalScale().y, 1.0f);
}

// 25 of 100 gives 0.25, while 150 of 100 is cut to 1 and -20 of 100 to 0. A maximum of 0 needs a
// case of its own: 5 / 0 would be infinite and clamp to a full bar, but an empty one is expected.
INSTANTIATE_TEST_SUITE_P(Table, HealthBarEnemyTest,
                         ::testing::Values(BarCase{1, 1, 1}, BarCase{25, 100, 0.25f}, BarCase{0, 100, 0},
                                           BarCase{150, 100, 1}, BarCase{-20, 100, 0}, BarCase{5, 0, 0},
                                           BarCase{5, -10, 0}));

}  // namespace
}  // namespace game::enemy_test
