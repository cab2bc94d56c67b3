/*
 * Checks what a level's trigger areas do on contact: checkpoints, the finish flag, deadly zones
 * and tutorial tips. A test places its areas in BuildLevel's callback, lets the start routine run,
 * then calls the area's trigger handler itself with a chosen collider, so the contact does not
 * depend on a physics step. The walking test is the exception: it moves the player and steps the
 * scene. Results are read back from the managers, the saved lives, the recorded sounds and the ad
 * count.
 */
#include <gtest/gtest.h>

#include "engine/render/animator.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/combat/i_can_take_damage.h"
#include "game/flow/check_point.h"
#include "game/flow/game_finish_flag.h"
#include "game/flow/kill_player_on_touch.h"
#include "game/ui/tutorial.h"
#include "game/ui/tutorial_flag.h"
#include "tests/game/flow/level_fixture.h"

namespace game::testing {
namespace {

// Something that can be hurt, counting the hits it takes.
class Damageable final : public engine::Component, public ICanTakeDamage {
 public:
  static constexpr std::string_view kTypeName = "Damageable";
  // Stays 0 when an object is removed outright, which is how the deadly zone test tells removal
  // from damage.
  int hits = 0;
  void TakeDamage(float, engine::Vec2, engine::GameObject*) override { ++hits; }
};

class LevelTriggersTest : public LevelFixture {
 protected:
  engine::Collider& PlayerCollider() { return *playerObject_->GetComponent<engine::Collider>(); }

