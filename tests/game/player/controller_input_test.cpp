// The on-screen pad: its handlers, the counters, and the pad template pressed by touch and by name.

#include "game/player/controller_input.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/ui_module.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/ui/touch_controls.h"
#include "tests/game/flow/level_fixture.h"

namespace game {
namespace {

using testing::LevelFixture;

class ControllerInputTest : public LevelFixture {
 protected:
  // The level with the pad template under the Controller panel.
  void BuildWithPad() {
    BuildLevel([&] {
      pad_ = scene_->Instantiate(engine::TemplateRef{{"ui/ControlPad"}}, {}, 0.0f, controller_);
      ASSERT_NE(pad_, nullptr);
    });
    input_ = pad_->GetComponent<ControllerInput>();
    StartLevel();
    // The pad's panel was shown as the level started; its start step runs on the next frame.
    Step();
  }
  engine::UiText& Text(const char* path) {
    return *scene_->FindByPath(std::string("Canvas/Controller/ControlPad/") + path)->GetComponent<engine::UiText>();
  }
  // A finger down or up on the middle of a pad button.
  void Touch(const char* button, engine::PointerEvent::Kind kind) {
    engine::UiRect rect;
    engine::GameObject* o = pad_->FindChild(button);
    ASSERT_NE(o, nullptr) << button;
    ASSERT_TRUE(scene_->Module<engine::UiModule>().RectOf(*o, rect)) << button;
    engine::Input::Current().PushPointer({kind, 1, engine::FromDrawSpace(rect.Center())});
  }
  void Frame() {
    Step();
    engine::Input::Current().BeginFrame();
  }

  engine::GameObject* pad_ = nullptr;
  ControllerInput* input_ = nullptr;
};

TEST_F(ControllerInputTest, AReleaseWhilePausedIsIgnoredSoTheHeldDirectionResumesAfterThePause) {
  BuildWithPad();
  input_->MoveRight();
  Step();
  EXPECT_EQ(player_->input.x, 1.0f);
  gm_->Gamepause();
  input_->StopMove();
  gm_->UnPause();
  player_->input = {0.0f, 0.0f};
  Step();
  EXPECT_EQ(player_->input.x, 1.0f) << "the right button still counts as held";
  input_->StopMove();
  Step(3);
  EXPECT_EQ(player_->input.x, 0.0f);
}

TEST_F(ControllerInputTest, PressingRightWhileLeftIsHeldSwitchesAtOnce) {
  BuildWithPad();
  input_->MoveLeft();
  Step();
  EXPECT_EQ(player_->input.x, -1.0f);
  input_->MoveRight();
  Step();
  EXPECT_EQ(player_->input.x, 1.0f);
}

TEST_F(ControllerInputTest, TheCountersFollowTheGameManagerEveryFrameAlsoWhilePaused) {
  BuildWithPad();
  gm_->Bullet = 7;
  gm_->Bomb = 2;
  Step();
  EXPECT_EQ(Text("Fire/BulletCount").text, "7");
  EXPECT_EQ(Text("Grenade/BombCount").text, "2");
  gm_->Gamepause();
  scene_->time().timeScale = 0.0f;
  gm_->Bomb = 12;
  Step();
  EXPECT_EQ(Text("Grenade/BombCount").text, "12");
}

TEST_F(ControllerInputTest, TouchingThePadDrivesThePlayerAndLettingGoStopsIt) {
  BuildWithPad();
  Touch("Right", engine::PointerEvent::Kind::Down);
  Frame();
  Frame();
  EXPECT_EQ(player_->input.x, 1.0f);
  Touch("Right", engine::PointerEvent::Kind::Up);
  Frame();
  EXPECT_EQ(player_->input.x, 0.0f);
  Frame();
  EXPECT_EQ(player_->input.x, 0.0f) << "no longer held";
}

// On a desktop the pad's pictures wait for the first touch, which already works the pad; a touch
// screen (or --touch-pad) shows them from the start.
TEST_F(ControllerInputTest, ThePadShowsFromTheFirstTouchOrFromTheStartOnATouchScreen) {
  TouchControls::touchSeen = false;
  TouchControls::alwaysShown = false;
  BuildWithPad();
  auto* picture = pad_->FindChild("Right")->GetComponent<engine::UiImage>();
  EXPECT_FALSE(picture->enabled());
  engine::Input::Current().PushPointer({engine::PointerEvent::Kind::Down, 0, {900, 100}});
  Frame();
  EXPECT_FALSE(picture->enabled()) << "the mouse does not show it";
  Touch("Right", engine::PointerEvent::Kind::Down);
  Frame();
  EXPECT_TRUE(picture->enabled());
  Frame();
  EXPECT_EQ(player_->input.x, 1.0f) << "the first touch works the pad";

  TouchControls::touchSeen = false;
  TouchControls::alwaysShown = true;
  BuildWithPad();
  EXPECT_TRUE(pad_->FindChild("Right")->GetComponent<engine::UiImage>()->enabled());
  TouchControls::alwaysShown = false;
}

struct BindingCase {
  const char* button;
  bool (*pressed)(const Player&);   // what the player shows while it is held
  bool (*released)(const Player&);  // and after the release
};

class PadBindingTest : public ControllerInputTest, public ::testing::WithParamInterface<BindingCase> {};

// Each button, pressed and released by name as a replay does, reaches the player.
TEST_P(PadBindingTest, TheButtonReachesThePlayer) {
  const BindingCase& c = GetParam();
  BuildWithPad();
  engine::Input::Current().PushButton({c.button, true});
  Frame();
  EXPECT_TRUE(c.pressed(*player_)) << c.button;
  engine::Input::Current().PushButton({c.button, false});
  Frame();
  EXPECT_TRUE(c.released(*player_)) << c.button;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PadBindingTest,
    ::testing::Values(
        BindingCase{"Left", [](const Player& p) { return p.input == engine::Vec2(-1, 0); },
                    [](const Player& p) { return p.input == engine::Vec2(0, 0); }},
        BindingCase{"Down", [](const Player& p) { return p.input == engine::Vec2(0, -1); },
                    [](const Player& p) { return p.input == engine::Vec2(0, 0); }},
        BindingCase{"Jetpack", [](const Player& p) { return p.isUsingJetpack; },
                    [](const Player& p) { return !p.isUsingJetpack; }}));

TEST(ControllerInputAlone, WithoutAPlayerItSaysSo) {
  engine::LogCapture log;
  engine::Scene scene("NoPlayer");
  scene.CreateObject("Pad").AddComponent<ControllerInput>();
  scene.Step(1.0f / 60.0f);
  EXPECT_TRUE(log.Has("error: There are no Player character on scene"));
}

TEST(ControlPadTemplate, Loads) {
  const engine::LoadResult result = engine::SceneLoader::CheckTemplate("ui/ControlPad");
  EXPECT_TRUE(result.ok()) << result.Message();
}

}  // namespace
}  // namespace game
