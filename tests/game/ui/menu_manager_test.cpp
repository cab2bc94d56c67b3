/*
 * Runs the in-game menu screens over a whole level and checks what shows, sounds and loads when a
 * menu action arrives. The fixture's BuildLevel takes a callback for settings that must be in
 * place before the first frame; StartLevel then brings the level into play, and actions go in as
 * HandleMessage strings or direct calls. The switches, the level numbers and the active store are
 * global, so the tests set the values they depend on themselves. Tests that leave the level add a
 * scene manager over a temporary asset directory and step it by hand to watch the load arrive.
 */
#include "game/ui/menu_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/asset_paths.h"
#include "engine/scene/project_settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/active_store.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/screen_rect.h"
#include "tests/game/flow/level_fixture.h"
#include "tests/support/temp_dir.h"

namespace game::testing {
namespace {

using MenuManagerTest = LevelFixture;

TEST_F(MenuManagerTest, TheStartScreenNamesTheLevelByItsTitleWhenItHasOne) {
  BuildLevel([&] {
    lm_->title = "Springs and Sparkles in the Sky";
    levelName_->gameObject().AddComponent<engine::ScreenRect>().SetSize({480, 100});
    levelName_->fontSize = 84;
  });
  EXPECT_EQ(levelName_->text, "Lv1") << "the scene name until the level starts";
  Step();
  EXPECT_EQ(levelName_->text, "Springs and Sparkles in the Sky");
  // The title has 31 characters, each taken as 0.62 of the font size wide. At size 84 that is
  // about 1614 units against a box of 480; the largest whole size that fits is 24, as 24 * 0.62 *
  // 31 is about 446. The lower bound of 20 keeps the shrinking from passing with unreadably small
  // type.
  EXPECT_LE(levelName_->fontSize * 0.62f * 31, 480.0f) << "a long title gets a smaller type";
  EXPECT_GE(levelName_->fontSize, 20);
}

TEST_F(MenuManagerTest, OnlyTheStartScreenShowsUntilTheLevelOpens) {
  BuildLevel();
  EXPECT_EQ(MenuManager::Instance, mm_);
  EXPECT_TRUE(startmenu_->activeSelf());
  for (engine::GameObject* hidden : {gui_, controller_, gameover_, gameFinish_, gamePause_, loading_}) {
    EXPECT_FALSE(hidden->activeSelf()) << hidden->name();
  }
  EXPECT_EQ(levelName_->text, "Lv1");
  Step();
  // Stops just short of two seconds after the first frame; the next 0.05 s crosses that mark, so a
  // start screen that closes early or late fails on one side or the other.
  StepSeconds(1.95f);
  EXPECT_TRUE(startmenu_->activeSelf());
  EXPECT_FALSE(player_->isPlaying);
  StepSeconds(0.05f);
  EXPECT_FALSE(startmenu_->activeSelf());
  EXPECT_TRUE(gui_->activeSelf());
  EXPECT_TRUE(controller_->activeSelf());
  EXPECT_TRUE(player_->isPlaying);
}

TEST_F(MenuManagerTest, SwitchButtonsShowTheSwitchesAndTurnTheVolumes) {
  // Set before the level is built, so the button has to pick up a switch that was already off
  // rather than react to a change.
  GlobalValue::isMusic = false;
  // A volume other than 1 shows that switching music back on restores the configured level and not
  // simply full volume.
  BuildLevel([&] { sm_->musicsGameVolume = 0.6f; });
  Step();
  EXPECT_EQ(music_->color, mm_->colorOff);
  EXPECT_EQ(sound_->color, mm_->colorOn);

  mm_->HandleMessage("TurnMusic");
  EXPECT_TRUE(GlobalValue::isMusic);
  // The literal colours pin the defaults of colorOn and colorOff; comparing with the fields alone
  // would pass whatever they held.
  EXPECT_EQ(music_->color, (engine::Color{1, 1, 1, 1}));
  EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0.6f);
  EXPECT_EQ(Plays("click"), 1);

  mm_->HandleMessage("TurnSound");
  EXPECT_FALSE(GlobalValue::isSound);
  EXPECT_EQ(sound_->color, (engine::Color{0, 0, 1, 1}));
  EXPECT_FLOAT_EQ(SoundManager::SoundVolume(), 0.0f);
  EXPECT_EQ(Plays("click"), 2);
  EXPECT_FLOAT_EQ(LastVolume("click"), 0.0f) << "the click comes after the switch";

  mm_->TurnMusic();
  mm_->TurnSound();
  EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0.0f);
  EXPECT_FLOAT_EQ(SoundManager::SoundVolume(), 1.0f);
  EXPECT_EQ(music_->color, mm_->colorOff);
  EXPECT_EQ(sound_->color, mm_->colorOn);
}

