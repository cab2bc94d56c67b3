/*
 * Plays a level through its main events and checks what the game manager does at each: counters
 * read from the store, the start, pause, death, respawn, game over and finish. Each test fills the
 * store, builds a level with the shared fixture and steps the scene, so stored values must be in
 * place before BuildLevel. Deaths enter through the level manager, which hands them on to the game
 * manager, and the order of events is read from the calls noted by recording listeners. Tests with
 * several cases clear the store and build a new level for each, so no case inherits saved progress
 * from the one before.
 */
#include "game/flow/game_manager.h"

#include <gtest/gtest.h>

#include "engine/render/draw_list.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_module.h"
#include "engine/ui/ui_text.h"
#include "game/objects/floating_text.h"
#include "tests/game/flow/level_fixture.h"

namespace game::testing {
namespace {

using GameManagerTest = LevelFixture;

// The larger of the stored count and the level's default of 3 wins: 7 stays 7, while 1 or an
// absent key becomes 3.
TEST_F(GameManagerTest, CountersStartFromTheStoreRaisedToTheLevelDefaults) {
  struct Case {
    int storedBullets;  // -1: absent
    int storedBomb;
    int bullets;
    int bombs;
  };
  const Case cases[] = {{-1, -1, 3, 3}, {7, 5, 7, 5}, {1, 0, 3, 3}};
  for (const Case& c : cases) {
    store_->DeleteAll();
    // A negative number leaves the key out altogether, which is a different case from a stored 0.
    if (c.storedBullets >= 0) store_->SetInt("Bullet", c.storedBullets);
    if (c.storedBomb >= 0) store_->SetInt("Bomb", c.storedBomb);
    BuildLevel();
    EXPECT_EQ(gm_->State, GameState::Menu) << "at creation";
    EXPECT_EQ(gm_->Player, player_);
    // The state moves from Menu to Playing in this first step, while the player's own isPlaying
    // stays false until the start screen has passed.
    Step();
    EXPECT_EQ(gm_->State, GameState::Playing) << "already playing while the start screen shows";
    EXPECT_FALSE(player_->isPlaying);
    EXPECT_EQ(gm_->Coin, 200);
    EXPECT_EQ(gm_->Point, 0);
    EXPECT_EQ(gm_->Bullet, c.bullets) << c.storedBullets;
    EXPECT_EQ(gm_->Bomb, c.bombs) << c.storedBomb;
  }
}

TEST_F(GameManagerTest, CounterTextsFloatAboveTheSourceOnTheScreens) {
  BuildLevel();
  Step();
  engine::GameObject& source = scene_->CreateObject("Coin");
  source.transform().SetPosition({3, 2, 0});
  struct Case {
    std::function<void()> add;
    const char* text;
    engine::Color color;
  };
  // The texts follow different rules: points show the amount added, coins show +1 even for 5, and
  // bullets show a fixed word. The counters checked further down still change by the full amounts.
  const Case cases[] = {
      {[&] { gm_->AddPoint(25, &source); }, "+25", GameManager::kYellow},
      {[&] { gm_->AddCoin(5, &source); }, "+1", GameManager::kYellow},
      {[&] { gm_->AddBullet(10, &source); }, "Bullet+", GameManager::kWhite},
  };
  const engine::Vec3 screen = camera_->WorldToScreenPoint({3, 2, 0});
  // Texts of one source in one frame stack upwards, one line each.
  float lift = 0.0f;
  for (const Case& c : cases) {
    // A new label is appended to the canvas, so exactly one more child must appear and the last
    // child is the label to look at.
    const std::size_t before = canvas_->transform().Children().size();
    c.add();
    ASSERT_EQ(canvas_->transform().Children().size(), before + 1) << c.text;
    engine::GameObject* label = canvas_->transform().Children().back();
    auto* floating = label->GetComponent<FloatingText>();
    ASSERT_NE(floating, nullptr);
    auto* text = floating->floatingText.Get()->GetComponent<engine::UiText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, c.text);
    EXPECT_EQ(text->color, c.color) << c.text;
    EXPECT_FLOAT_EQ(label->transform().Position().x, screen.x);
    EXPECT_FLOAT_EQ(label->transform().Position().y, screen.y + lift) << c.text;
    // 34 pixels a line, so the three labels sit 0, 34 and 68 above the source on the screen.
    lift += 34.0f;
  }
  // Drawn where the source shows, over the screens, with its shadow under it.
  Step();
  engine::DrawList list;
  scene_->Module<engine::UiModule>().BuildDrawList(list);
  int drawn = 0;
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const engine::DrawCommand& c = list[i];
    if (c.kind != engine::DrawCommand::Kind::Text || c.text != "Bullet+") continue;
    ++drawn;
    EXPECT_NEAR(c.dest.x, screen.x, 3.0f);
    // Draw commands measure y from the top of the screen and labels from the bottom, hence the
    // subtraction. The bullet label is the third, two lines up, and the tolerance takes in both
    // the text and its shadow.
    EXPECT_NEAR(c.dest.y, engine::Screen::Height() - (screen.y + 2 * 34.0f), 6.0f);
  }
  EXPECT_EQ(drawn, 2) << "the label and its shadow";
  EXPECT_EQ(gm_->Point, 25);
  EXPECT_EQ(gm_->Coin, 205);
  EXPECT_EQ(gm_->Bullet, 13);

