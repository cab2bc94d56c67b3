#include "app/headless_run.h"

#include <cstdio>

#include "app/game_setup.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/state_dump.h"

namespace app {

int RunHeadless(const Options& options) {
  GameSetup setup(options);
  if (!setup.ok()) return 2;
  engine::SceneManager& manager = setup.Manager();
  const engine::LoadResult loaded = manager.LoadNow(setup.FirstScene());
  if (!loaded.ok()) return 1;

  engine::Input& input = engine::Input::Current();
  for (long frame = 1; frame <= options.frames; ++frame) {
    input.BeginFrame();
    setup.ApplyScriptedInput(frame, input);
    manager.Step(kFixedStep);
  }
  if (!options.stateOut.empty() && !engine::WriteSceneDump(*manager.Active(), options.stateOut)) return 1;
  std::fflush(stdout);
  return 0;
}

}  // namespace app
