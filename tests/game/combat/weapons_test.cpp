// The player's gun and melee strike, alone and through the player's attack operations.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/physics/circle_collider_2d.h"
#include "engine/scene/scene_loader.h"
#include "game/combat/melee_attack.h"
#include "game/combat/range_attack.h"
#include "tests/game/combat/combat_fixture.h"
#include "tests/game/player/player_scene.h"

namespace game::testing {
namespace {

// Checks the two weapon components on a player who carries both, each with a child object marking
// where it acts. A request to the gun spends a bullet at once and makes the projectile after a
// delay, so the tests step time between the request and the checks. The blade is tested by calling
// its strike directly, through the player's attack operation and, in a scene with the animated
// player, from an animation frame. A separate test loads components from JSON and expects an error
// naming the reference left out.
class WeaponsTest : public CombatFixture {
 protected:
  void SetUp() override {
    // The weapons are added while the level is being built, ahead of StartLevel, so they are in
    // place when it starts.
    BuildLevel([&] {
      playerObject_->SetLayer(engine::Layers::NameToLayer("Player"));
      engine::GameObject& fire = scene_->CreateObject("FirePoint", playerObject_);
      fire.transform().SetLocalPosition({0.5f, 0.2f, 0});
      gun_ = &playerObject_->AddComponent<RangeAttack>();
      gun_->FirePoint = &fire;
      gun_->Projectile = engine::TemplateRef{{"combat/PlayerBullet"}};
      engine::GameObject& melee = scene_->CreateObject("MeleePoint", playerObject_);
      melee.transform().SetLocalPosition({0.6f, 0, 0});
      blade_ = &playerObject_->AddComponent<MeleeAttack>();
      blade_->MeleePoint = &melee;
      // Wider than a strike needs: with "Player" and "Ground" in it the circle also finds the
      // attacker and plain scenery, which the strike itself has to sort out.
      blade_->CollisionMask = Mask({"Enemy", "Player", "Ground"});
      blade_->damageToGive = 40;
      player_->allowRangeAttack = true;
      player_->allowMeleeAttack = true;
      player_->rangeAttackSound = Clip("shoot");
      player_->meleeAttackSound = Clip("swing");
    });
    StartLevel();
  }
  int Shots() const { return Count("PlayerBullet"); }
  // Null while no bullet is in the scene, so callers check the count or the pointer first.
  const SimpleProjectile* FirstShot() const {
    engine::GameObject* o = scene_->FindByName("PlayerBullet");
    return o != nullptr ? o->GetComponent<SimpleProjectile>() : nullptr;
  }

