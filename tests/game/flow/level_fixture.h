#pragma once
// A small level built in code for the game-flow and screen tests: a camera, the player, the four
// managers and the screen panels, over a temporary progress store, the recording audio backend and
// the local ad service. Tests tweak fields in BuildLevel's callback, before the creation steps run.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_service.h"
#include "engine/ads/local_ad_service.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_loader.h"
#include "engine/store/active_store.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/flow/check_point.h"
#include "game/flow/game_manager.h"
#include "game/flow/global_value.h"
#include "game/flow/i_listener.h"
#include "game/flow/i_player_respawn_listener.h"
#include "game/flow/level_manager.h"
#include "game/player/player.h"
#include "game/ui/main_menu_game_success.h"
#include "game/ui/menu_gui.h"
#include "game/ui/menu_manager.h"
#include "game/ui/sound_manager.h"
#include "tests/game/flow/game_services.h"

namespace game::testing {

constexpr float kDt = 1.0f / 60.0f;

// Hears everything the level tells its listeners and writes it to a shared log, one line a call.
class RecordingListener final : public engine::Component, public IListener, public IPlayerRespawnListener {
 public:
  static constexpr std::string_view kTypeName = "RecordingListener";

  std::vector<std::string>* log = nullptr;
  CheckPoint* lastCheckpoint = nullptr;
  Player* lastPlayer = nullptr;

  void IPlay() override { Write("IPlay"); }
  void ISuccess() override { Write("ISuccess"); }
  void IPause() override { Write("IPause"); }
  void IUnPause() override { Write("IUnPause"); }
  void IGameOver() override { Write("IGameOver"); }
  void IOnRespawn() override { Write("IOnRespawn"); }
  void OnPlayerRespawnInThisCheckPoint(CheckPoint* checkpoint, Player& player) override {
    lastCheckpoint = checkpoint;
    lastPlayer = &player;
    Write("Respawn");
  }

 private:
  void Write(const char* what) {
    if (log != nullptr) log->push_back(gameObject().name() + ":" + what);
  }
};

class LevelFixture : public GameServicesTest {
 protected:
  // The scene ends before the services it ran on.
  ~LevelFixture() override { scene_.reset(); }

  // Builds the level; tweak runs after every object exists and before any creation step.
  void BuildLevel(const std::function<void()>& tweak = {}) {
    scene_ = std::make_unique<engine::Scene>(sceneName_);
    engine::Scene& s = *scene_;
    engine::SceneLoader::Install(s);
    s.BeginBatch();
    engine::GameObject& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    camera_ = &cam.AddComponent<engine::Camera>();

    playerObject_ = &s.CreateObject("Player");
    playerObject_->transform().SetPosition({2, 1, 0});
    playerObject_->AddComponent<engine::BoxCollider2D>().size = {0.75f, 1.5f};
    player_ = &playerObject_->AddComponent<Player>();

    gm_ = &s.CreateObject("GameManager").AddComponent<GameManager>();
    gm_->FloatingText = engine::TemplateRef{{"ui/FloatingText"}};
    lm_ = &s.CreateObject("LevelManager").AddComponent<LevelManager>();
    lm_->soundTimeLess = Clip("alarm");
    lm_->soundTimeUp = Clip("timeup");

    sm_ = &s.CreateObject("SoundManager").AddComponent<SoundManager>();
    sm_->musicsGame = Clip("music");
    sm_->soundClick = Clip("click");
    sm_->soundGamefinish = Clip("finish");
    sm_->soundGameover = Clip("gameover");
    sm_->soundPause = Clip("pause");
    sm_->soundCheckpoint = Clip("checkpoint");

    canvas_ = &s.CreateObject("Canvas");
    mm_ = &canvas_->AddComponent<MenuManager>();
    startmenu_ = &Panel("Startmenu", mm_->Startmenu);
    gui_ = &Panel("GUI", mm_->GUI);
    controller_ = &Panel("Controller", mm_->Controller);
    gameover_ = &Panel("Gameover", mm_->Gameover);
    gameFinish_ = &Panel("GameFinish", mm_->GameFinish);
    gamePause_ = &Panel("GamePause", mm_->GamePause);
    loading_ = &Panel("LoadingScreen", mm_->LoadingScreen);
    levelName_ = &s.CreateObject("LevelName", startmenu_).AddComponent<engine::UiText>();
    mm_->levelName = &levelName_->gameObject();
    music_ = &s.CreateObject("Music", gamePause_).AddComponent<engine::UiImage>();
    mm_->Music = &music_->gameObject();
    sound_ = &s.CreateObject("Sound", gamePause_).AddComponent<engine::UiImage>();
    mm_->Sound = &sound_->gameObject();

    gui_->AddComponent<Menu_GUI>();
    success_ = &gameFinish_->AddComponent<MainMenu_GameSuccess>();
    success_->soundCounting = Clip("counting");
    success_->soundStar1 = Clip("star1");
    success_->soundStar2 = Clip("star2");
    success_->soundStar3 = Clip("star3");
    success_->Star1 = &s.CreateObject("Star1", gameFinish_);
    success_->Star2 = &s.CreateObject("Star2", gameFinish_);
    success_->Star3 = &s.CreateObject("Star3", gameFinish_);
    success_->score = &s.CreateObject("Score", gameFinish_).AddComponent<engine::UiText>().gameObject();
    success_->NextBut = &s.CreateObject("NextBut", gameFinish_);

    if (tweak) tweak();
    s.EndBatch();
  }

