// The five pickups: what each gives, the floating texts it shows, its sound, and which come back
// when the player respawns at a checkpoint.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/ui/ui_text.h"
#include "game/objects/coin.h"
#include "game/objects/floating_text.h"
#include "game/objects/give_bullet.h"
#include "game/objects/give_health.h"
#include "game/objects/item_add_point.h"
#include "game/objects/jetpack_item.h"
#include "tests/game/flow/level_fixture.h"

namespace game::testing {
namespace {

// Each test builds a small level holding one or more pickups, lets the player overlap one for a
// step, then reads the outcome from the game manager's counters, the canvas children, the recorded
// sounds and the pickup's own active flag. Pickups are made inside the callback given to
// BuildLevel, so that they belong to the level being built. Tests that place a pickup away from
// the player either move the player onto it after StartLevel or check that it stays untouched.
class PickupsTest : public LevelFixture {
 protected:
  // A pickup object: a trigger box on layer Item at a position, with the behaviour T.
  template <class T>
  T& Pickup(const std::string& name, engine::Vec3 at) {
    engine::GameObject& o = scene_->CreateObject(name);
    o.SetLayer(engine::Layers::NameToLayer("Item"));
    o.transform().SetPosition(at);
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    box.isTrigger = true;
    box.size = {0.8f, 0.8f};
    return o.AddComponent<T>();
  }

