// One frame of the main menu with the level selection open on a scene list of 24 levels (three
// pages), the focus moving every few frames and the pages turning: the step plus the widgets'
// draw list, as a window frame builds it. Prints
//   frame MainMenu: N us/frame, A allocations/frame

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/bench_report.h"
#include "engine/input/input.h"
#include "engine/render/draw_list.h"
#include "engine/scene/asset_paths.h"
#include "engine/scene/project_settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/active_store.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/ui_module.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

class Menu final {
 public:
  Menu() {
    engine::AssetPaths::SetRoot(GAME_ASSET_DIR);
    engine::ProjectSettings settings;
    settings.scenes = {"MainMenu"};
    for (int n = 1; n <= 24; ++n) settings.scenes.push_back("Lv" + std::to_string(n));
    engine::SetActiveStore(store_.get());
    store_->SetInt("LevelReached", 12);
    manager_ = std::make_unique<engine::SceneManager>(settings, 7);
    manager_->LoadNow("MainMenu");
    Step();
    engine::Input::Current().PushButton({"Canvas/Home/Levels", true});
    engine::Input::Current().PushButton({"Canvas/Home/Levels", false});
    // Warm up: every page built, shown and slid over once.
    for (int i = 0; i < 600; ++i) Step();
  }
  ~Menu() {
    manager_.reset();
    engine::SetActiveStore(nullptr);
  }

  void Step() {
    engine::Input& input = engine::Input::Current();
    input.BeginFrame();
    ++frame_;
    // A key every 10 frames: right three times, then the page turn on the last one.
    if (frame_ % 10 == 0) input.SetKey(frame_ % 40 == 0 ? engine::Key::Enter : engine::Key::Right, true);
    if (frame_ % 10 == 1) {
      input.SetKey(engine::Key::Right, false);
      input.SetKey(engine::Key::Enter, false);
    }
    manager_->Step(kStep);
    list_.Clear();
    manager_->Active()->Module<engine::UiModule>().BuildDrawList(list_);
  }

 private:
  std::unique_ptr<engine::KeyValueStore> store_ = engine::KeyValueStore::OpenTemporary();
  std::unique_ptr<engine::SceneManager> manager_;
  engine::DrawList list_;
  long frame_ = 0;
};

bench::FrameCount gCount;

void BM_MainMenuFrame(benchmark::State& state) {
  Menu menu;
  for (auto _ : state) {
    gCount.Count([&] { menu.Step(); });
  }
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RunTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  std::printf("frame MainMenu: %.1f us/frame, %.2f allocations/frame\n", times.inOrder.empty() ? 0.0 : times.inOrder.back(), gCount.PerFrame());
  std::printf("(%ld allocations in %ld frames)\n", gCount.allocations, gCount.frames);
  benchmark::Shutdown();
  return 0;
}
