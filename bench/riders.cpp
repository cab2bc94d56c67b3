// Crowds of moving platforms, each carrying one character on a Controller2D, with a trigger area
// for every ten platforms, headless. Half the platforms run sideways and half up and down; every
// rider falls under gravity onto its platform and is carried by it. Prints, for N = 100, 1000 and
// 10000,
//   riders N: U us/frame, A allocations/frame
// The cost per rider (U / N) should stay flat as N grows.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_report.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider_2d.h"
#include "game/motion/controller_2d.h"
#include "game/motion/platform_controller.h"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kStep = 1.0f / 60.0f;
constexpr float kGravity = -20.0f;
// Platforms sit on a grid of cells this large, so neighbours never meet.
constexpr float kCellWidth = 6.0f;
constexpr float kCellHeight = 5.0f;
constexpr int kColumns = 100;

// Falls under gravity through its Controller2D, like a character standing still.
class Rider final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "BenchRider";
  void OnFrame(float dt) override {
    velocityY_ += kGravity * dt;
    controller_->Move(Vec3{0.0f, velocityY_ * dt, 0.0f});
    if (controller_->collisions.below || controller_->collisions.above) velocityY_ = 0.0f;
  }
  game::Controller2D* controller_ = nullptr;

 private:
  float velocityY_ = 0.0f;
};

class Crowd {
 public:
  explicit Crowd(int n) : scene_("Riders") {
    const int player = engine::Layers::NameToLayer("Player");
    const int platform = engine::Layers::NameToLayer("Platform");
    const int trigger = engine::Layers::NameToLayer("Trigger");
    scene_.BeginBatch();
    for (int i = 0; i < n; ++i) {
      const float x = static_cast<float>(i % kColumns) * kCellWidth;
      const float y = static_cast<float>(i / kColumns) * kCellHeight;
      engine::GameObject& p = scene_.CreateObject("Platform " + std::to_string(i));
      p.SetLayer(platform);
      p.transform().SetPosition({x, y, 0});
      auto& box = p.AddComponent<engine::BoxCollider2D>();
      box.size = {2.0f, 0.5f};
      auto& mover = p.AddComponent<game::PlatformController>();
      mover.passengerMask = engine::Layers::Mask({"Player"});
      mover.speed = 2.0f;
      mover.localWaypoints = i % 2 == 0 ? std::vector<Vec3>{{0, 0, 0}, {2.5f, 0, 0}}
                                        : std::vector<Vec3>{{0, 0, 0}, {0, 2.0f, 0}};

      engine::GameObject& r = scene_.CreateObject("Rider " + std::to_string(i));
      r.SetLayer(player);
      r.transform().SetPosition({x, y + 0.25f + 0.5f + 0.01f, 0});
      auto& body = r.AddComponent<engine::BoxCollider2D>();
      body.size = {0.8f, 1.0f};
      auto& controller = r.AddComponent<game::Controller2D>();
      controller.collisionMask = engine::Layers::Mask({"Ground", "Platform"});
      r.AddComponent<Rider>().controller_ = &controller;

      if (i % 10 == 0) {
        engine::GameObject& t = scene_.CreateObject("Trigger " + std::to_string(i));
        t.SetLayer(trigger);
        t.transform().SetPosition({x + 1.0f, y + 1.5f, 0});
        auto& area = t.AddComponent<engine::BoxCollider2D>();
        area.size = {1.5f, 1.5f};
        area.isTrigger = true;
      }
    }
    scene_.EndBatch();
    // Settle: riders land on their platforms.
    for (int i = 0; i < 30; ++i) scene_.Step(kStep);
  }
  void Step() { scene_.Step(kStep); }

 private:
  engine::Scene scene_;
};

std::map<int, bench::FrameCount> gCounts;

void BM_Riders(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Crowd crowd(n);
  bench::FrameCount& counts = gCounts[n];
  for (auto _ : state) counts.Count([&] { crowd.Step(); });
}
BENCHMARK(BM_Riders)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RunTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  for (const auto& [n, us] : times.ByArgument()) {
    std::printf("riders %d: %.0f us/frame, %.2f allocations/frame (%.2f us per rider)\n", n, us, gCounts[n].PerFrame(),
                us / n);
  }
  benchmark::Shutdown();
  return 0;
}