  // The defaulted comparison lets a whole list of labels be checked at once, covering text,
  // colour, order and count.
  struct Label {
    std::string text;
    engine::Color color;
    bool operator==(const Label&) const = default;
  };
  // The floating texts shown so far, oldest first.
  std::vector<Label> Labels() const {
    std::vector<Label> out;
    // Other children of the canvas are skipped. The order of the children is what makes the list
    // run from oldest to newest.
    for (engine::GameObject* child : canvas_->transform().Children()) {
      auto* floating = child->GetComponent<FloatingText>();
      if (floating == nullptr) continue;
      const auto* text = floating->floatingText.Get()->GetComponent<engine::UiText>();
      out.push_back({text->text, text->color});
    }
    return out;
  }
};

constexpr engine::Color kYellow = GameManager::kYellow;
constexpr engine::Color kWhite = GameManager::kWhite;
constexpr engine::Color kRed = GiveHealth::kRed;

TEST_F(PickupsTest, EachKindGivesItsAmountShowsItsTextsPlaysItsSoundAndHides) {
  struct Case {
    const char* kind;
    // Creation is deferred because the table is filled before any level exists; each pickup is
    // made only when its own case is built.
    std::function<engine::Component&()> make;
    std::vector<Label> labels;
    int coins, points, bullets;
    const char* clip;
  };
  // The player already overlaps this spot when the level is built, so a single step collects the
  // pickup without moving anyone.
  const engine::Vec3 atPlayer{2, 1, 0};
  const Case cases[] = {
      {"Coin", [&]() -> engine::Component& {
         auto& c = Pickup<Coin>("Item", atPlayer);
         c.sound = Clip("coin");
         return c;
       }, {{"+1", kYellow}, {"+25", kYellow}}, 1, 25, 0, "coin"},
      {"Coin worth 0 points", [&]() -> engine::Component& {
         auto& c = Pickup<Coin>("Item", atPlayer);
         // The coin text does not follow the amount: three coins still show "+1", while the
         // counter rises by 3. The points text appears even when it is "+0".
         c.coinToAdd = 3;
         c.pointToAdd = 0;
         c.sound = Clip("coin");
         return c;
       }, {{"+1", kYellow}, {"+0", kYellow}}, 3, 0, 0, "coin"},
      {"GiveBullet", [&]() -> engine::Component& {
         auto& c = Pickup<GiveBullet>("Item", atPlayer);
         // Only the bullets are set here; the 5 points and their "+5" text come from the
         // component's defaults.
         c.bulletToAdd = 4;
         c.sound = Clip("ammo");
         return c;
       }, {{"Bullet+", kWhite}, {"+5", kYellow}}, 0, 5, 4, "ammo"},
      {"ItemAddPoint", [&]() -> engine::Component& {
         auto& c = Pickup<ItemAddPoint>("Item", atPlayer);
         c.pointToAdd = 100;
         c.soundEffect = Clip("gem");
         return c;
       }, {{"+100", kYellow}}, 0, 100, 0, "gem"},
      {"ItemAddPoint with the defaults", [&]() -> engine::Component& {
         // No sound is assigned, so the null clip in the table skips the sound checks for this
         // case.
         return Pickup<ItemAddPoint>("Item", atPlayer);
       }, {{"+0", kYellow}}, 0, 0, 0, nullptr},
      {"GiveHealth", [&]() -> engine::Component& {
         auto& c = Pickup<GiveHealth>("Item", atPlayer);
         c.healthToGive = 2;
         c.soundEffect = Clip("heart");
         return c;
       }, {{"+2", kRed}}, 0, 0, 0, "heart"},
      {"JetpackItem", [&]() -> engine::Component& {
         auto& c = Pickup<JetpackItem>("Item", atPlayer);
         c.sound = Clip("fuel");
         return c;
       }, {}, 0, 0, 0, "fuel"},
  };
  for (const Case& c : cases) {
    engine::Component* pickup = nullptr;
    BuildLevel([&] { pickup = &c.make(); });
    // Counted before the step and compared as a difference, because "coin" is used by two cases
    // and earlier plays must not matter.
    const int plays = c.clip != nullptr ? Plays(c.clip) : 0;
    Step();
    EXPECT_EQ(Labels(), c.labels) << c.kind;
    // A new level starts with 200 coins and defaultBullet bullets, so both are subtracted to leave
    // what the pickup gave. Points start from 0 and need no correction.
    EXPECT_EQ(gm_->Coin - 200, c.coins) << c.kind;
    EXPECT_EQ(gm_->Point, c.points) << c.kind;
    EXPECT_EQ(gm_->Bullet - gm_->defaultBullet, c.bullets) << c.kind;
    if (c.clip != nullptr) {
      EXPECT_EQ(Plays(c.clip), plays + 1) << c.kind;
      EXPECT_FLOAT_EQ(LastVolume(c.clip), 0.5f) << c.kind;
    }
    // The object has to outlive its collection, because a respawn can only switch back on
    // something that still exists.
    EXPECT_FALSE(pickup->gameObject().activeSelf()) << c.kind << " is hidden, not destroyed";
    EXPECT_FALSE(pickup->gameObject().IsDestroying()) << c.kind;
  }
}

TEST_F(PickupsTest, EffectsAppearWhereThePickupWasTurnedAsItsKindSays) {
  struct Case {
    const char* kind;
    std::function<void(engine::TemplateRef)> make;
    float rotation;
  };
  const engine::Vec3 at{2, 1, 0};
  const Case cases[] = {
      {"Coin", [&](engine::TemplateRef e) { Pickup<Coin>("Item", at).Effect = e; }, 30.0f},
      {"GiveBullet", [&](engine::TemplateRef e) { Pickup<GiveBullet>("Item", at).Effect = e; }, 30.0f},
      {"JetpackItem", [&](engine::TemplateRef e) { Pickup<JetpackItem>("Item", at).Effect = e; }, 30.0f},
      {"GiveHealth", [&](engine::TemplateRef e) { Pickup<GiveHealth>("Item", at).Effect = e; }, 0.0f},
      {"ItemAddPoint", [&](engine::TemplateRef e) { Pickup<ItemAddPoint>("Item", at).PointEffect = e; }, 0.0f},
  };
  for (const Case& c : cases) {
    BuildLevel([&] {
      c.make(engine::TemplateRef{{"effects/Sparkle"}});
      // The turn is applied after the pickup is made, through the name "Item" that every case
      // uses. An effect that copies the pickup's rotation ends at 30, one that ignores it at 0.
      scene_->FindByName("Item")->transform().SetRotation(30.0f);
    });
    Step();
    // Looked up after one step only, since the effect removes itself within a second.
    engine::GameObject* effect = scene_->FindByName("Sparkle");
    ASSERT_NE(effect, nullptr) << c.kind;
    EXPECT_FLOAT_EQ(effect->transform().Position().x, 2.0f) << c.kind;
    EXPECT_FLOAT_EQ(effect->transform().Position().y, 1.0f) << c.kind;
    EXPECT_FLOAT_EQ(effect->transform().Rotation(), c.rotation) << c.kind;
  }
}

TEST_F(PickupsTest, ACoinsTwoTextsStandOneAboveTheOther) {
  BuildLevel([&] { Pickup<Coin>("Coin", {2, 1, 0}); });
  Step();
  std::vector<float> heights;
  for (engine::GameObject* child : canvas_->transform().Children()) {
    if (child->GetComponent<FloatingText>() != nullptr) heights.push_back(child->transform().Position().y);
  }
  ASSERT_EQ(heights.size(), 2u);
  // Index 0 is the coin text and index 1 the points text, in the order they were created. The gap
  // must exceed 20 units, not merely be positive, for both to be readable.
  EXPECT_GT(heights[1], heights[0] + 20.0f) << "the points text is not drawn over the coin text";
}

TEST_F(PickupsTest, OnlyThePlayerCollectsThem) {
  Coin* coin = nullptr;
  BuildLevel([&] {
    coin = &Pickup<Coin>("Coin", {8, 1, 0});
    engine::GameObject& enemy = scene_->CreateObject("Enemy");
    enemy.SetLayer(engine::Layers::NameToLayer("Enemy"));
    // The enemy sits exactly on the coin while the player stays at its start, so a pickup that
    // reacted to any overlap would be taken here.
    enemy.transform().SetPosition({8, 1, 0});
    enemy.AddComponent<engine::BoxCollider2D>().size = {1, 1};
  });
  Step(3);
  EXPECT_TRUE(coin->gameObject().activeSelf());
  EXPECT_EQ(gm_->Point, 0);
  EXPECT_TRUE(Labels().empty());
}

TEST_F(PickupsTest, HealthAtItsMaximumStillTakesTheHeartAndAFullTankIsExactlyFull) {
  GiveHealth* heart = nullptr;
  BuildLevel([&] {
    heart = &Pickup<GiveHealth>("Heart", {8, 1, 0});
    heart->healthToGive = 30;
    Pickup<JetpackItem>("Fuel", {14, 1, 0});
  });
  StartLevel();
  // Health must be full beforehand, otherwise the unchanged value after the heart would prove
  // nothing.
  ASSERT_EQ(player_->Health(), player_->maxHealth);
  playerObject_->transform().SetPosition({8, 1, 0});
  Step();
  EXPECT_EQ(player_->Health(), player_->maxHealth);
  EXPECT_FALSE(heart->gameObject().activeSelf());
  // The text shows the 30 offered, not the 0 actually gained.
  EXPECT_EQ(Labels(), (std::vector<Label>{{"+30", kRed}}));

  // Half a tank leaves room for the refill to be seen. The fuel lies 6 units from the heart, so
  // the earlier step could not have taken it.
  player_->jetpackEnegry = 50.0f;
  playerObject_->transform().SetPosition({14, 1, 0});
  Step();
  EXPECT_FLOAT_EQ(player_->jetpackEnegry, 100.0f);
}

TEST_F(PickupsTest, ARespawnBringsBackThePickupsThatSaySo) {
  struct Case {
    const char* kind;
    // Takes a position because each case makes two copies of the pickup, one to collect and one to
    // leave alone.
    std::function<engine::Component&(engine::Vec3)> make;
    bool comesBack;
  };
  // Coin, GiveBullet and GiveHealth appear twice, with the default and with isRespawnCheckPoint
  // off. ItemAddPoint and JetpackItem run with their defaults only, and of these two just the
  // first comes back.
  const Case cases[] = {
      {"Coin", [&](engine::Vec3 at) -> engine::Component& { return Pickup<Coin>("P", at); }, true},
      {"Coin kept away", [&](engine::Vec3 at) -> engine::Component& {
         auto& c = Pickup<Coin>("P", at);
         c.isRespawnCheckPoint = false;
         return c;
       }, false},
      {"GiveBullet", [&](engine::Vec3 at) -> engine::Component& { return Pickup<GiveBullet>("P", at); }, true},
      {"GiveBullet kept away", [&](engine::Vec3 at) -> engine::Component& {
         auto& c = Pickup<GiveBullet>("P", at);
         c.isRespawnCheckPoint = false;
         return c;
       }, false},
      {"GiveHealth", [&](engine::Vec3 at) -> engine::Component& { return Pickup<GiveHealth>("P", at); }, true},
      {"GiveHealth kept away", [&](engine::Vec3 at) -> engine::Component& {
         auto& c = Pickup<GiveHealth>("P", at);
         c.isRespawnCheckPoint = false;
         return c;
       }, false},
      {"ItemAddPoint", [&](engine::Vec3 at) -> engine::Component& { return Pickup<ItemAddPoint>("P", at); }, true},
      {"JetpackItem", [&](engine::Vec3 at) -> engine::Component& { return Pickup<JetpackItem>("P", at); }, false},
  };
  for (const Case& c : cases) {
    // Stored progress is wiped and the lives are set to 5 before each build, so that deaths in
    // earlier cases do not add up and the kill below leads to a respawn.
    store_->DeleteAll();
    store_->SetInt("Lives", 5);
    engine::Component* taken = nullptr;
    engine::Component* untouched = nullptr;
    BuildLevel([&] {
      taken = &c.make({8, 1, 0});
      // The control copy at x = 40 is out of the player's reach and must still be active after the
      // respawn.
      untouched = &c.make({40, 1, 0});
    });
    StartLevel();
    playerObject_->transform().SetPosition({8, 1, 0});
    Step();
    ASSERT_FALSE(taken->gameObject().activeSelf()) << c.kind;
    // Read after the collection, so it includes what the pickup gave. An equal value after the
    // respawn shows that nothing was awarded twice.
    const int points = gm_->Point;
    lm_->KillPlayer();
    // Leaves time for the death to play out; the state check that follows confirms that play has
    // resumed before the pickups are judged.
    StepSeconds(1.5f);
    ASSERT_EQ(gm_->State, GameState::Playing) << c.kind;
    EXPECT_EQ(taken->gameObject().activeSelf(), c.comesBack) << c.kind;
    EXPECT_TRUE(untouched->gameObject().activeSelf()) << c.kind;
    EXPECT_EQ(gm_->Point, points) << c.kind << ": coming back gives nothing by itself";
  }
}

}  // namespace
}  // namespace game::testing
