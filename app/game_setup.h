#pragma once
// What every run of the program sets up before the first scene: the assets folder, the project
// settings, the progress store, the scene manager and the scripted input.

#include <memory>
#include <string>

#include "app/options.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/scene_manager.h"

namespace engine {
class KeyValueStore;
}  // namespace engine

namespace app {

// The fixed simulation step: game speed never depends on the display.
constexpr float kFixedStep = 1.0f / 60.0f;

class GameSetup final {
 public:
  explicit GameSetup(const Options& options);
  ~GameSetup();
  GameSetup(const GameSetup&) = delete;
  GameSetup& operator=(const GameSetup&) = delete;

  // False when something the run needs is missing (the reason has been printed).
  bool ok() const { return ok_; }
  engine::SceneManager& Manager() { return *manager_; }
  // The scene to start with: --scene, else the first of the scene list.
  const std::string& FirstScene() const { return firstScene_; }
  // Ends the active scene (before the window and audio device go).
  void Shutdown() { manager_.reset(); }
  // Pushes the replay's events of this frame, if a replay was given.
  void ApplyScriptedInput(long frame, engine::Input& input);
  // True once each time saving progress starts to fail, so the window can tell the player.
  bool TakeSaveProblem();

 private:
  // Reads the player's controls (--controls, else beside the progress store in window runs).
  void LoadControls(const Options& options);

  bool ok_ = false;
  std::string firstScene_;
  std::unique_ptr<engine::KeyValueStore> store_;
  std::unique_ptr<engine::ScriptedInput> replay_;
  std::unique_ptr<engine::SceneManager> manager_;
  bool saveProblem_ = false;
  bool saveProblemShown_ = false;
};

}  // namespace app