  RangeAttack* gun_ = nullptr;
  MeleeAttack* blade_ = nullptr;
};

TEST_F(WeaponsTest, FireSpendsTheBulletAtTheRequestAndShootsAfterTheDelay) {
  gm_->Bullet = 0;
  EXPECT_FALSE(gun_->Fire()) << "no bullets";
  gm_->Bullet = 1;
  gun_->fireDelay = 0.5f;
  EXPECT_TRUE(gun_->Fire());
  EXPECT_EQ(gm_->Bullet, 0) << "spent at the request";
  // 0.4 s is short of the 0.5 s delay; the next 0.2 s carry it past.
  StepSeconds(0.4f);
  EXPECT_EQ(Shots(), 0);
  StepSeconds(0.2f);
  ASSERT_EQ(Shots(), 1);
  EXPECT_EQ(FirstShot()->Owner.Get(), playerObject_);
  // Made at the fire point 0.5 s after the request, flown 0.1 s at 14 units a second since.
  EXPECT_NEAR(FirstShot()->transform().Position().x, 2.5f + 1.4f, 0.25f);
}

TEST_F(WeaponsTest, TheRateGateIsStrictAndARefusedRequestSpendsNothing) {
  gm_->Bullet = 5;
  // With a rate of 0 two requests in the same frame have exactly equal times, which is the edge
  // the strict comparison refuses. One step later the time has moved on and the request passes.
  gun_->fireRate = 0.0f;
  EXPECT_TRUE(gun_->Fire());
  EXPECT_FALSE(gun_->Fire()) << "the time must be past the last shot plus the rate, not equal to it";
  EXPECT_EQ(gm_->Bullet, 4);
  Step();
  EXPECT_TRUE(gun_->Fire());
  // The new rate counts from the next accepted shot. The request one frame later still passes,
  // because the shot before it was fired under rate 0.
  gun_->fireRate = 0.5f;
  Step();
  EXPECT_TRUE(gun_->Fire());
  StepSeconds(0.4f);
  // This refusal does not restart the wait: 0.2 s later, 0.6 s after the last accepted shot, the
  // gun fires again.
  EXPECT_FALSE(gun_->Fire());
  StepSeconds(0.2f);
  EXPECT_TRUE(gun_->Fire());
  // Four requests were accepted and two refused: 5 - 4 = 1.
  EXPECT_EQ(gm_->Bullet, 1);
}

TEST_F(WeaponsTest, TheShotFliesTheWayThePlayerFacesWhenItLeaves) {
  struct Case {
    bool turnDuringDelay;
    bool inverse;
    float expectedX;
  };
  // Turning round and inverseDirection each reverse the shot, so both together cancel out and give
  // +1 again.
  const Case cases[] = {{false, false, 1}, {true, false, -1}, {false, true, -1}, {true, true, 1}};
  gm_->Bullet = 10;
  gun_->fireDelay = 0.2f;
  for (const Case& c : cases) {
    // The case before may have left the player facing left.
    playerObject_->transform().SetLocalScale({1, 1, 1});
    gun_->inverseDirection = c.inverse;
    ASSERT_TRUE(gun_->Fire());
    if (c.turnDuringDelay) playerObject_->transform().SetLocalScale({-1, 1, 1});
    StepSeconds(0.25f);
    ASSERT_NE(FirstShot(), nullptr);
    EXPECT_EQ(FirstShot()->Direction.x, c.expectedX) << c.turnDuringDelay << c.inverse;
    // Every bullet has the same name, so the old one must go before FirstShot can find the next
    // case's.
    scene_->Destroy(*scene_->FindByName("PlayerBullet"));
    Step();
  }
}

TEST_F(WeaponsTest, ThePlayersAttacksPlayOnlyWhenAllowedAndTheWeaponAgrees) {
  gm_->Bullet = 1;
  // A forbidden attack must not reach the gun, which the unspent bullet shows.
  player_->allowRangeAttack = false;
  player_->RangeAttack();
  EXPECT_EQ(gm_->Bullet, 1);
  player_->allowRangeAttack = true;
  player_->RangeAttack();
  player_->RangeAttack();
  EXPECT_EQ(gm_->Bullet, 0);
  EXPECT_EQ(Plays("shoot"), 1) << "the second shot found no bullet";
  StepSeconds(2.0f);  // the shot is gone

  // The player stands at x 2, so this is exactly where the melee point is: 2 + 0.6.
  engine::GameObject& enemy = Thing("Enemy", "Enemy", {2.6f, 1});
  player_->MeleeAttack();
  player_->MeleeAttack();
  EXPECT_EQ(Plays("swing"), 1) << "inside attackRate";
  StepSeconds(0.1f);
  EXPECT_TRUE(Hits(enemy).hits.empty()) << "the strike lands attackAfterTime later";
  StepSeconds(0.1f);
  ASSERT_EQ(Hits(enemy).hits.size(), 1u);
  EXPECT_EQ(Hits(enemy).hits[0].instigator, playerObject_);
}

// In creation order the circle finds the player itself, a rock, then A and B (B has two colliders).
TEST_F(WeaponsTest, AStrikeHitsTheFirstReceiverOrAllOfThemEachOnceButNeverTheAttacker) {
  Thing("Rock", "Ground", {2.5f, 1}, {0.2f, 0.2f}, false);
  engine::GameObject& a = Thing("A", "Enemy", {2.7f, 1}, {0.3f, 0.3f});
  engine::GameObject& b = Thing("B", "Enemy", {2.8f, 1.2f}, {0.3f, 0.3f});
  // Gives B a second collider, so the circle finds the same object twice.
  b.AddComponent<engine::CircleCollider2D>().radius = 0.2f;
  const int health = player_->Health();

  blade_->multiDamage = false;
  // CheckEnemy is the strike itself. Its hits are there on return, with no attackRate or
  // attackAfterTime to wait for.
  blade_->CheckEnemy();
  EXPECT_EQ(Hits(a).hits.size(), 1u) << "the rock before it does not stop the search";
  EXPECT_TRUE(Hits(b).hits.empty());
  blade_->multiDamage = true;
  blade_->CheckEnemy();
  // A's count includes the single strike before: 1 + 1 = 2.
  EXPECT_EQ(Hits(a).hits.size(), 2u);
  EXPECT_EQ(Hits(b).hits.size(), 1u) << "two colliders, one hit";
  EXPECT_EQ(player_->Health(), health) << "the attacker's own body is in the mask but never hit";
}

TEST_F(WeaponsTest, APushIsPassedAsStoredWhicheverWayThePlayerFaces) {
  // The melee point is a child of the player, so facing left mirrors it to 2 - 0.6 = 1.4.
  engine::GameObject& enemy = Thing("Enemy", "Enemy", {1.4f, 1});
  playerObject_->transform().SetLocalScale({-1, 1, 1});
  blade_->CheckEnemy();
  ASSERT_EQ(Hits(enemy).hits.size(), 1u);
  // The enemy is on the left, yet the push keeps its positive x: the strike does not mirror it.
  EXPECT_EQ(Hits(enemy).hits[0].force, (engine::Vec2{5, 1}));
  EXPECT_FLOAT_EQ(Hits(enemy).hits[0].damage, 40.0f);
}

// Each component with only its required reference left out.
TEST(WeaponReferencesTest, MissingRequiredReferencesAreLoadErrorsWithTheirPlace) {
  // The component's JSON, and the field name that must follow its place in the error.
  struct Case {
    const char* fields;
    const char* missing;
  };
  const Case cases[] = {
      {R"({"type": "RangeAttack", "Projectile": "combat/PlayerBullet"})", "FirePoint"},
      {R"({"type": "MeleeAttack"})", "MeleePoint"},
      {R"({"type": "Block", "spriteRenderer": "Thing"})", "spawnPoint"},
      {R"({"type": "Block", "spawnPoint": "Thing"})", "spriteRenderer"},
      {R"({"type": "PathedProjectileSpawner", "Projectile": "combat/PathedShot"})", "Destination"},
  };
  for (const Case& c : cases) {
    engine::Scene scene("Broken");
    // Carries a SpriteRenderer so that the references to "Thing" in the Block cases resolve,
    // leaving one error to find. A brace list with a single component in it becomes a JSON array.
    const nlohmann::json thing = {{"name", "Thing"}, {"components", {{{"type", "SpriteRenderer"}}}}};
    const nlohmann::json broken = {{"name", "Broken"}, {"components", {nlohmann::json::parse(c.fields)}}};
    // The broken object comes second and has one component, hence /objects/1/components/0 in the
    // message.
    const nlohmann::json doc = {{"objects", {thing, broken}}};
    const auto result = engine::SceneLoader::LoadSceneJson(scene, doc, "Broken.json");
    ASSERT_FALSE(result.ok()) << c.fields;
    EXPECT_NE(result.Message().find(std::string("Broken.json: /objects/1/components/0: ") + c.missing),
              std::string::npos)
        << result.Message();
  }
}

}  // namespace
}  // namespace game::testing

