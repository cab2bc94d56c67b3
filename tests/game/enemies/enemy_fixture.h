#pragma once
// A small level for the enemy tests, loaded from scene data as a level would be: a tile grid
// (one character per tile, 1 unit, bottom-left corner at the origin), the level managers, a
// camera, the player template and whatever objects the test adds (enemy templates, triggers).
// The run is started at once (no start screen) and counts every template instance made.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ads/ad_service.h"
#include "engine/ads/local_ad_service.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/animator.h"
#include "engine/scene/scene_loader.h"
#include "engine/store/active_store.h"
#include "engine/store/key_value_store.h"
#include "game/flow/game_manager.h"
#include "game/flow/global_value.h"
#include "game/player/player.h"

namespace game::enemy_test {

constexpr float kDt = 1.0f / 60.0f;

class EnemyLevel : public ::testing::Test {
 protected:
  EnemyLevel() {
    store_ = engine::KeyValueStore::OpenTemporary();
    engine::SetActiveStore(store_.get());
    auto audio = std::make_unique<engine::RecordingAudioBackend>();
    audio_ = audio.get();
    engine::SetAudioBackend(std::move(audio));
    engine::SetAdService(std::make_unique<engine::LocalAdService>());
    GlobalValue::isSound = true;
    engine::Input::Current().ReleaseAll();
    engine::Input::Current().BeginFrame();
  }
  ~EnemyLevel() override {
    scene_.reset();
    engine::SetAdService(nullptr);
    engine::SetAudioBackend(nullptr);
    engine::SetActiveStore(nullptr);
  }

  // Loads the level: rows (top row first), the player's centre, and more scene objects as JSON.
  // Fails the test when the data does not load.
  void Load(const std::vector<std::string>& rows, engine::Vec2 playerAt, const std::vector<nlohmann::json>& objects) {
    nlohmann::json doc = Scene(rows, playerAt, objects);
    scene_ = std::make_unique<engine::Scene>("Lv4");
    const engine::LoadResult result = engine::SceneLoader::LoadSceneJson(*scene_, doc, "enemy test");
    ASSERT_TRUE(result.ok()) << result.Message();
    scene_->SetTemplateFactory([this](engine::Scene& s, const engine::TemplateRef& t, engine::GameObject* parent) {
      ++made_;
      madeNames_.push_back(t.name);
      return engine::SceneLoader::InstantiateTemplate(s, t, parent);
    });
    gm_ = GameManager::Instance;
    Step();
    gm_->StartGame();
    player_ = gm_->Player;
  }
  // The load errors of a level that should not load.
  std::string LoadErrors(const std::vector<std::string>& rows, const std::vector<nlohmann::json>& objects) {
    engine::Scene scene("Lv4");
    return engine::SceneLoader::LoadSceneJson(scene, Scene(rows, {1, 1}, objects), "enemy test").Message();
  }

  static nlohmann::json Scene(const std::vector<std::string>& rows, engine::Vec2 playerAt, const std::vector<nlohmann::json>& objects) {
    nlohmann::json doc = {{"objects", nlohmann::json::array()}};
    auto& list = doc["objects"];
    list.push_back({{"name", "GameManager"}, {"template", "flow/LevelManagers"}});
    list.push_back({{"name", "Level"}, {"components", {{{"type", "TileMap"}, {"rows", rows}}}}});
    list.push_back({{"name", "MainCamera"}, {"tag", "MainCamera"},
                    {"transform", {{"position", {10, 5, -10}}}},
                    {"components", {{{"type", "Camera"}, {"orthographicSize", 8}}}}});
    list.push_back({{"name", "Player"}, {"template", "player/Player"},
                    {"transform", {{"position", {playerAt.x, playerAt.y}}}}});
    for (const auto& o : objects) list.push_back(o);
    return doc;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene_->Step(kDt);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds * 60.0f))); }

  engine::GameObject& Object(const std::string& path) const {
    engine::GameObject* o = scene_->FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  template <class T>
  T& Get(const std::string& path) const {
    T* t = Object(path).GetComponent<T>();
    EXPECT_NE(t, nullptr) << path;
    return *t;
  }
  // The animator on the object's Sprite child.
  engine::Animator& Anim(const std::string& path) const { return Get<engine::Animator>(path + "/Sprite"); }
  engine::Vec3 At(const std::string& path) const { return Object(path).transform().Position(); }
  // Puts the player somewhere (to enter a trigger area, to stand in a line of sight).
  void MovePlayer(engine::Vec2 at) { player_->transform().SetPosition({at.x, at.y, 0.0f}); }
  // How many instances of the template were made since the level loaded.
  int Made(const std::string& templ) const {
    int n = 0;
    for (const std::string& name : madeNames_) n += name == templ;
    return n;
  }
  int Plays(const std::string& clip) const { return audio_->PlayCount(clip); }
  bool Alive(const std::string& path) const {
    engine::GameObject* o = scene_->FindByPath(path);
    return o != nullptr && !o->IsDestroying();
  }

  // A template instance at a position, with component overrides.
  static nlohmann::json Place(const std::string& name, const std::string& templ, engine::Vec2 at,
                              const nlohmann::json& components = nlohmann::json::array()) {
    return {{"name", name}, {"template", templ}, {"transform", {{"position", {at.x, at.y}}}}, {"components", components}};
  }

  engine::LogCapture log_;
  std::unique_ptr<engine::KeyValueStore> store_;
  engine::RecordingAudioBackend* audio_ = nullptr;
  std::unique_ptr<engine::Scene> scene_;
  GameManager* gm_ = nullptr;
  Player* player_ = nullptr;
  int made_ = 0;
  std::vector<std::string> madeNames_;
};

// A flat floor 40 tiles long, a wall at each end, three free rows above.
inline const std::vector<std::string> kFlat = {
    "W                                      W",
    "W                                      W",
    "W                                      W",
    "W                                      W",
    "W                                      W",
    "########################################",
};

}  // namespace game::enemy_test
