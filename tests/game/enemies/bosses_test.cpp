// The three bosses: hit counting and the one win, the contact rule, and each one's fight cycle.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/scene_loader.h"
#include "game/enemies/boss_1.h"
#include "game/enemies/boss_2.h"
#include "game/enemies/boss_3.h"
#include "game/enemies/health_bar_enemy.h"
#include "tests/game/flow/level_fixture.h"

namespace game::testing {
namespace {

// Runs three boss components through the rules they share and through their own fight cycles.
// MakeBoss builds any of them from its Kind, with a body, a trigger box and a health bar, so one
// parameterized test can cover all three. The tests build the boss inside BuildLevel, then start
// the level, and from there hit it, report touches by hand or call Play and step time. The fight
// cycles stay idle until Play, so a test that wants movement has to call it. The last suite needs
// no level: it loads boss data from JSON and checks the errors and warnings.
enum class Kind { Walker, Thrower, Flyer };

// Keeps the bar of the boss made last in bar_, since the tests read the health shown there as well
// as the boss's own.
class BossTest : public LevelFixture {
 protected:
  engine::GameObject& Object(const std::string& name, engine::Vec3 at) {
    engine::GameObject& o = scene_->CreateObject(name);
    o.transform().SetPosition(at);
    return o;
  }
  // NameToLayer gives a layer's number while a mask wants its bit: number 3, for example, becomes
  // 1 << 3 = 8.
  static engine::LayerMask PlayerMask() { return engine::LayerMask(1u << engine::Layers::NameToLayer("Player")); }

  // A boss of the kind at a position, with a trigger box, a kinematic body and a health bar.
  Boss& MakeBoss(Kind kind, engine::Vec3 at) {
    engine::GameObject& o = Object("Boss", at);
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    box.isTrigger = true;
    box.size = {2, 2};
    o.AddComponent<engine::Rigidbody2D>().bodyType = engine::RigidbodyType2D::Kinematic;
    bar_ = &Object("BossBar", {0, 0, 0}).AddComponent<HealthBarEnemy>();
    Boss* boss = nullptr;
    switch (kind) {
      case Kind::Walker: {
        auto& b = o.AddComponent<BOSS_1>();
        // One unit to the left, the side a boss with a positive scale x faces.
        b.centerPoint = &Object("AttackCentre", at + engine::Vec3{-1, 0, 0});
        b.playerLayer = PlayerMask();
        boss = &b;
        break;
      }
      case Kind::Thrower: {
        auto& b = o.AddComponent<BOSS_2>();
        b.attackPoint = &Object("ThrowPoint", at + engine::Vec3{0, 2, 0});
        // An effect serves as the stone: the tests count attacks and never look at what is thrown.
        b.Stone = engine::TemplateRef{{"effects/HitSpark"}};
        boss = &b;
        break;
      }
      case Kind::Flyer: {
        auto& b = o.AddComponent<BOSS_3>();
        // The first retreat point is the boss's own starting place, the second 4 units to its
        // right.
        b.PointBackUps = {&Object("P1", at), &Object("P2", at + engine::Vec3{4, 0, 0})};
        // Without a speed the dive would never reach the player, which the data suite below
        // expects a warning for.
        b.speedAttack = 6.0f;
        boss = &b;
        break;
      }
    }
    boss->deadSound = Clip("boss_dead");
    // The boss refers to the bar's object, not to the component on it.
    boss->HealthBar = &bar_->gameObject();
    return *boss;
  }

  // Moves the player at once, without walking, and leaves its velocity alone.
  void PlayerTo(engine::Vec3 at) {
    playerObject_->transform().SetPosition(at);
  }

