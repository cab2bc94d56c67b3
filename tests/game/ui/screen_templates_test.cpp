/*
 * Builds small levels out of the UI and flow templates and plays them through the real managers,
 * checking which screens show, what they print, whether time runs and which stars are recorded.
 * The fixture installs the store, audio backend and ad service before it loads its level, since
 * those are set globally rather than passed to the scene. Tests then queue input or call a
 * manager, step whole frames, and read the result through the managers' Instance pointers and the
 * object references they hold. Within a test the steps build on each other, so their order and
 * frame counts matter.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ads/ad_service.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/screen_rect.h"
#include "engine/store/active_store.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/flow/game_manager.h"
#include "game/flow/global_value.h"
#include "game/flow/level_manager.h"
#include "game/player/player.h"
#include "game/ui/main_menu_game_success.h"
#include "game/ui/menu_gui.h"
#include "game/ui/menu_manager.h"
#include "game/ui/sound_manager.h"
#include "game/ui/tutorial.h"

namespace game {
namespace {

// Frame counts below are in these units: 122 frames are about 2.03 seconds.
constexpr float kDt = 1.0f / 60.0f;

TEST(ScreenTemplatesTest, EveryTemplateOfTheFlowAndScreensLoads) {
  for (const char* name : {"ui/LevelScreens", "ui/FloatingText", "ui/TutorialFlag", "flow/LevelManagers",
                           "flow/CheckPoint", "flow/FinishFlag", "flow/DeadlyZone"}) {
    const engine::LoadResult result = engine::SceneLoader::CheckTemplate(name);
    // EXPECT, not ASSERT, so one broken template does not hide the others.
    EXPECT_TRUE(result.ok()) << name << ":\n" << result.Message();
  }
}

// A level made of the templates alone, plus a player: the screens' wiring end to end.
class LevelScreensTest : public ::testing::Test {
 protected:
  LevelScreensTest() {
    store_ = engine::KeyValueStore::OpenTemporary();
    // Only a raw pointer is handed over; store_ keeps ownership and must live as long as the store
    // is active.
    engine::SetActiveStore(store_.get());
    engine::SetAudioBackend(nullptr);
    engine::SetAdService(nullptr);
    nlohmann::json level = {{"objects", nlohmann::json::array({
        {{"name", "Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}},
        {{"name", "Player"}, {"components", {{{"type", "BoxCollider2D"}}, {{"type", "Player"}}}}},
        {{"name", "GameManager"}, {"template", "flow/LevelManagers"}},
        {{"name", "Canvas"}, {"template", "ui/LevelScreens"}},
    })}};
    const engine::LoadResult result = engine::SceneLoader::LoadSceneJson(scene_, level, "test level");
    // A constructor cannot use ASSERT, which returns from the function, so a failed load is
    // reported here and the test body still runs.
    EXPECT_TRUE(result.ok()) << result.Message();
  }
  ~LevelScreensTest() override {
    engine::Input::Current().BeginFrame();
    // This body runs before the members are destroyed, so the active pointer is cleared while
    // store_ still exists.
    engine::SetActiveStore(nullptr);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      scene_.Step(kDt);
      // The new input frame begins after the scene step, so input queued before Step is still
      // there for its first frame.
      engine::Input::Current().BeginFrame();
    }
  }
  // Press and release are queued together and handled in a single frame.
  void Press(const char* button) {
    engine::Input::Current().PushButton({button, true});
    engine::Input::Current().PushButton({button, false});
    Step();
  }
  // An unset reference counts as not shown, so EXPECT_FALSE(Shown(...)) alone does not prove that
  // the reference is wired.
  static bool Shown(const engine::ObjectRef& ref) { return ref.Get() != nullptr && ref.Get()->activeInHierarchy(); }

  // Members are destroyed in reverse order: the scene first, then the store, and the log capture
  // last.
  engine::LogCapture log_;
  std::unique_ptr<engine::KeyValueStore> store_;
  // The scene's name is also the text expected in levelName and the key under which the stars are
  // looked up.
  engine::Scene scene_{"Lv1"};
};

TEST_F(LevelScreensTest, EveryReferenceOfTheScreensIsSet) {
  MenuManager* menu = MenuManager::Instance;
  ASSERT_NE(menu, nullptr);
  for (const engine::ObjectRef* ref : {&menu->Startmenu, &menu->GUI, &menu->Controller, &menu->Gameover,
                                       &menu->GameFinish, &menu->GamePause, &menu->LoadingScreen, &menu->levelName,
                                       &menu->Music, &menu->Sound}) {
    EXPECT_TRUE(*ref);
  }
  EXPECT_EQ(menu->levelName.Get()->GetComponent<engine::UiText>()->text, "Lv1");
  auto* display = menu->GUI.Get()->GetComponent<Menu_GUI>();
  ASSERT_NE(display, nullptr);
  for (const engine::ObjectRef* ref : {&display->scoreText, &display->coinText, &display->timerText,
                                       &display->liveText, &display->healthBar, &display->runningBar,
                                       &display->jetpackBar}) {
    EXPECT_TRUE(*ref);
  }
  auto* success = menu->GameFinish.Get()->GetComponent<MainMenu_GameSuccess>();
  ASSERT_NE(success, nullptr);
  for (const engine::ObjectRef* ref : {&success->Star1, &success->Star2, &success->Star3, &success->score,
                                       &success->NextBut, &success->title}) {
    EXPECT_TRUE(*ref);
  }
  // The checks above hold right after loading; those below are made after one frame has run.
  Step();
  ASSERT_NE(Tutorial::Instance, nullptr);
  EXPECT_FALSE(Shown(Tutorial::Instance->Panel));
  EXPECT_FALSE(GameManager::Instance->FloatingText.Empty());
  EXPECT_EQ(SoundManager::Instance->musicsGame.name, "music_level");
}

TEST_F(LevelScreensTest, ButtonsDriveTheScreensFromStartToLevelComplete) {
  MenuManager* menu = MenuManager::Instance;
  // Gets past the start screen, during which the GUI is not yet the screen to test.
  Step(122);
  ASSERT_TRUE(Shown(menu->GUI));
  auto* display = menu->GUI.Get()->GetComponent<Menu_GUI>();
  EXPECT_EQ(display->timerText.Get()->GetComponent<engine::UiText>()->text, "300");
  EXPECT_EQ(display->coinText.Get()->GetComponent<engine::UiText>()->text, "200");

  Press("PauseButton");
  EXPECT_EQ(scene_.time().timeScale, 0.0f);
  EXPECT_TRUE(Shown(menu->GamePause));
  // Buttons must keep working at time scale 0, or the pause screen could never be left.
  Press("Music");
  EXPECT_FALSE(GlobalValue::isMusic);
  EXPECT_EQ(menu->Music.Get()->GetComponent<engine::UiImage>()->color, menu->colorOff);
  // Switches the music back on; isMusic is static, so leaving it off could affect later tests.
  Press("Music");
  Press("Resume");
  EXPECT_EQ(scene_.time().timeScale, 1.0f);
  EXPECT_TRUE(Shown(menu->GUI));

  GameManager::Instance->AddPoint(1000, &menu->gameObject());
  GameManager::Instance->GameFinish();
  // 251 frames, about 4.2 seconds, must cover both the wait for the finish screen and the score
  // count-up.
  Step(121 + 130);
  ASSERT_TRUE(Shown(menu->GameFinish));
  auto* success = menu->GameFinish.Get()->GetComponent<MainMenu_GameSuccess>();
  EXPECT_FALSE(success->enabled()) << "the count-up is over";
  EXPECT_EQ(success->score.Get()->GetComponent<engine::UiText>()->text, "1000");
  EXPECT_TRUE(Shown(success->Star1) && Shown(success->Star2) && Shown(success->Star3));
  EXPECT_FALSE(Shown(success->NextBut)) << "the template's level names no next level";
  EXPECT_EQ(success->title.Get()->GetComponent<engine::UiText>()->text, "All Levels Complete!") << "so it is the last";
  ASSERT_EQ(success->shiftedWithoutNext.size(), 2u);
  float buttonsX = 0.0f;  // Home and Restart, centred on the card without Next
  // Offsets placed evenly about the centre cancel out: -60 and 60, for example, sum to 0.
  for (const engine::ObjectRef& button : success->shiftedWithoutNext) {
    buttonsX += button.Get()->GetComponent<engine::ScreenRect>()->AnchoredPosition().x;
  }
  EXPECT_FLOAT_EQ(buttonsX, 0.0f);
  EXPECT_EQ(GlobalValue::LevelStar("Lv1"), 3);
}

TEST_F(LevelScreensTest, EscapeAndLosingFocusPauseOnlyWhileTheLevelIsPlayed) {
  MenuManager* menu = MenuManager::Instance;
  engine::Input& input = engine::Input::Current();
  // Releasing the key for a frame of its own lets the next call count as a new press; each call
  // therefore takes two frames.
  const auto escape = [&] {
    input.SetKey(engine::Key::Escape, true);
    Step();
    input.SetKey(engine::Key::Escape, false);
    Step();
  };
  escape();
  EXPECT_EQ(scene_.time().timeScale, 1.0f) << "not during the start screen";
  Step(122);
  escape();
  EXPECT_EQ(scene_.time().timeScale, 0.0f);
  EXPECT_TRUE(Shown(menu->GamePause));
  escape();
  EXPECT_EQ(scene_.time().timeScale, 1.0f);
  EXPECT_TRUE(Shown(menu->GUI));

  menu->gameObject().SendMessage("FocusLost");
  // No Step comes between, so the message has to pause at once.
  EXPECT_EQ(scene_.time().timeScale, 0.0f);
  // Unlike Escape, this must not toggle: a second message may not resume the game.
  menu->gameObject().SendMessage("FocusLost");
  EXPECT_TRUE(Shown(menu->GamePause)) << "losing focus again keeps the pause";
  // Resumes, so that the time scale of 0 checked below comes from the pop-up and not from this
  // pause.
  escape();

  // A tutorial pop-up holds time still; Escape closes it and does not pause.
  Tutorial::Instance->Open(engine::SpriteRef{{"pad_jump"}});
  Step();
  EXPECT_EQ(scene_.time().timeScale, 0.0f);
  escape();
  // One key press may serve only the pop-up; if it also reached the menu, the pause screen would
  // show.
  EXPECT_FALSE(Shown(menu->GamePause));
  EXPECT_FALSE(Shown(Tutorial::Instance->Panel));
  EXPECT_EQ(scene_.time().timeScale, 1.0f);
}

// Each world has its music and parallax: a level names the music on its managers' instance and
// places the world's background template.
TEST(WorldLooksTest, ALevelPicksItsWorldsMusicAndBackground) {
  engine::SetAudioBackend(nullptr);
  engine::SetAdService(nullptr);
  const std::pair<std::string, std::string> worlds[] = {{"Cave", "music_cave"}, {"Castle", "music_castle"}};
  for (const auto& [look, music] : worlds) {
    SCOPED_TRACE(look);
    // Declared before the scene, so it captures warnings from loading as well as from the first
    // frame.
    engine::LogCapture log;
    engine::Scene scene("Lv1");
    nlohmann::json level = {{"objects", nlohmann::json::array({
        {{"name", "Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}},
        {{"name", "GameManager"}, {"template", "flow/LevelManagers"},
         {"components", {{{"type", "SoundManager"}, {"musicsGame", music}}}}},
        {{"name", "Background"}, {"template", "camera/Background" + look}},
    })}};
    const engine::LoadResult result = engine::SceneLoader::LoadSceneJson(scene, level, "world look");
    ASSERT_TRUE(result.ok()) << result.Message();
    scene.Step(kDt);
    ASSERT_NE(SoundManager::Instance, nullptr);
    EXPECT_EQ(SoundManager::Instance->musicAudio->clip.name, music);
    EXPECT_TRUE(SoundManager::Instance->musicAudio->isPlaying());
    // The streamed message is evaluated only on failure, so front() is not called on an empty log
    // when the check passes.
    EXPECT_FALSE(log.HasPart("warning")) << log.Lines().front();
  }
}

}  // namespace
}  // namespace game