  // The label rises about one unit and is gone after about a second.
  engine::GameObject* label = canvas_->transform().Children().back();
  engine::UiText* text = label->GetComponent<FloatingText>()->floatingText.Get()->GetComponent<engine::UiText>();
  // The reference turns false once the object is destroyed, so it can be tested after the end of
  // the label's life. The plain pointers must not be touched from then on.
  const engine::ObjectRef ref = label;
  StepSeconds(0.5f);
  ASSERT_TRUE(ref);
  // Counted from the label's own starting height of 68 pixels, so the stacking is not mistaken for
  // rising. Half a second in, it has climbed more than half a unit, turned into pixels by the
  // camera.
  EXPECT_GT(label->transform().Position().y, screen.y + 2 * 34.0f + 0.5f * camera_->PixelsPerUnit());
  EXPECT_LT(text->color.a, 1.0f);
  EXPECT_GT(text->color.a, 0.0f);
  // With this the label has lived about 1.1 s, just past its lifetime of about one second.
  StepSeconds(0.6f);
  EXPECT_FALSE(ref);
}

TEST_F(GameManagerTest, StartGameLetsThePlayerPlayAndAsksForATopBanner) {
  BuildLevel([&] { AddListener("Listener"); });
  Step();
  // The start screen lasts 2 s. This check comes just before its end and the next one just after,
  // so the player, the listener call and the banner must all arrive in that last tenth.
  StepSeconds(1.9f);
  EXPECT_FALSE(player_->isPlaying);
  EXPECT_EQ(ads_->bannerCount(), 0);
  StepSeconds(0.1f);
  EXPECT_TRUE(player_->isPlaying);
  EXPECT_EQ(calls_, std::vector<std::string>{"Listener:IPlay"});
  EXPECT_EQ(ads_->bannerCount(), 1);
  EXPECT_EQ(ads_->lastBannerPosition(), engine::BannerPosition::Top);
  EXPECT_EQ(ads_->lastBannerSize(), engine::BannerSize::SmartBanner);
  // The countdown runs from here.
  StepSeconds(1.0f);
  // One second after the start the timer shows 299, so it began at 300 and lost none of the 2 s
  // spent on the start screen.
  EXPECT_EQ(lm_->currentTimer, 299);
}

TEST_F(GameManagerTest, PauseAndUnPauseOnlySwitchStateAndTellListeners) {
  BuildLevel([&] { AddListener("Listener"); });
  StartLevel();
  gm_->Gamepause();
  EXPECT_EQ(gm_->State, GameState::Pause);
  gm_->UnPause();
  EXPECT_EQ(gm_->State, GameState::Playing);
  // Pausing leaves the scene's clock running at full speed; only the state and the listeners tell
  // that the game is paused.
  EXPECT_EQ(scene_->time().timeScale, 1.0f);
  EXPECT_EQ(calls_, (std::vector<std::string>{"Listener:IPlay", "Listener:IPause", "Listener:IUnPause"}));
}