namespace game::player_test {
namespace {

// The player drawn with its animator strikes on the melee animation's "CheckEnemy" frame, which the
// sprite child passes on to the player's object.
TEST_F(PlayerScene, TheMeleeStrikeLandsOnTheAnimationsHitFrame) {
  // Filled in by the build callback and used only there, to set up the component.
  MeleeAttack* blade = nullptr;
  Build({"          ", "          ", "##########"}, {3, 1.75f}, [&](Player& p) {
    p.allowMeleeAttack = true;
    engine::GameObject& point = scene_->CreateObject("MeleePoint", object_);
    point.transform().SetLocalPosition({0.6f, 0, 0});
    blade = &object_->AddComponent<MeleeAttack>();
    blade->MeleePoint = &point;
    blade->CollisionMask = engine::Layers::Mask({"Enemy"});
    blade->damageToGive = 25;
  });
  // The player must be at rest on the floor before the attack, so that its position matches the
  // enemy's.
  ASSERT_TRUE(Settle());
  engine::GameObject& enemy = scene_->CreateObject("Enemy");
  enemy.SetLayer(engine::Layers::NameToLayer("Enemy"));
  // The melee point lies at x 3.6, inside the enemy's box from 3.45 to 3.95.
  enemy.transform().SetPosition({3.7f, 1.75f, 0});
  enemy.AddComponent<engine::BoxCollider2D>().size = {0.5f, 1.0f};
  auto& hits = enemy.AddComponent<testing::RecordingReceiver>();
  Tap(engine::Key::C);
  EXPECT_TRUE(hits.hits.empty()) << "not before the hit frame";
  StepSeconds(0.3f);
  // Exactly one hit: the strike on the animation frame is not followed by a second one within the
  // 0.3 s.
  ASSERT_EQ(hits.hits.size(), 1u);
  EXPECT_EQ(hits.hits[0].instigator, object_);
}

}  // namespace
}  // namespace game::player_test