TEST_F(MenuManagerTest, PauseFreezesRoutinesAndTheCountdownAndResumingPlaysBothSounds) {
  // Lives are left over after the death below, so it leads to a respawn instead of the end of the
  // game.
  store_->SetInt("Lives", 5);
  BuildLevel();
  StartLevel();
  StepSeconds(1.0f);
  EXPECT_EQ(lm_->currentTimer, 299);
  // Dying before the pause puts the 1.5 s respawn wait in progress, which gives the pause a
  // running routine to freeze.
  lm_->KillPlayer();
  audio_->Clear();

  mm_->HandleMessage("Pause");
  EXPECT_EQ(scene_->time().timeScale, 0.0f);
  EXPECT_TRUE(gamePause_->activeSelf());
  EXPECT_FALSE(gui_->activeSelf());
  EXPECT_EQ(Plays("click"), 1);
  EXPECT_EQ(Plays("pause"), 0);
  EXPECT_EQ(gm_->State, GameState::GameOver) << "pausing leaves the game state alone";
  // Ten seconds of frames is far more than the respawn wait and would take several ticks off the
  // timer if either ran on unscaled time.
  StepSeconds(10.0f);
  EXPECT_EQ(gm_->State, GameState::GameOver) << "the respawn routine waits in game time";
  EXPECT_EQ(lm_->currentTimer, 299);

  mm_->HandleMessage("Pause");
  EXPECT_EQ(scene_->time().timeScale, 1.0f);
  EXPECT_FALSE(gamePause_->activeSelf());
  EXPECT_TRUE(gui_->activeSelf());
  EXPECT_EQ(Plays("click"), 2);
  EXPECT_EQ(Plays("pause"), 1);
  // The whole wait is still to run after resuming. The countdown stands still until play returns,
  // so these 2.5 s take just one second off the timer, from 299 to 298.
  StepSeconds(1.5f);
  EXPECT_EQ(gm_->State, GameState::Playing);
  StepSeconds(1.0f);
  EXPECT_EQ(lm_->currentTimer, 298);
}

class LeavingTest : public LevelFixture {
 protected:
  LeavingTest() {
    for (const char* name : {"MainMenu", "Lv1", "Lv2"}) {
      assets_.Write(std::string("scenes/") + name + ".json", R"({"objects": []})");
    }
    oldRoot_ = engine::AssetPaths::Root();
    engine::AssetPaths::SetRoot(assets_.path());
    engine::ProjectSettings settings;
    settings.scenes = {"MainMenu", "Lv1", "Lv2"};
    scenes_ = std::make_unique<engine::SceneManager>(settings, 1);
  }
  ~LeavingTest() override {
    // The manager goes first, while the root still points at its scenes. The root is then restored
    // before assets_, a member, is destroyed after this body.
    scenes_.reset();
    engine::AssetPaths::SetRoot(oldRoot_);
  }

  testing_support::TempDir assets_;
  std::string oldRoot_;
  std::unique_ptr<engine::SceneManager> scenes_;
};

TEST_F(LeavingTest, EachLeavingActionLoadsItsScene) {
  struct Case {
    const char* action;
    const char* scene;
    // True when the load is still pending after one manager step and finishes on the second; false
    // when the first step completes it.
    bool background;
    bool loadingScreen;
    int clicks;
    int levelChosen;  // becomes the level played once that level's scene has loaded
  };
  const Case cases[] = {
      {"NextLevel", "Lv2", true, true, 1, 2},
      {"RestartGame", "Lv1", true, true, 1, 1},
      {"HomeScene", "MainMenu", true, true, 1, 1},
      {"ExitGame", "MainMenu", false, false, 0, 1},
  };
  for (const Case& c : cases) {
    // Reset for each case, because a finished load of Lv2 moves the level played on to 2.
    GlobalValue::levelPlaying = 1;
    GlobalValue::levelChosen = 1;
    audio_->Clear();
    BuildLevel([&] { lm_->nextLevel = "Lv2"; });
    StartLevel();
    // Leaving from a paused level shows which actions set the time scale back to 1; ExitGame keeps
    // it at 0. The sounds are cleared afterwards so that the pause's own click is not counted.
    mm_->Pause();
    audio_->Clear();
    ASSERT_TRUE(mm_->HandleMessage(c.action));
    // The std::string makes this a comparison of text; two plain char pointers would compare
    // addresses.
    EXPECT_EQ(scene_->time().timeScale, c.action == std::string("ExitGame") ? 0.0f : 1.0f) << c.action;
    EXPECT_EQ(loading_->activeSelf(), c.loadingScreen) << c.action;
    EXPECT_EQ(Plays("click"), c.clicks) << c.action;
    EXPECT_EQ(GlobalValue::levelChosen, c.levelChosen) << c.action;
    EXPECT_EQ(GlobalValue::levelPlaying, 1) << c.action << ": not before the level has loaded";
    ASSERT_TRUE(scenes_->LoadPending()) << c.action;
    scenes_->Step(kDt);
    EXPECT_EQ(scenes_->LoadPending(), c.background) << c.action << ": a background load waits a frame";
    scenes_->Step(kDt);
    EXPECT_EQ(scenes_->ActiveName(), c.scene) << c.action;
  }
}

