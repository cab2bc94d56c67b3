#include "app/game_setup.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/input/control_bindings.h"
#include "engine/scene/asset_paths.h"
#include "engine/store/active_store.h"
#include "engine/store/key_value_store.h"
#include "engine/store/store_path.h"
#include "game/flow/global_value.h"
#include "game/ui/level.h"
#include "game/ui/touch_controls.h"

namespace app {

GameSetup::GameSetup(const Options& options) {
  if (!options.assets.empty()) engine::AssetPaths::SetRoot(options.assets);
  engine::ProjectSettings settings;
  const std::string problem = engine::ProjectSettings::Load(settings);
  if (!problem.empty()) {
    std::fprintf(stderr, "game: %s\n", problem.c_str());
    return;
  }
  firstScene_ = !options.scene.empty() ? options.scene : (settings.scenes.empty() ? "" : settings.scenes.front());
  if (firstScene_.empty()) {
    std::fprintf(stderr, "game: no --scene given and the scene list is empty\n");
    return;
  }
  if (!engine::AssetPaths::IsValidSceneName(firstScene_)) {
    std::fprintf(stderr, "game: '%s' is not a scene name (letters, digits and '_' only)\n", firstScene_.c_str());
    return;
  }
  if (!engine::AssetPaths::Exists(engine::AssetPaths::SceneFile(firstScene_))) {
    std::fprintf(stderr, "game: there is no scene '%s' (%s)\n", firstScene_.c_str(),
                 engine::AssetPaths::Scene(firstScene_).c_str());
    return;
  }
  // Starting a level by name counts as choosing it from the level selection, so finishing it
  // raises the highest level passed as it does in play.
  if (firstScene_.size() > 2 && firstScene_.compare(0, 2, "Lv") == 0) {
    if (const auto number = game::Level::ParseNumber(std::string_view(firstScene_).substr(2))) {
      game::GlobalValue::levelChosen = *number;
    }
  }
  if (!options.inputFile.empty()) {
    std::vector<std::string> errors;
    replay_ = std::make_unique<engine::ScriptedInput>(engine::ScriptedInput::Load(options.inputFile, errors));
    if (!errors.empty()) {
      for (const std::string& e : errors) std::fprintf(stderr, "game: %s\n", e.c_str());
      return;
    }
  }
  // Headless runs never touch the player's own progress unless told to.
  std::string refusal;
  if (!options.storePath.empty()) store_ = engine::KeyValueStore::Open(options.storePath, &refusal);
  else if (options.headless) store_ = engine::KeyValueStore::OpenTemporary();
  else store_ = engine::KeyValueStore::Open(engine::DefaultStorePath(), &refusal);
  if (!store_) {
    std::fprintf(stderr, "game: %s\n", refusal.c_str());
    return;
  }
  store_->SetProblemHandler([this](const std::string&) {
    saveProblem_ = true;
    saveProblemShown_ = false;
  });
  engine::SetActiveStore(store_.get());
  LoadControls(options);
  game::TouchControls::alwaysShown = options.touchPad;

  manager_ = std::make_unique<engine::SceneManager>(std::move(settings), options.seed);
  // Progress that could not be saved is tried again at every scene change.
  manager_->SetSceneSetup([this](engine::Scene&) { store_->Flush(); });
  ok_ = true;
}

void GameSetup::LoadControls(const Options& options) {
  // Kept apart from the progress store, so a reset of the progress leaves them alone.
  std::string path = options.controlsPath;
  if (path.empty() && !options.headless) {
    const std::filesystem::path store(engine::DefaultStorePath());
    const std::filesystem::path folder = store.has_parent_path() ? store.parent_path() : std::filesystem::path();
    path = (folder / "controls.json").string();
  }
  engine::ControlBindings& controls = engine::ControlBindings::Active();
  const std::string problem = controls.Load(path);
  if (!problem.empty()) engine::LogWarning("controls: " + problem + "; using the default controls");
  controls.savePath = path;
}

GameSetup::~GameSetup() {
  manager_.reset();  // the scene may still write progress while it ends
  engine::SetActiveStore(nullptr);
}

bool GameSetup::TakeSaveProblem() {
  if (!saveProblem_ || saveProblemShown_) return false;
  saveProblemShown_ = true;
  return true;
}

void GameSetup::ApplyScriptedInput(long frame, engine::Input& input) {
  if (replay_) replay_->Apply(static_cast<std::uint64_t>(frame), input);
}

}  // namespace app