  HealthBarEnemy* bar_ = nullptr;
};

// BossTest has no parameter of its own, so plain TEST_F tests can use it too; the interface adds
// GetParam for this suite.
class BossHitsTest : public BossTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(BossHitsTest, TenHitsWinTheLevelOnceWhateverTheDamage) {
  Boss* boss = nullptr;
  BuildLevel([&] { boss = &MakeBoss(GetParam(), {30, 1, 0}); });
  StartLevel();
  EXPECT_TRUE(boss->HasOperation("Play")) << "a wake-up trigger may name it";
  EXPECT_FALSE(boss->HasOperation("Chase"));
  EXPECT_FLOAT_EQ(bar_->maxHealth, 100.0f);
  EXPECT_FLOAT_EQ(bar_->currentHealth, 100.0f);
  // Counted from here, so that whatever was shown before the fight does not matter.
  const int adsBefore = ads_->interstitialCount();
  // One huge hit and eight of zero damage each take 10 from the health: 100 - 9 * 10 = 10.
  for (int i = 0; i < 9; ++i) boss->TakeDamage(i == 0 ? 1000.0f : 0.0f, {}, nullptr);
  EXPECT_FALSE(boss->isDead()) << "hits count, not damage";
  EXPECT_FLOAT_EQ(bar_->currentHealth, 10.0f);
  EXPECT_EQ(gm_->State, GameState::Playing);

  // The tenth hit brings the health to 0 and wins the level.
  boss->TakeDamage(1, {}, nullptr);
  EXPECT_TRUE(boss->isDead());
  EXPECT_EQ(gm_->State, GameState::Success);
  EXPECT_EQ(ads_->interstitialCount(), adsBefore + 1);
  EXPECT_EQ(Plays("boss_dead"), 1);
  EXPECT_FALSE(bar_->gameObject().activeSelf());
  // With its box off the dead boss can no longer touch the player.
  EXPECT_FALSE(boss->gameObject().GetComponent<engine::BoxCollider2D>()->enabled());
  auto* body = boss->gameObject().GetComponent<engine::Rigidbody2D>();
  if (GetParam() == Kind::Flyer) {
    EXPECT_FALSE(body->isKinematic()) << "the dead flyer falls out of the level";
  } else {
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->velocity, engine::Vec2{}) << "a frozen boss does not glide away";
  }