  // An extra listener; made before BuildLevel's creation steps run only when called from tweak.
  RecordingListener& AddListener(const std::string& name, bool active = true) {
    engine::GameObject& o = scene_->CreateObject(name);
    auto& l = o.AddComponent<RecordingListener>();
    l.log = &calls_;
    o.SetActive(active);
    return l;
  }

  // A checkpoint at a position: a box trigger area and the CheckPoint behaviour.
  CheckPoint& AddCheckpoint(const std::string& name, engine::Vec3 at) {
    engine::GameObject& o = scene_->CreateObject(name);
    o.transform().SetPosition(at);
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    box.isTrigger = true;
    return o.AddComponent<CheckPoint>();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene_->Step(kDt);
  }
  // Steps whole frames for about seconds of unscaled time.
  void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds * 60.0f))); }
  // Steps until the start routine has let the level run: 2 s after the first frame's start steps.
  void StartLevel() {
    Step();
    StepSeconds(2.0f);
    ASSERT_TRUE(player_->isPlaying) << "the start routine should have started the game";
  }
  // Presses L for one frame.
  void PressKeyOnce(engine::Key key) {
    engine::Input& input = engine::Input::Current();
    input.BeginFrame();
    input.SetKey(key, true);
    Step();
    input.BeginFrame();
    input.SetKey(key, false);
    Step();
    input.BeginFrame();
  }

  // How many times a clip was played, and the effective volume of its last play (-1: never).
  int Plays(const std::string& clip) const { return audio_->PlayCount(clip); }
  float LastVolume(const std::string& clip) const { return audio_->LastVolume(clip); }

  static engine::SoundRef Clip(const char* name) { return engine::SoundRef{{name}}; }

  engine::GameObject& Panel(const char* name, engine::ObjectRef& slot) {
    engine::GameObject& o = scene_->CreateObject(name, canvas_);
    slot = &o;
    return o;
  }

  // Keeps the run's log lines (ads, the player's) for assertions instead of the console.
  engine::LogCapture log_;
  std::string sceneName_ = "Lv1";
  std::unique_ptr<engine::Scene> scene_;
  std::vector<std::string> calls_;

  engine::Camera* camera_ = nullptr;
  engine::GameObject* playerObject_ = nullptr;
  Player* player_ = nullptr;
  GameManager* gm_ = nullptr;
  LevelManager* lm_ = nullptr;
  SoundManager* sm_ = nullptr;
  MenuManager* mm_ = nullptr;
  engine::GameObject* canvas_ = nullptr;
  engine::GameObject* startmenu_ = nullptr;
  engine::GameObject* gui_ = nullptr;
  engine::GameObject* controller_ = nullptr;
  engine::GameObject* gameover_ = nullptr;
  engine::GameObject* gameFinish_ = nullptr;
  engine::GameObject* gamePause_ = nullptr;
  engine::GameObject* loading_ = nullptr;
  engine::UiText* levelName_ = nullptr;
  engine::UiImage* music_ = nullptr;
  engine::UiImage* sound_ = nullptr;
  MainMenu_GameSuccess* success_ = nullptr;
};

}  // namespace game::testing
