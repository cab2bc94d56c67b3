// Loading level 1 from its JSON file and from the same level drawn in Tiled (read, converted to
// the scene document, then built by the JSON loader); templates stay cached between loads, as
// they do between scene switches of a running game.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/scene/project_settings.h"
#include "engine/scene/scene_loader.h"

namespace {

void BM_LoadScene(benchmark::State& state, const char* name) {
  engine::ProjectSettings settings;
  engine::ProjectSettings::Load(settings);
  for (auto _ : state) {
    engine::Scene scene(name);
    const engine::LoadResult r = engine::SceneLoader::LoadScene(scene, name);
    if (!r.ok()) {
      state.SkipWithError(r.Message().c_str());
      break;
    }
    benchmark::DoNotOptimize(scene.Objects().size());
  }
}

BENCHMARK_CAPTURE(BM_LoadScene, Lv1, "Lv1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadScene, Lv1Tiled, "Lv1Tiled")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