  // More hits and a few frames, so that anything a hit starts with a delay would also show up.
  for (int i = 0; i < 3; ++i) boss->TakeDamage(10, {}, nullptr);
  Step(3);
  EXPECT_FLOAT_EQ(boss->health, 0.0f) << "hits after death change nothing";
  EXPECT_EQ(ads_->interstitialCount(), adsBefore + 1) << "the level is won once";
  EXPECT_EQ(Plays("boss_dead"), 1);
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossHitsTest, ::testing::Values(Kind::Walker, Kind::Thrower, Kind::Flyer),
                         [](const auto& info) {
                           // The text becomes part of the test's name, which may hold only
                           // letters, digits and underscores.
                           switch (info.param) {
                             case Kind::Walker: return std::string("Walker");
                             case Kind::Thrower: return std::string("Thrower");
                             case Kind::Flyer: return std::string("Flyer");
                           }
                           // An enum variable can hold a value outside its list, so the function
                           // needs a result after the switch as well.
                           return std::string("Unknown");
                         });

// One touch: the rule and the player's state before it, then what both sides are left with. The
// name becomes part of the test's name and must be unique.
struct Touch {
  const char* name;
  bool killOnHead;
  float playerDy;  // the player's height over the boss
  engine::Vec2 playerVelocity;
  engine::Vec2 force;  // the player's velocity afterwards
  int healthLost;      // by the player, with DamageToPlayer 30
  float bossHealth;
};

class BossContactTest : public BossTest, public ::testing::WithParamInterface<Touch> {};

TEST_P(BossContactTest, ThrowsBackOrBouncesOffTheHead) {
  const Touch& c = GetParam();
  BOSS_1* boss = nullptr;
  BuildLevel([&] {
    // The cast holds because MakeBoss adds a BOSS_1 for Kind::Walker.
    boss = static_cast<BOSS_1*>(&MakeBoss(Kind::Walker, {30, 1, 0}));
    boss->contact.canBeKillOnHead = c.killOnHead;
    boss->contact.DamageToPlayer = 30;
  });
  StartLevel();
  // The player touches from the left of the boss, which faces left (scale x +1).
  PlayerTo({28, 1 + c.playerDy, 0});
  // Set right before the touch with no step between, so neither gravity nor movement changes it
  // before the rule reads it.
  player_->velocity = {c.playerVelocity.x, c.playerVelocity.y, 0};
  const int full = player_->Health();
  boss->OnTriggerStay(*playerObject_->GetComponent<engine::Collider>());
  EXPECT_NEAR(player_->velocity.x, c.force.x, 1e-4f);
  EXPECT_NEAR(player_->velocity.y, c.force.y, 1e-4f);
  EXPECT_EQ(full - player_->Health(), c.healthLost);
  EXPECT_FLOAT_EQ(boss->health, c.bossHealth);
}

// A side touch replaces the velocity within limits. Sideways, rest becomes 10 and a speed of 20 is
// cut to 15, here both to the left. Upwards, falling at 8 becomes 8 up, falling at 4 is raised to
// 5 up, and rest gives 5 down. A head touch instead sets (0, 10), spares the player and costs the
// boss one hit of 10. It needs both the rule and a player above the boss, as the last two rows
// show.
INSTANTIATE_TEST_SUITE_P(
    Touches, BossContactTest,
    ::testing::Values(Touch{"SideAtRestIsPushedDown", false, 0, {0, 0}, {-10, -5}, 30, 100},
                      Touch{"SideFastIsClamped", false, 0, {20, -8}, {-15, 8}, 30, 100},
                      Touch{"HeadHurtsTheBossInstead", true, 1.5f, {3, -4}, {0, 10}, 0, 90},
                      Touch{"HeadWithoutTheRuleIsASideTouch", false, 1.5f, {0, -4}, {-10, 5}, 30, 100},
                      Touch{"LevelWithTheBossIsNotOnTop", true, 0, {0, 0}, {-10, -5}, 30, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BossTest, TheTouchRuleAppliesAtMostOnceEveryRateDamage) {
  BOSS_3* boss = nullptr;
  BuildLevel([&] {
    boss = static_cast<BOSS_3*>(&MakeBoss(Kind::Flyer, {30, 1, 0}));
    boss->contact.canBeKillOnHead = true;
  });
  StartLevel();
  // Two units above the boss, so every touch that counts is on its head and takes 10 from it,
  // which makes the health a counter of touches.
  PlayerTo({30, 3, 0});
  engine::Collider& touching = *playerObject_->GetComponent<engine::Collider>();
  boss->OnTriggerStay(touching);
  boss->OnTriggerStay(touching);
  Step(6);  // 0.1 s
  boss->OnTriggerStay(touching);
  EXPECT_FLOAT_EQ(boss->health, 90.0f);
  // Now 13 frames, about 0.22 s, after the touch that counted. The refused touches in between did
  // not restart the wait.
  Step(7);
  boss->OnTriggerStay(touching);
  EXPECT_FLOAT_EQ(boss->health, 80.0f);

  player_->isPlaying = false;
  // 20 frames are longer than the wait that was enough before, so the rate cannot be what stops
  // this touch.
  Step(20);
  boss->OnTriggerStay(touching);
  EXPECT_FLOAT_EQ(boss->health, 80.0f) << "a player out of play is ignored";
}

TEST_F(BossTest, TheWalkerChasesAPlayerLevelWithItAndStrikesInItsZone) {
  BOSS_1* boss = nullptr;
  BuildLevel([&] {
    // The boss looks for the player through playerLayer, so the player has to be on that layer to
    // be seen or struck.
    playerObject_->SetLayer(engine::Layers::NameToLayer("Player"));
    boss = static_cast<BOSS_1*>(&MakeBoss(Kind::Walker, {30, 1, 0}));
    boss->speed = 2.0f;
    boss->givePlayerDamage = 25.0f;
  });
  StartLevel();
  PlayerTo({24, 1, 0});
  Step(10);
  EXPECT_NEAR(boss->transform().Position().x, 30.0f, 1e-4f) << "nothing happens before Play";
  // Play is sent by name, the way a trigger in a level would do it, and the assert makes sure
  // something received it.
  ASSERT_TRUE(boss->gameObject().SendMessage("Play"));
  Step(30);
  // Half a second at speed 2 is 1 unit, to about x 29; the bound leaves room for the first frames.
  EXPECT_LT(boss->transform().Position().x, 29.2f) << "it walks left towards the player";
  EXPECT_GT(boss->transform().LocalScale().x, 0.0f);

  // Out of its rays (too high): it stands.
  PlayerTo({24, 4, 0});
  // Gives the boss time to lose sight of the player before the place it should keep is noted.
  Step(2);
  const float x = boss->transform().Position().x;
  Step(30);
  EXPECT_NEAR(boss->transform().Position().x, x, 1e-4f);

  // On its right: it turns and walks right.
  PlayerTo({36, 1, 0});
  Step(30);
  // It could cover about 1 unit in this time; half of that proves the direction.
  EXPECT_GT(boss->transform().Position().x, x + 0.5f);
  EXPECT_LT(boss->transform().LocalScale().x, 0.0f);

  // Into the attack zone (centred 1 unit left of the boss), then out before the strike lands.
  const int full = player_->Health();
  const engine::Vec3 at = boss->transform().Position();
  PlayerTo(at + engine::Vec3{-1, 0, 0});
  Step();
  EXPECT_FALSE(boss->moving()) << "a strike starts the pause";
  // 3 units up is the height at which the boss could not see the player before, so it does not
  // give chase either.
  PlayerTo(at + engine::Vec3{-8, 3, 0});
  StepSeconds(0.2f);
  EXPECT_EQ(player_->Health(), full) << "the player left the zone within delayHit";

  // After its pause it strikes again; this time the player stays in the zone.
  StepSeconds(3.0f);
  EXPECT_TRUE(boss->moving());
  PlayerTo(boss->transform().Position() + engine::Vec3{-1, 0, 0});
  StepSeconds(0.2f);
  // One strike of givePlayerDamage, which also shows that the earlier one took nothing.
  EXPECT_EQ(player_->Health(), full - 25);
}

// A boss taller than the player, both standing on one floor: the walker's rays start near its
// feet, not at its centre, so they meet the player.
TEST_F(BossTest, ATallWalkerSeesAPlayerStandingOnItsFloor) {
  BOSS_1* boss = nullptr;
  BuildLevel([&] {
    playerObject_->SetLayer(engine::Layers::NameToLayer("Player"));
    boss = static_cast<BOSS_1*>(&MakeBoss(Kind::Walker, {30, 2.5f, 0}));
    // A box 3 high centred at y 2.5 reaches down to y 1.
    boss->gameObject().GetComponent<engine::BoxCollider2D>()->size = {2.2f, 3};  // feet at y 1
  });
  StartLevel();
  PlayerTo({24, 1.75f, 0});  // feet at y 1 too
  ASSERT_TRUE(boss->gameObject().SendMessage("Play"));
  Step(30);
  EXPECT_LT(boss->transform().Position().x, 29.8f) << "it walks towards the player";
}

TEST_F(BossTest, TheThrowersCycleWaitsThroughADeathAndEndsWithTheLastLife) {
  BOSS_2* boss = nullptr;
  BuildLevel([&] {
    boss = static_cast<BOSS_2*>(&MakeBoss(Kind::Thrower, {30, 1, 0}));
    // Equal limits leave nothing to chance: attacks are exactly 1 s apart.
    boss->MinAttackTime = boss->MaxAttackTime = 1.0f;
  });
  // Two lives: the first death leads to a respawn, the second is final. They are set before the
  // level starts.
  GlobalValue::SavedLives(2);
  StartLevel();
  boss->Play();
  boss->Play();
  EXPECT_EQ(boss->attackCount(), 1) << "the first attack follows Play at once; a second Play starts no second cycle";
  StepSeconds(0.5f);
  lm_->KillPlayer();
  ASSERT_EQ(gm_->State, GameState::GameOver);
  // The second attack was due 1 s after Play. It is now 1.5 s, and the pending respawn holds it
  // back.
  StepSeconds(1.0f);
  EXPECT_EQ(boss->attackCount(), 1) << "it holds while the respawn is pending";
  EXPECT_TRUE(boss->attacking());
  StepSeconds(0.6f);
  ASSERT_EQ(gm_->State, GameState::Playing);
  EXPECT_EQ(boss->attackCount(), 2) << "and goes on after it";

  lm_->KillPlayer();  // the last life
  // Twice the time between attacks, so a cycle still running would have raised the count.
  StepSeconds(2.0f);
  EXPECT_FALSE(boss->attacking()) << "the cycle ends with the last life";
  EXPECT_EQ(boss->attackCount(), 2);
}

TEST_F(BossTest, TheFlyerDivesRetreatsAndWaitsAgainAndAHitSendsItBack) {
  BOSS_3* boss = nullptr;
  BuildLevel([&] {
    boss = static_cast<BOSS_3*>(&MakeBoss(Kind::Flyer, {30, 6, 0}));
    // Fixes the wait before each dive at 1 s, so 0.9 s is still too early and 1.1 s is enough.
    boss->attackMin = boss->attackMax = 1.0f;
    boss->attackSound = Clip("dive");
    // A size other than 1, so that a turn which writes plain 1 or -1 into the scale would be
    // noticed.
    boss->transform().SetLocalScale({2, 2, 1});
  });
  StartLevel();
  PlayerTo({26, 1, 0});
  boss->Play();
  StepSeconds(0.9f);
  EXPECT_FALSE(boss->attacking());
  StepSeconds(0.2f);
  EXPECT_TRUE(boss->attacking());
  EXPECT_EQ(Plays("dive"), 1);
  // At most about 9 units to the player at 6 per second.
  StepSeconds(1.6f);
  EXPECT_FALSE(boss->attacking());
  EXPECT_TRUE(boss->backingUp()) << "it reached the player and retreats";
  StepSeconds(2.0f);
  EXPECT_FALSE(boss->backingUp()) << "back at a point, waiting for the next dive";
  // The wait starts anew after the retreat, and the flyer dives again without another Play.
  StepSeconds(1.1f);
  ASSERT_TRUE(boss->attacking());
  // Five frames at 6 units a second are only half a unit, far from the player, so the retreat that
  // follows comes from the hit and not from arriving.
  Step(5);
  boss->TakeDamage(1, {}, nullptr);
  EXPECT_FALSE(boss->attacking());
  EXPECT_TRUE(boss->backingUp()) << "a hit mid-dive sends it back at once";
  const engine::Vec3 scale = boss->transform().LocalScale();
  // The sign depends on which way it faces; only the size must stay.
  EXPECT_FLOAT_EQ(std::fabs(scale.x), 2.0f) << "turning keeps the size the level gave it";
}

struct BossData {
  const char* name;
  const char* component;  // the boss's component in scene data
  const char* error;      // part of the load error, or "" for a clean load
  const char* warning;    // part of a warning the load logs, or ""
};

// No level fixture here: each case makes a bare scene of its own.
class BossDataTest : public ::testing::TestWithParam<BossData> {};

TEST_P(BossDataTest, MissingReferencesAreLoadErrorsAndANeverEndingDiveWarns) {
  const BossData& c = GetParam();
  // "Point" is there for the references in the rows to find. The closing text ends the component
  // list, the boss, the object list and the document.
  const std::string text = std::string(R"({"objects": [{"name": "Point"}, {"name": "Boss", "components": [)") +
                           c.component + "]}]}";
  // Has to exist before the load to catch what the load logs.
  engine::LogCapture log;
  engine::Scene scene("BossData");
  engine::SceneLoader::Install(scene);
  const engine::LoadResult result =
      engine::SceneLoader::LoadSceneJson(scene, nlohmann::json::parse(text), "boss.json");
  // An empty error text means the data must load without errors, even when a warning is expected.
  if (std::string(c.error).empty()) {
    EXPECT_TRUE(result.ok()) << result.Message();
  } else {
    EXPECT_NE(result.Message().find(c.error), std::string::npos) << result.Message();
  }
  if (std::string(c.warning).empty()) return;
  EXPECT_TRUE(log.HasPart(c.warning)) << "the load should warn: " << c.warning;
}

// The failing rows each leave out one required field and expect its name in the message. The last
// row is complete enough to load but has no speedAttack, so it gets a warning instead of an error.
INSTANTIATE_TEST_SUITE_P(
    Bosses, BossDataTest,
    ::testing::Values(
        BossData{"WalkerWithoutCentre", R"({"type": "BOSS_1"})", "centerPoint", ""},
        BossData{"WalkerWithCentre", R"({"type": "BOSS_1", "centerPoint": "Point"})", "", ""},
        BossData{"ThrowerWithoutStone", R"({"type": "BOSS_2", "attackPoint": "Point"})", "Stone", ""},
        BossData{"ThrowerWithoutPoint", R"({"type": "BOSS_2", "Stone": "bosses/ThrownStone"})", "attackPoint", ""},
        BossData{"FlyerWithoutPoints", R"({"type": "BOSS_3", "speedAttack": 7})", "PointBackUps", ""},
        BossData{"FlyerThatNeverDives", R"({"type": "BOSS_3", "PointBackUps": ["Point"]})", "",
                 "its dives never reach the player"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