  // Needs BuildLevel first, since it creates into scene_. The Damageable component is the only
  // difference between an "enemy" and a "crate" here.
  engine::GameObject& Thing(const std::string& name, bool damageable) {
    engine::GameObject& o = scene_->CreateObject(name);
    o.AddComponent<engine::BoxCollider2D>();
    if (damageable) o.AddComponent<Damageable>();
    return o;
  }
};

TEST_F(LevelTriggersTest, ACheckpointRecordsTheFacingAtContactOnce) {
  CheckPoint* first = nullptr;
  CheckPoint* second = nullptr;
  BuildLevel([&] {
    first = &AddCheckpoint("CP1", {10, 1, 0});
    second = &AddCheckpoint("CP2", {20, 1, 0});
  });
  StartLevel();
  engine::GameObject& crate = Thing("Crate", false);
  // A refused contact must leave the checkpoint's box enabled, or the player could no longer
  // trigger it below.
  first->OnTriggerEnter(*crate.GetComponent<engine::Collider>());
  EXPECT_FALSE(gm_->currentCheckpoint) << "only the player counts";
  EXPECT_TRUE(first->gameObject().GetComponent<engine::BoxCollider2D>()->enabled());

  // Facing is read from the sign of the player's x scale: -1 here must give checkpointDir -1, and
  // 1 at the second checkpoint gives 1.
  playerObject_->transform().SetLocalScale({-1, 1, 1});
  first->OnTriggerEnter(PlayerCollider());
  EXPECT_EQ(gm_->currentCheckpoint.Get(), &first->gameObject());
  EXPECT_EQ(gm_->checkpointDir, -1);
  EXPECT_EQ(Plays("checkpoint"), 1);
  EXPECT_FLOAT_EQ(LastVolume("checkpoint"), 1.0f);
  EXPECT_FALSE(first->gameObject().GetComponent<engine::BoxCollider2D>()->enabled()) << "it fires once";

  playerObject_->transform().SetLocalScale({1, 1, 1});
  second->OnTriggerEnter(PlayerCollider());
  EXPECT_EQ(gm_->currentCheckpoint.Get(), &second->gameObject());
  EXPECT_EQ(gm_->checkpointDir, 1);
}

TEST_F(LevelTriggersTest, WalkingThroughCheckpointsKeepsTheLastFirstTouch) {
  CheckPoint* first = nullptr;
  CheckPoint* second = nullptr;
  BuildLevel([&] {
    first = &AddCheckpoint("CP1", {10, 1, 0});
    second = &AddCheckpoint("CP2", {20, 1, 0});
  });
  StartLevel();
  // Jumps straight to x rather than crossing the ground between, then steps so that the scene
  // itself reports the contact. The stop at 15 lies midway between the checkpoints at 10 and 20.
  const auto walkTo = [&](float x) {
    playerObject_->transform().SetPosition({x, 1, 0});
    Step(2);
  };
  walkTo(10);
  EXPECT_EQ(gm_->currentCheckpoint.Get(), &first->gameObject());
  walkTo(15);
  walkTo(20);
  EXPECT_EQ(gm_->currentCheckpoint.Get(), &second->gameObject());
  // Going back over the first checkpoint would make it current again if it could fire twice. The
  // sound count of 2 shows that neither did.
  walkTo(15);
  walkTo(10);
  EXPECT_EQ(gm_->currentCheckpoint.Get(), &second->gameObject()) << "a checkpoint works once";
  EXPECT_EQ(Plays("checkpoint"), 2);
}

TEST_F(LevelTriggersTest, TheFinishFlagFinishesOnEveryEntryAndStartsItsAnimation) {
  GameFinishFlag* flag = nullptr;
  engine::Animator* animator = nullptr;
  BuildLevel([&] {
    engine::GameObject& o = scene_->CreateObject("Flag");
    o.AddComponent<engine::BoxCollider2D>().isTrigger = true;
    animator = &o.AddComponent<engine::Animator>();
    flag = &o.AddComponent<GameFinishFlag>();
    flag->anim = &o;
  });
  // No frame has been stepped yet, so the animator must already be off once the level is built.
  EXPECT_FALSE(animator->enabled()) << "the flag waits for the finish";
  StartLevel();
  // The crate is damageable on purpose: being able to take damage is not enough to finish the
  // level.
  flag->OnTriggerEnter(*Thing("Crate", true).GetComponent<engine::Collider>());
  EXPECT_EQ(gm_->State, GameState::Playing);
  EXPECT_FALSE(animator->enabled());

  // Counted from here, so that ads shown earlier do not matter. The second entry comes when the
  // state is already Success and must still ask for an ad, hence +2.
  const int interstitials = ads_->interstitialCount();
  flag->OnTriggerEnter(PlayerCollider());
  EXPECT_EQ(gm_->State, GameState::Success);
  EXPECT_TRUE(animator->enabled());
  flag->OnTriggerEnter(PlayerCollider());
  EXPECT_EQ(ads_->interstitialCount(), interstitials + 2);
}

TEST_F(LevelTriggersTest, DeadlyZonesByTheirFlags) {
  enum class Who { Player, NotPlayingPlayer, Enemy, Crate };
  struct Case {
    bool killEnemies;
    bool killAnything;
    Who who;
    bool stillActive;
    int livesLost;
  };
  // killEnemies removes only what can take damage, so the crate survives it. killAnything comes
  // before the player's own death: in the last row the player is deactivated and keeps all 5
  // lives, while in the first row he stays active and loses one.
  const Case cases[] = {
      {false, false, Who::Player, true, 1},
      {false, false, Who::NotPlayingPlayer, true, 0},
      {false, false, Who::Enemy, true, 0},
      {true, false, Who::Enemy, false, 0},
      {true, false, Who::Crate, true, 0},
      {false, true, Who::Crate, false, 0},
      {false, true, Who::Player, false, 0},
  };
  for (const Case& c : cases) {
    // Each row starts from a cleared store with 5 lives and a new level, so a life lost in one row
    // cannot shift the next.
    store_->DeleteAll();
    store_->SetInt("Lives", 5);
    KillPlayerOnTouch* zone = nullptr;
    BuildLevel([&] {
      zone = &scene_->CreateObject("Pit").AddComponent<KillPlayerOnTouch>();
      zone->killEnemies = c.killEnemies;
      zone->killAnything = c.killAnything;
    });
    StartLevel();
    // Takes the player out of play before the contact, so the zone must not cost him a life.
    if (c.who == Who::NotPlayingPlayer) player_->Kill();
    engine::GameObject* entering = playerObject_;
    Damageable* enemy = nullptr;
    if (c.who == Who::Enemy || c.who == Who::Crate) {
      entering = &Thing("Other", c.who == Who::Enemy);
      enemy = entering->GetComponent<Damageable>();
    }
    zone->OnTriggerEnter(*entering->GetComponent<engine::Collider>());
    const std::string label = std::to_string(static_cast<int>(c.who)) + " killEnemies " +
                              std::to_string(c.killEnemies) + " killAnything " + std::to_string(c.killAnything);
    EXPECT_EQ(entering->activeSelf(), c.stillActive) << label;
    EXPECT_EQ(5 - GlobalValue::SavedLives(), c.livesLost) << label;
    if (enemy != nullptr) {
      EXPECT_EQ(enemy->hits, 0) << label << ": removed without any damage";
    }
    EXPECT_EQ(gm_->Point, 0) << label << ": and without any score";
  }
}

TEST_F(LevelTriggersTest, ATutorialFlagOpensThePopUpOnceAndClosingResumesTime) {
  TutorialFlag* flag = nullptr;
  Tutorial* tutorial = nullptr;
  engine::GameObject* panel = nullptr;
  engine::UiImage* image = nullptr;
  std::vector<engine::UiText*> lines;
  BuildLevel([&] {
    panel = &scene_->CreateObject("TutorialPanel", canvas_);
    image = &scene_->CreateObject("Picture", panel).AddComponent<engine::UiImage>();
    tutorial = &canvas_->AddComponent<Tutorial>();
    tutorial->Panel = panel;
    tutorial->ImageTut = &image->gameObject();
    for (const char* name : {"Line1", "Line2"}) {
      lines.push_back(&scene_->CreateObject(name, panel).AddComponent<engine::UiText>());
      tutorial->TextLines.push_back(&lines.back()->gameObject());
    }
    // The tip has one line for two text slots, so this old text must be replaced by an empty
    // string.
    lines.back()->text = "left from an earlier tip";
    tutorial->sound = Clip("tutorial");
    engine::GameObject& area = scene_->CreateObject("Hint");
    area.AddComponent<engine::BoxCollider2D>().isTrigger = true;
    flag = &area.AddComponent<TutorialFlag>();
    flag->tutorialSprite = engine::SpriteRef{{"icon_star"}};
    flag->tutorialLines = {"Jump: Space"};
  });
  // A single frame leaves the start screen up. The entry refused then must not use up the flag,
  // because the same flag has to open later.
  Step();
  EXPECT_EQ(Tutorial::Instance, tutorial);
  EXPECT_FALSE(panel->activeSelf());
  flag->OnTriggerEnter(PlayerCollider());
  EXPECT_FALSE(panel->activeSelf()) << "not while the start screen shows";
  StartLevel();
  // Opening the tip must stop the run but keep the vertical speed: {4, 2} becomes {0, 2}. No frame
  // is stepped before the check, so nothing else changes these values.
  player_->velocity = {4, 2, 0};
  flag->OnTriggerEnter(*Thing("Crate", false).GetComponent<engine::Collider>());
  EXPECT_FALSE(panel->activeSelf()) << "only the player opens it";

  // The player has stood in the area since the start: it opens as soon as the level runs.
  flag->OnTriggerStay(PlayerCollider());
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(image->sprite.name, "icon_star");
  EXPECT_EQ(lines[0]->text, "Jump: Space");
  EXPECT_EQ(lines[1]->text, "") << "a line the tip does not fill is cleared";
  EXPECT_EQ(scene_->time().timeScale, 0.0f);
  EXPECT_EQ(player_->velocity.x, 0.0f);
  EXPECT_EQ(player_->velocity.y, 2.0f);
  EXPECT_EQ(Plays("tutorial"), 1);
  EXPECT_FALSE(flag->gameObject().GetComponent<engine::BoxCollider2D>()->enabled());

  tutorial->HandleMessage("Close");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(scene_->time().timeScale, 1.0f);
}

}  // namespace
}  // namespace game::testing