TEST_F(LeavingTest, ANextLevelThatCannotLoadLeavesTheLevelPlayedAsItWas) {
  // Replaces the valid Lv2 with one whose component type is unknown, so the failure comes during
  // the load, after levelChosen has already become 2.
  assets_.Write("scenes/Lv2.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
  engine::LogCapture quiet;
  BuildLevel([&] { lm_->nextLevel = "Lv2"; });
  StartLevel();
  ASSERT_TRUE(mm_->HandleMessage("NextLevel"));
  scenes_->Step(kDt);
  scenes_->Step(kDt);
  EXPECT_FALSE(scenes_->LastError().empty());
  EXPECT_EQ(GlobalValue::levelPlaying, 1);
  // Finishing the level still played passes level 1 only.
  gm_->GameFinish();
  EXPECT_EQ(GlobalValue::LevelPass(), 1);
}

TEST_F(MenuManagerTest, EndingTheScreensPutsTheTimeScaleBack) {
  BuildLevel();
  StartLevel();
  mm_->Pause();
  ASSERT_EQ(scene_->time().timeScale, 0.0f);
  // Destroyed while still paused, so nothing but the screens' own teardown can put the time scale
  // back.
  scene_->Destroy(*canvas_);
  Step();
  EXPECT_EQ(scene_->time().timeScale, 1.0f);
  EXPECT_EQ(MenuManager::Instance, nullptr);
}

TEST_F(MenuManagerTest, TheRunningDisplayShowsCountersAndBars) {
  struct Case {
    int point, coin, timer, lives;
    const char* score;
    const char* coins;
    const char* time;
    const char* live;
  };
  // The widths are minimums: 42 is padded to five digits, while 123456 is shown whole. A minus
  // sign is not counted in the width, so -2 gives "-002" and not "-02".
  const Case cases[] = {
      {42, 7, 5, 3, "00042", "07", "005", "x3"},
      {123456, 250, 300, 12, "123456", "250", "300", "x12"},
      {0, 0, -2, 0, "00000", "00", "-002", "x0"},
  };
  engine::UiText* texts[4] = {};
  engine::GameObject* bars[3] = {};
  // The texts and bars are attached inside the callback, before the display runs its first frame;
  // the arrays outside keep pointers to them for the checks.
  BuildLevel([&] {
    Menu_GUI* display = gui_->GetComponent<Menu_GUI>();
    const char* names[4] = {"Score", "Coins", "Timer", "Lives"};
    engine::ObjectRef* slots[4] = {&display->scoreText, &display->coinText, &display->timerText, &display->liveText};
    for (int i = 0; i < 4; ++i) {
      texts[i] = &scene_->CreateObject(names[i], gui_).AddComponent<engine::UiText>();
      *slots[i] = &texts[i]->gameObject();
    }
    engine::ObjectRef* barSlots[3] = {&display->healthBar, &display->jetpackBar, &display->runningBar};
    for (int i = 0; i < 3; ++i) {
      bars[i] = &scene_->CreateObject("Bar", gui_);
      *barSlots[i] = bars[i];
    }
  });
  StartLevel();
  for (const Case& c : cases) {
    gm_->Point = c.point;
    gm_->Coin = c.coin;
    lm_->currentTimer = c.timer;
    store_->SetInt("Lives", c.lives);
    Step();
    EXPECT_EQ(texts[0]->text, c.score);
    EXPECT_EQ(texts[1]->text, c.coins);
    EXPECT_EQ(texts[2]->text, c.time);
    EXPECT_EQ(texts[3]->text, c.live);
  }
  // A quarter of the health is taken off, and the tanks are set to 25 and 60 out of 100, giving
  // scales of 0.75, 0.25 and 0.6. The bars shrink in x and keep their height.
  player_->GiveHealth(-player_->maxHealth / 4, nullptr);
  player_->jetpackEnegry = 25.0f;
  player_->runningEnegry = 60.0f;
  Step();
  EXPECT_FLOAT_EQ(bars[0]->transform().LocalScale().x, 0.75f);
  EXPECT_FLOAT_EQ(bars[1]->transform().LocalScale().x, 0.25f);
  EXPECT_FLOAT_EQ(bars[2]->transform().LocalScale().x, 0.6f);
  EXPECT_FLOAT_EQ(bars[0]->transform().LocalScale().y, 1.0f);

  // The lives follow the store without reading it every frame: another store put in its place,
  // and a second copy of the game saving into that file, show at once.
  testing_support::TempDir dir;
  const std::string file = dir.path() + "/progress.db";
  std::unique_ptr<engine::KeyValueStore> mine = engine::KeyValueStore::Open(file);
  std::unique_ptr<engine::KeyValueStore> other = engine::KeyValueStore::Open(file);
  mine->SetInt("Lives", 8);
  engine::SetActiveStore(mine.get());
  Step();
  EXPECT_EQ(texts[3]->text, "x8");
  other->SetInt("Lives", 6);
  Step();
  EXPECT_EQ(texts[3]->text, "x6");
  // The fixture's store goes back in before `mine` is destroyed at the end of the test, or the
  // active store would be a dangling pointer. Its lives are still the 0 of the last case.
  engine::SetActiveStore(store_.get());
  Step();
  EXPECT_EQ(texts[3]->text, "x0");
}

}  // namespace
}  // namespace game::testing
