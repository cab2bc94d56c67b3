// A crowd of grounded enemies: N grunts (the level template enemies/Grunt) patrol the floors of a
// tile level, turning at pillars, while the player runs along the bottom floor, which is its own
// (so that no death and respawn falls into the timed frames). One headless
// frame is timed. Prints, for N = 100, 1000 and 10000,
//   crowd N: U us/frame, A allocations/frame

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/bench_report.h"
#include "engine/ads/ad_service.h"
#include "engine/ads/local_ad_service.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/scene/project_settings.h"
#include "engine/scene/scene_loader.h"
#include "engine/store/active_store.h"
#include "engine/store/key_value_store.h"
#include "game/flow/game_manager.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
// Each floor: 200 grunts, two units apart, between pillars every 24 tiles.
constexpr int kPerFloor = 200;
constexpr int kWidth = 2 * kPerFloor + 8;
constexpr int kFloorGap = 4;
constexpr long kWarmUpFrames = 60;
// The player reaches the far wall of the bottom floor after about this many frames; the level
// is loaded again then.
constexpr long kLastFrame = 3000;

nlohmann::json CrowdScene(int n) {
  const int floors = (n + kPerFloor - 1) / kPerFloor + 1;
  const int height = floors * kFloorGap + 4;
  std::vector<std::string> rows(height, std::string(kWidth, ' '));
  for (auto& r : rows) r.front() = r.back() = 'W';
  for (int f = 0; f < floors; ++f) {
    std::string& floor = rows[height - 1 - f * kFloorGap];
    floor.assign(kWidth, '#');
    // Pillars two tiles high on every floor but the player's.
    if (f == 0) continue;
    for (int x = 24; x < kWidth - 1; x += 24) {
      rows[height - 2 - f * kFloorGap][x] = 'W';
      rows[height - 3 - f * kFloorGap][x] = 'W';
    }
  }
  nlohmann::json objects = nlohmann::json::array();
  objects.push_back({{"name", "GameManager"}, {"template", "flow/LevelManagers"}});
  objects.push_back({{"name", "Level"}, {"components", {{{"type", "TileMap"}, {"rows", rows}}}}});
  objects.push_back({{"name", "Player"}, {"template", "player/Player"}, {"transform", {{"position", {3, 1.8}}}}});
  for (int i = 0; i < n; ++i) {
    const int floor = 1 + i / kPerFloor;
    const int slot = i % kPerFloor;
    float x = 3.0f + 2.0f * static_cast<float>(slot);
    // Clear of the pillars: one fills x = 24k to 24k + 1, and a grunt is 0.8 wide, so the grunt
    // that would stand at 24k + 1 stands a unit further on (placed in a pillar, it would be stuck
    // there, its rays starting inside the wall).
    if (static_cast<int>(x) % 24 == 1) x += 1.0f;
    const float y = static_cast<float>(floor * kFloorGap) + 1.0f + 0.55f;
    objects.push_back({{"name", "Grunt"}, {"template", "enemies/Grunt"}, {"transform", {{"position", {x, y}}}}});
  }
  return {{"objects", objects}};
}

class Crowd final {
 public:
  explicit Crowd(int n) : document_(CrowdScene(n)) {
    engine::ProjectSettings settings;
    const std::string problem = engine::ProjectSettings::Load(settings);
    if (!problem.empty()) std::fprintf(stderr, "%s\n", problem.c_str());
    engine::SetActiveStore(store_.get());
    engine::SetAdService(std::make_unique<engine::LocalAdService>());
    Restart();
  }
  ~Crowd() {
    scene_.reset();
    engine::SetAdService(nullptr);
    engine::SetActiveStore(nullptr);
  }

  void Restart() {
    scene_.reset();
    scene_ = std::make_unique<engine::Scene>("Crowd", 7);
    const engine::LoadResult result = engine::SceneLoader::LoadSceneJson(*scene_, document_, "crowd");
    if (!result.ok()) std::fprintf(stderr, "%s\n", result.Message().c_str());
    frame_ = 0;
    Step();
    if (game::GameManager::Instance != nullptr) game::GameManager::Instance->StartGame();
    while (frame_ < kWarmUpFrames) Step();
  }
  bool AtEnd() const { return frame_ >= kLastFrame; }
  void Step() {
    engine::Input& input = engine::Input::Current();
    input.BeginFrame();
    input.SetKey(engine::Key::D, true);
    scene_->Step(kStep);
    ++frame_;
  }

 private:
  nlohmann::json document_;
  std::unique_ptr<engine::KeyValueStore> store_ = engine::KeyValueStore::OpenTemporary();
  std::unique_ptr<engine::Scene> scene_;
  long frame_ = 0;
};

std::map<int, bench::FrameCount> gTotals;

void BM_Crowd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Crowd crowd(n);
  bench::FrameCount& totals = gTotals[n];
  for (auto _ : state) {
    if (crowd.AtEnd()) {
      state.PauseTiming();
      crowd.Restart();
      state.ResumeTiming();
    }
    totals.Count([&] { crowd.Step(); });
    // The headless sound backend keeps a record of every play; empty it (it keeps its capacity).
    if (auto* audio = engine::RecordingAudio()) audio->Clear();
  }
}
BENCHMARK(BM_Crowd)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RunTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  for (const auto& [n, us] : times.ByArgument()) {
    std::printf("crowd %d: %.0f us/frame, %.2f allocations/frame\n", n, us, gTotals[n].PerFrame());
  }
  benchmark::Shutdown();
  return 0;
}
