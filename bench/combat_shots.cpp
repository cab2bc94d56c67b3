// Shots in flight: each frame every shot sweeps its motion (three rays against its layer mask)
// before it moves. A level-sized tile map (400 x 20, with ground, platforms and walls) and 100
// shots at 30 units a second with the player's bullet mask that never hit anything, so every frame
// pays the full sweep.
// Prints
//   shots: N us/frame for 100 shots, A allocations/frame

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_report.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/scene/project_settings.h"
#include "engine/scene/tile_map.h"
#include "game/combat/simple_projectile.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kShots = 100;
constexpr int kWidth = 400;

std::vector<std::string> Rows() {
  std::vector<std::string> rows(20, std::string(kWidth, ' '));
  for (int x = 0; x < kWidth; ++x) {
    rows[19][x] = '#';
    rows[18][x] = '#';
    if (x % 13 < 5) rows[12][x] = '=';
    if (x % 40 == 0) rows[10][x] = rows[11][x] = '#';
  }
  return rows;
}

class Range final {
 public:
  Range() {
    engine::ProjectSettings settings;
    engine::ProjectSettings::Load(settings);
    scene_ = std::make_unique<engine::Scene>("ShotsBench");
    scene_->BeginBatch();
    scene_->CreateObject("Level").AddComponent<engine::TileMap>().rows = Rows();
    for (int i = 0; i < kShots; ++i) {
      engine::GameObject& o = scene_->CreateObject("Shot");
      o.SetLayer(engine::Layers::NameToLayer("Projectile"));
      // Rows of shots between the ground and the platforms, flying right over open ground.
      o.transform().SetPosition({2.0f + static_cast<float>(i % 10) * 3.0f, 3.0f + static_cast<float>(i / 10) * 0.4f, 0});
      auto& box = o.AddComponent<engine::BoxCollider2D>();
      box.size = {0.3f, 0.15f};
      box.isTrigger = true;
      auto& shot = o.AddComponent<game::SimpleProjectile>();
      shot.Speed = 30.0f;
      shot.timeToLive = 1e9f;
      shot.LayerCollision = engine::Layers::Mask({"Ground", "Platform", "Block", "Enemy", "Boss", "Projectile"});
      shots_.push_back(&shot);
    }
    scene_->EndBatch();
    for (game::SimpleProjectile* s : shots_) s->Initialize(nullptr, {1, 0}, {0, 0});
    for (int i = 0; i < 5; ++i) scene_->Step(kStep);
  }
  void Step() {
    scene_->Step(kStep);
    // Back to the start before the far wall (the shots would end on it).
    if (shots_.front()->transform().Position().x > kWidth - 60) {
      for (game::SimpleProjectile* s : shots_) s->transform().Translate({-300.0f, 0, 0});
    }
  }

 private:
  std::unique_ptr<engine::Scene> scene_;
  std::vector<game::SimpleProjectile*> shots_;
};

bench::FrameCount gCount;

void BM_ShotsInFlight(benchmark::State& state) {
  Range range;
  for (auto _ : state) {
    gCount.Count([&] { range.Step(); });
  }
}
BENCHMARK(BM_ShotsInFlight)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RunTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  std::printf("shots: %.0f us/frame for %d shots, %.2f allocations/frame\n", times.inOrder.empty() ? 0.0 : times.inOrder.back(), kShots, gCount.PerFrame());
  benchmark::Shutdown();
  return 0;
}
