#pragma once
// The active scene and the switches between scenes: by name or build position, at the end of the
// current frame or "in the background" (one frame later, so a loading screen can show).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/scene/project_settings.h"
#include "engine/scene/scene_loader.h"

namespace engine {

class SceneManager final {
 public:
  // Runs on every new scene before its file is loaded (the app adds its modules here).
  using SceneSetup = std::function<void(Scene&)>;

  SceneManager(ProjectSettings settings, std::uint64_t seed);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // The manager game code talks to; nullptr when none exists.
  static SceneManager* Get();

  void SetSceneSetup(SceneSetup setup) { setup_ = std::move(setup); }
  // Replaces the active scene with the named one right now (program start, tests).
  LoadResult LoadNow(std::string_view name);
  // Asks for a switch once the current frame has finished; with background, one frame later.
  void LoadScene(std::string_view name, bool background = false);
  void LoadScene(int buildIndex, bool background = false);
  // Steps the active scene one frame, then carries out a due switch.
  void Step(float unscaledDt);

  Scene* Active() const { return active_.get(); }
  std::string ActiveName() const { return active_ ? active_->name() : std::string(); }
  int ActiveBuildIndex() const { return settings_.BuildIndex(ActiveName()); }
  const ProjectSettings& Settings() const { return settings_; }
  // True while a background switch waits for its frame.
  bool LoadPending() const { return !pending_.empty(); }
  // Why the last switch failed ("" when it did not).
  const std::string& LastError() const { return lastError_; }

 private:
  ProjectSettings settings_;
  // Every scene load starts from this one seed, so a level plays the same whether it is started by
  // name, reached through the menu or loaded again after a game over.
  std::uint64_t sceneSeed_ = 0;
  std::unique_ptr<Scene> active_;
  SceneSetup setup_;
  std::string pending_;
  int pendingFrames_ = 0;
  std::string lastError_;
};

}  // namespace engine
