#include "engine/scene/scene_manager.h"

#include "engine/core/log.h"
#include "engine/scene/asset_paths.h"

namespace engine {

namespace {
SceneManager* gCurrent = nullptr;

// The first draw of the run's generator: what the first scene of a run has always been seeded with.
std::uint64_t SceneSeedFor(std::uint64_t runSeed) {
  Random run(runSeed);
  const std::uint64_t high = run.NextU32();
  return high << 32 | run.NextU32();
}
}  // namespace

SceneManager::SceneManager(ProjectSettings settings, std::uint64_t seed)
    : settings_(std::move(settings)), sceneSeed_(SceneSeedFor(seed)) {
  gCurrent = this;
}

SceneManager::~SceneManager() {
  active_.reset();
  if (gCurrent == this) gCurrent = nullptr;
}

SceneManager* SceneManager::Get() { return gCurrent; }

LoadResult SceneManager::LoadNow(std::string_view name) {
  auto scene = std::make_unique<Scene>(std::string(name), sceneSeed_);
  if (setup_) setup_(*scene);
  // The new scene is built while the old one still stands, so a scene that cannot load leaves
  // the game where it was. Managers publish their Instance slot at creation and clear it only if
  // it still names them, so the old scene's ending does not undo the new one's.
  LoadResult result = SceneLoader::LoadScene(*scene, name);
  if (!result.ok()) {
    lastError_ = result.Message();
    LogError("scene '" + std::string(name) + "' did not load:\n" + lastError_);
    // With nothing to go back to, the empty scene stays, and the window shows the reason.
    if (!active_) active_ = std::move(scene);
    return result;
  }
  lastError_.clear();
  active_ = std::move(scene);
  return result;
}

void SceneManager::LoadScene(std::string_view name, bool background) {
  if (!AssetPaths::IsValidSceneName(name)) {
    LogError("cannot load scene '" + std::string(name) + "': scene names are letters, digits and '_' only");
    return;
  }
  pending_ = std::string(name);
  pendingFrames_ = background ? 1 : 0;
}

void SceneManager::LoadScene(int buildIndex, bool background) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(settings_.scenes.size())) {
    LogError("cannot load scene number " + std::to_string(buildIndex) + ": the scene list has " +
             std::to_string(settings_.scenes.size()));
    return;
  }
  LoadScene(settings_.scenes[buildIndex], background);
}

void SceneManager::Step(float unscaledDt) {
  if (active_) active_->Step(unscaledDt);
  if (pending_.empty()) return;
  if (pendingFrames_ > 0) {
    --pendingFrames_;
    return;
  }
  const std::string name = std::move(pending_);
  pending_.clear();
  LoadNow(name);
}

}  // namespace engine
