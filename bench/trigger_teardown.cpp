// Tearing down many overlapping trigger areas: 30,000 trigger boxes side by side on one long
// moving box (each touches it, none touches another), one physics step so that every pair is
// live, then the scene destroyed. A leaving collider ends its
// own pairs, so the cost follows the number of pairs, not pairs times colliders. Prints
//   teardown of N overlapping triggers: T ms

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_world.h"

namespace {

constexpr int kTriggers = 30'000;

double gMilliseconds = 0.0;
long gPairs = 0;

// Counts the trigger pairs the mover is in.
class PairCount final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "PairCount";
  void OnTriggerEnter(engine::Collider&) override { ++gPairs; }
};

void BM_TriggerTeardown(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<engine::Scene>("Bench");
    const int trigger = engine::Layers::NameToLayer("Trigger");
    engine::GameObject& mover = scene->CreateObject("Mover");
    auto& box = mover.AddComponent<engine::BoxCollider2D>();
    box.size = {kTriggers + 2.0f, 1};
    mover.transform().SetPosition({kTriggers * 0.5f, 0, 0});
    box.Refresh();
    mover.AddComponent<PairCount>();
    for (int i = 0; i < kTriggers; ++i) {
      engine::GameObject& o = scene->CreateObject("Trigger " + std::to_string(i));
      o.SetLayer(trigger >= 0 ? trigger : 0);
      o.transform().SetPosition({i + 0.5f, 0.5f, 0});
      auto& area = o.AddComponent<engine::BoxCollider2D>();
      area.size = {0.8f, 0.8f};
      area.isTrigger = true;
      area.Refresh();
    }
    scene->Step(1.0f / 60.0f);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    // As a level does when its instances go: destroyed, then gone at the end of the frame.
    for (const auto& o : scene->Objects()) {
      if (o.get() != &mover) scene->Destroy(*o);
    }
    scene->Step(1.0f / 60.0f);
    gMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TriggerTeardown)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("teardown of %d overlapping triggers (%ld pairs per run): %.0f ms\n", kTriggers, gPairs / 3, gMilliseconds);
  return 0;
}