TEST_F(GameManagerTest, ADeathWithLivesLeftRespawnsAtTheCheckpointOrStart) {
  struct Case {
    bool touchCheckpoint;
    float facingAtTouch;
    engine::Vec3 expected;
    float expectedScaleX;
  };
  // The first case never touches the checkpoint and must come back at the start point, (2, 1). The
  // other two differ only in the facing at the touch, which has to return with the player.
  const Case cases[] = {
      {false, 1.0f, {2, 1, 0}, 1.0f},
      {true, -1.0f, {10, 3, 0}, -1.0f},
      {true, 1.0f, {10, 3, 0}, 1.0f},
  };
  for (const Case& c : cases) {
    store_->DeleteAll();
    store_->SetInt("Lives", 2);
    calls_.clear();
    // Filled inside the setup function, which BuildLevel runs, so it is usable only after that
    // call.
    CheckPoint* checkpoint = nullptr;
    BuildLevel([&] {
      AddListener("Listener");
      checkpoint = &AddCheckpoint("CP", {10, 3, 0});
    });
    StartLevel();
    const int interstitials = ads_->interstitialCount();
    if (c.touchCheckpoint) {
      // The facing must be set before the touch, because the checkpoint stores it at that moment.
      // The handler is called directly, so the player need not be walked into the area.
      playerObject_->transform().SetLocalScale({c.facingAtTouch, 1, 1});
      checkpoint->OnTriggerEnter(*playerObject_->GetComponent<engine::Collider>());
    }
    // Facing the other way when dying changes nothing: the stored facing counts.
    playerObject_->transform().SetPosition({30, 5, 0});
    playerObject_->transform().SetLocalScale({-c.expectedScaleX, 1, 1});
    // Drops the IPlay noted at the start, so the lists below hold the death and the respawn only.
    calls_.clear();
    lm_->KillPlayer();
    EXPECT_FALSE(player_->isPlaying);
    EXPECT_EQ(gm_->State, GameState::GameOver);
    EXPECT_EQ(GlobalValue::SavedLives(), 1);
    EXPECT_EQ(ads_->interstitialCount(), interstitials + 1) << "every death asks for an interstitial";
    EXPECT_EQ(calls_, std::vector<std::string>{"Listener:IGameOver"});

    StepSeconds(1.45f);
    EXPECT_EQ(gm_->State, GameState::GameOver);
    // 1.45 s and 0.05 s make the 1.5 s between the death and the respawn; the check in between
    // shows that it does not come early.
    StepSeconds(0.05f);
    EXPECT_EQ(gm_->State, GameState::Playing);
    // The player stands up one unit above the respawn point.
    const engine::Vec3 at = playerObject_->transform().Position();
    EXPECT_FLOAT_EQ(at.x, c.expected.x);
    EXPECT_FLOAT_EQ(at.y, c.expected.y + 1.0f);
    EXPECT_FLOAT_EQ(playerObject_->transform().LocalScale().x, c.expectedScaleX);
    // The listeners hear of the respawn before the level objects are reset, and both happen in the
    // same step as the return to Playing.
    EXPECT_EQ(calls_, (std::vector<std::string>{"Listener:IGameOver", "Listener:IOnRespawn", "Listener:Respawn"}));
    EXPECT_FALSE(gameover_->activeSelf()) << "a death with lives left shows no panel";
  }
}

TEST_F(GameManagerTest, TheLastLifeShowsGameOverAndAppliesTheZeroLivesAction) {
  struct Case {
    ZeroLivesAction action;
    int lives, coins, bullets, bomb, levelPass, stars;
  };
  // Both actions refill the lives to 10. The first keeps the 55 coins, the grenade, the level
  // reached and the stars; the second wipes the progress too, so coins read 200 again and level
  // and stars 0. The stored points read 0 after either.
  const Case cases[] = {
      {ZeroLivesAction::ResetHighestWorlds, 10, 55, 3, 1, 4, 2},
      {ZeroLivesAction::ResetAllWorlds, 10, 200, 0, 3, 0, 0},
  };
  for (const Case& c : cases) {
    store_->DeleteAll();
    store_->SetInt("Lives", 1);
    store_->SetInt("Coins", 55);
    store_->SetInt("Bullet", 9);
    store_->SetInt("Bomb", 1);
    store_->SetInt("Points", 40);
    store_->SetInt("LevelReached", 4);
    store_->SetInt("LevelStarsLv1", 2);
    audio_->Clear();
    // The action is chosen while the level is being built, so it is in place before the level
    // starts.
    BuildLevel([&] { gm_->zeroLiveAction = c.action; });
    StartLevel();
    lm_->KillPlayer();
    EXPECT_FALSE(controller_->activeSelf()) << "the controls go at once";
    EXPECT_FALSE(gui_->activeSelf());
    EXPECT_EQ(Plays("gameover"), 1);
    EXPECT_FLOAT_EQ(LastVolume("gameover"), 0.5f);
    EXPECT_EQ(GlobalValue::SavedLives(), c.lives);
    EXPECT_EQ(GlobalValue::SavedCoins(), c.coins);
    EXPECT_EQ(GlobalValue::SavedBullets(), c.bullets);
    EXPECT_EQ(GlobalValue::SavedBomb(), c.bomb);
    EXPECT_EQ(GlobalValue::SavedPoints(), 0);
    EXPECT_EQ(GlobalValue::LevelPass(), c.levelPass);
    EXPECT_EQ(GlobalValue::LevelStar("Lv1"), c.stars);
    // The sound, the hidden controls and the store changes come at once, and only the panel waits
    // for 1 s.
    StepSeconds(0.95f);
    EXPECT_FALSE(gameover_->activeSelf());
    StepSeconds(0.05f);
    EXPECT_TRUE(gameover_->activeSelf());
    // No respawn follows.
    StepSeconds(2.0f);
    EXPECT_EQ(gm_->State, GameState::GameOver);
    EXPECT_FALSE(player_->isPlaying);
  }
}

