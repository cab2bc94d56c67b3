#pragma once
// A small level built in code for the player tests: a tile grid (one character per tile, 1 unit,
// bottom-left corner at the origin), a sound manager over the recording audio backend, and the
// player built as the player template builds it: a centred 0.75 x 1.5 box, a Controller2D on
// "Ground" and "Platform", and a sprite child with the animator. Tests tweak the player before its
// creation steps run; the player then plays at once (no game manager starts it).
//
// Frames: Step() runs one 1/60 s frame and then starts a new input frame, as the window loop does,
// so Press() before a Step() is a key press seen by that frame.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/tile_map.h"
#include "game/flow/global_value.h"
#include "game/motion/controller_2d.h"
#include "game/player/player.h"
#include "game/objects/sprite_relay.h"
#include "game/ui/sound_manager.h"

namespace game::player_test {

constexpr float kDt = 1.0f / 60.0f;
// Half the player's height: its centre stands this high above the floor.
constexpr float kHalfHeight = 0.75f;

class PlayerScene : public ::testing::Test {
 protected:
  PlayerScene() {
    auto audio = std::make_unique<engine::RecordingAudioBackend>();
    audio_ = audio.get();
    engine::SetAudioBackend(std::move(audio));
    GlobalValue::isSound = true;
    ResetInput();
  }
  ~PlayerScene() override {
    scene_.reset();
    ResetInput();
    engine::SetAudioBackend(nullptr);
  }

  static void ResetInput() {
    engine::Input& in = engine::Input::Current();
    in.ReleaseAll();
    in.BeginFrame();
  }

  // Builds the level from rows (top row first) and the player with its centre at `at`.
  Player& Build(const std::vector<std::string>& rows, engine::Vec2 at,
                const std::function<void(Player&)>& tweak = {}) {
    scene_ = std::make_unique<engine::Scene>("PlayerTest");
    engine::Scene& s = *scene_;
    s.BeginBatch();
    level_ = &s.CreateObject("Level");
    map_ = &level_->AddComponent<engine::TileMap>();
    map_->rows = rows;
    map_->legend = extraLegend_;
    sounds_ = &s.CreateObject("SoundManager").AddComponent<SoundManager>();

    object_ = &s.CreateObject("Player");
    object_->SetTag("Player");
    object_->SetLayer(engine::Layers::NameToLayer("Player"));
    object_->transform().SetPosition({at.x, at.y, 0.0f});
    box_ = &object_->AddComponent<engine::BoxCollider2D>();
    box_->size = {0.75f, 1.5f};
    controller_ = &object_->AddComponent<Controller2D>();
    controller_->collisionMask = engine::Layers::Mask({"Ground", "Platform"});
    player_ = &object_->AddComponent<Player>();
    spriteObject_ = &s.CreateObject("Sprite", object_);
    spriteObject_->transform().SetLocalPosition({0.0f, -kHalfHeight, 0.0f});
    sprite_ = &spriteObject_->AddComponent<engine::SpriteRenderer>();
    sprite_->sprite.name = "player_idle_0";
    anim_ = &spriteObject_->AddComponent<engine::Animator>();
    anim_->SetController("player");
    spriteObject_->AddComponent<SpriteRelay>();
    player_->imageCharacterSprite = spriteObject_;
    player_->jumpSound.name = "jump";
    player_->landSound.name = "land";
    player_->hurtSound.name = "hurt";
    player_->deadSound.name = "dead";
    player_->waterIN.name = "water_in";
    player_->waterOUT.name = "water_out";
    player_->SoundSlide.name = "slide";
    player_->wallSlideSound.name = "wall_slide_loop";
    if (tweak) tweak(*player_);
    s.EndBatch();
    player_->isPlaying = true;
    return *player_;
  }

  // One frame, then a fresh input frame.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      scene_->Step(kDt);
      engine::Input::Current().BeginFrame();
    }
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds * 60.0f))); }
  // Steps until the player stands on something (at most 2 s), and one frame more so that the
  // landing has been noticed; false if it never lands.
  bool Settle() {
    for (int i = 0; i < 120; ++i) {
      Step();
      if (controller_->collisions.below && player_->velocity.y == 0.0f) {
        Step();
        return controller_->collisions.below;
      }
    }
    return false;
  }

  static void Press(engine::Key key) { engine::Input::Current().SetKey(key, true); }
  static void Release(engine::Key key) { engine::Input::Current().SetKey(key, false); }
  // Presses and releases within one frame.
  void Tap(engine::Key key) {
    Press(key);
    Step();
    Release(key);
    Step();
  }

  engine::Vec3 At() const { return object_->transform().Position(); }
  // Height of the player's feet.
  float Feet() const { return At().y - kHalfHeight; }

  int Plays(const std::string& clip) const { return audio_->PlayCount(clip); }
  float LastVolume(const std::string& clip) const { return audio_->LastVolume(clip); }

  // Legend entries added to the level before Build.
  std::vector<std::string> extraLegend_;
  engine::RecordingAudioBackend* audio_ = nullptr;
  std::unique_ptr<engine::Scene> scene_;
  engine::GameObject* level_ = nullptr;
  engine::TileMap* map_ = nullptr;
  SoundManager* sounds_ = nullptr;
  engine::GameObject* object_ = nullptr;
  engine::BoxCollider2D* box_ = nullptr;
  Controller2D* controller_ = nullptr;
  Player* player_ = nullptr;
  engine::GameObject* spriteObject_ = nullptr;
  engine::SpriteRenderer* sprite_ = nullptr;
  engine::Animator* anim_ = nullptr;
};

}  // namespace game::player_test