TEST_F(GameManagerTest, FinishingStoresProgressAndRatesWithStarsAtTheThresholds) {
  struct Case {
    int points;
    int stars;
  };
  // The limits are 500 and 300 and each belongs to the higher rating: 500 gives 3 stars and 499
  // gives 2, 300 gives 2 and 299 gives 1. Even 0 points earn one star for finishing.
  const Case cases[] = {{500, 3}, {499, 2}, {300, 2}, {299, 1}, {0, 1}};
  for (const Case& c : cases) {
    store_->DeleteAll();
    audio_->Clear();
    calls_.clear();
    BuildLevel([&] { AddListener("Listener"); });
    StartLevel();
    // Set after the start, because building and starting the level loads the counters from the
    // store and would overwrite them.
    gm_->Point = c.points;
    gm_->Coin = 321;
    gm_->Bullet = 17;
    gm_->Bomb = 9;
    const int interstitials = ads_->interstitialCount();
    gm_->GameFinish();
    EXPECT_EQ(gm_->State, GameState::Success);
    EXPECT_EQ(ads_->interstitialCount(), interstitials + 1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"Listener:IPlay", "Listener:ISuccess"}));
    EXPECT_EQ(Plays("finish"), 1);
    EXPECT_FLOAT_EQ(LastVolume("finish"), 0.5f);
    EXPECT_EQ(GlobalValue::SavedCoins(), 321);
    EXPECT_EQ(GlobalValue::SavedBullets(), 17);
    // The level ends with 9 grenades, but the store was emptied and nothing is written, so the
    // default of 3 is read back.
    EXPECT_EQ(GlobalValue::SavedBomb(), 3) << "grenades are not saved";
    EXPECT_EQ(GlobalValue::SavedPoints(), 0) << "points are not saved";
    EXPECT_TRUE(GlobalValue::isLevelUnlocked("Lv1"));
    EXPECT_EQ(GlobalValue::LevelPass(), 1);
    EXPECT_EQ(GlobalValue::LevelStar("Lv1"), c.stars) << c.points << " points";
    EXPECT_FALSE(controller_->activeSelf());
    // The panel follows 2 s after the finish, while the controls are gone at once.
    StepSeconds(1.95f);
    EXPECT_FALSE(gameFinish_->activeSelf());
    StepSeconds(0.05f);
    EXPECT_TRUE(gameFinish_->activeSelf());
  }
}

TEST_F(GameManagerTest, FinishingAnEarlierLevelNeverLowersTheLevelPassed) {
  // The scene's name picks the key for the stars, LevelStarsLv2, while levelPlaying gives the
  // number compared with the level reached. The two are separate and must be set to match.
  sceneName_ = "Lv2";
  store_->SetInt("LevelReached", 5);
  store_->SetInt("LevelStarsLv2", 3);
  GlobalValue::levelPlaying = 2;
  BuildLevel();
  StartLevel();
  gm_->GameFinish();
  EXPECT_EQ(GlobalValue::LevelPass(), 5);
  EXPECT_EQ(GlobalValue::LevelStar("Lv2"), 1) << "this run's rating replaces the better one";

  // Finishing level 6 with 5 stored raises the stored level to 6. Together with level 2 above,
  // this shows that the larger number is kept.
  GlobalValue::levelPlaying = 6;
  gm_->GameFinish();
  EXPECT_EQ(GlobalValue::LevelPass(), 6);
}

TEST_F(GameManagerTest, KeyLFinishesTheLevelFromAnyState) {
  struct Case {
    const char* when;
    std::function<void()> before;
  };
  const Case cases[] = {
      {"during the start screen", [] {}},
      {"while playing", [&] { StartLevel(); }},
      {"after a death", [&] {
         StartLevel();
         lm_->KillPlayer();
       }},
      {"in the pause state", [&] {
         StartLevel();
         gm_->Gamepause();
       }},
      {"after finishing", [&] {
         StartLevel();
         gm_->GameFinish();
       }},
  };
  // Each case gets a new level, and its own preparation runs after the first step, so the key is
  // pressed in a different state each time.
  for (const Case& c : cases) {
    store_->DeleteAll();
    BuildLevel();
    Step();
    c.before();
    // Counted after the preparation, which may itself have asked for ads through a death or an
    // earlier finish. The key must add exactly one, even when the level is already finished.
    const int interstitials = ads_->interstitialCount();
    PressKeyOnce(engine::Key::L);
    EXPECT_EQ(gm_->State, GameState::Success) << c.when;
    EXPECT_EQ(ads_->interstitialCount(), interstitials + 1) << c.when << ": finished exactly once";
    EXPECT_TRUE(GlobalValue::isLevelUnlocked("Lv1")) << c.when;
  }
}

TEST_F(GameManagerTest, RespawnTellsEveryLevelObjectActiveOrNotUnlessSwitchedOff) {
  for (const bool reset : {true, false}) {
    store_->DeleteAll();
    store_->SetInt("Lives", 5);
    calls_.clear();
    CheckPoint* checkpoint = nullptr;
    // A reference rather than a pointer, because this object is destroyed before the respawn.
    engine::ObjectRef gone;
    BuildLevel([&] {
      gm_->resetObjectsOnRespawn = reset;
      checkpoint = &AddCheckpoint("CP", {10, 3, 0});
      AddListener("Active");
      AddListener("Inactive", false);
      gone = &AddListener("Gone").gameObject();
    });
    StartLevel();
    // A listener removed after the start must get no further calls, and the step completes the
    // removal before the player dies.
    scene_->Destroy(*gone.Get());
    Step();
    // Made after the level started: not an IListener of the level, but a level object all the same.
    RecordingListener& late = AddListener("Late");
    checkpoint->OnTriggerEnter(*playerObject_->GetComponent<engine::Collider>());
    calls_.clear();
    lm_->KillPlayer();
    StepSeconds(1.5f);
    // Only the active listener present at the start hears the two game events. The resets come
    // after them and also reach the inactive object and the late one; with resets switched off,
    // the game events are all that remains.
    std::vector<std::string> expected = {"Active:IGameOver", "Active:IOnRespawn"};
    if (reset) {
      expected.insert(expected.end(), {"Active:Respawn", "Inactive:Respawn", "Late:Respawn"});
    }
    EXPECT_EQ(calls_, expected) << "reset " << reset;
    if (reset) {
      EXPECT_EQ(late.lastCheckpoint, checkpoint);
      EXPECT_EQ(late.lastPlayer, player_);
    }
  }
}

TEST_F(GameManagerTest, RespawnWithoutACheckpointTellsTheObjectsNoCheckpoint) {
  store_->SetInt("Lives", 5);
  RecordingListener* listener = nullptr;
  CheckPoint* untouched = nullptr;
  BuildLevel([&] {
    listener = &AddListener("Active");
    untouched = &AddCheckpoint("CP", {10, 3, 0});
  });
  StartLevel();
  // Filled with a checkpoint the player never touched, so the null found later must have been
  // passed by the respawn and cannot be a leftover initial value.
  listener->lastCheckpoint = untouched;
  lm_->KillPlayer();
  StepSeconds(1.5f);
  EXPECT_EQ(listener->lastCheckpoint, nullptr);
  EXPECT_EQ(listener->lastPlayer, player_);
}

TEST_F(GameManagerTest, AKillMessageToThePlayerGoesThroughTheLevelAndCostsALife) {
  BuildLevel();
  StartLevel();
  const int lives = GlobalValue::SavedLives();
  // SendMessage reports whether some component took the message. The ASSERT stops here if none
  // did, since the checks below would then say nothing about the path of the death.
  ASSERT_TRUE(playerObject_->SendMessage("Kill"));
  EXPECT_FALSE(player_->isPlaying);
  EXPECT_EQ(gm_->State, GameState::GameOver) << "the game manager ran the death";
  // Exactly one life is lost, so the death is not counted twice on its way from the player through
  // the level to the game manager.
  EXPECT_EQ(GlobalValue::SavedLives(), lives - 1);
}

}  // namespace
}  // namespace game::testing
