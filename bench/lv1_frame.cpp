// One headless frame of levels 1, 2 and 3, each with the player running through it, driven by the
// recorded finishing replay (the first 300 frames, the start screen and the tip, are played before
// timing). Prints, for each level,
//   frame LvN: N us/frame, A allocations/frame

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_report.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/project_settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/active_store.h"
#include "engine/store/key_value_store.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr long kWarmUpFrames = 300;

// A level, its finishing replay, and the frame before the flag at which the run starts again.
struct LevelRun {
  const char* scene;
  const char* replay;
  long lastFrame;
};
// Level 1's replay reaches the flag at about frame 2480, level 2's at about 3390, level 3's at 1740.
constexpr LevelRun kLv1{"Lv1", "lv1_finish", 2400};
constexpr LevelRun kLv2{"Lv2", "lv2_finish", 3300};
constexpr LevelRun kLv3{"Lv3", "lv3_finish", 1700};

class Level final {
 public:
  explicit Level(const LevelRun& run) : run_(run) {
    engine::ProjectSettings settings;
    const std::string problem = engine::ProjectSettings::Load(settings);
    if (!problem.empty()) std::fprintf(stderr, "%s\n", problem.c_str());
    std::vector<std::string> errors;
    replay_ = engine::ScriptedInput::Load(std::string(GAME_SOURCE_DIR) + "/tests/replays/" + run_.replay, errors);
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    engine::SetActiveStore(store_.get());
    manager_ = std::make_unique<engine::SceneManager>(settings, 7);
    Restart();
  }
  ~Level() {
    manager_.reset();
    engine::SetActiveStore(nullptr);
  }

  void Restart() {
    store_->DeleteAll();
    manager_->LoadNow(run_.scene);
    frame_ = 0;
    while (frame_ < kWarmUpFrames) Step();
  }
  bool AtEnd() const { return frame_ >= run_.lastFrame; }
  void Step() {
    engine::Input& input = engine::Input::Current();
    input.BeginFrame();
    replay_.Apply(static_cast<std::uint64_t>(++frame_), input);
    manager_->Step(kStep);
  }

 private:
  LevelRun run_;
  std::unique_ptr<engine::KeyValueStore> store_ = engine::KeyValueStore::OpenTemporary();
  engine::ScriptedInput replay_;
  std::unique_ptr<engine::SceneManager> manager_;
  long frame_ = 0;
};

bench::FrameCount gLv1;
bench::FrameCount gLv2;
bench::FrameCount gLv3;

void RunFrames(benchmark::State& state, const LevelRun& run, bench::FrameCount& counts) {
  Level level(run);
  for (auto _ : state) {
    if (level.AtEnd()) {
      state.PauseTiming();
      level.Restart();
      state.ResumeTiming();
    }
    counts.Count([&] { level.Step(); });
    // The headless sound backend keeps a record of every play; empty it (it keeps its capacity).
    if (auto* audio = engine::RecordingAudio()) audio->Clear();
  }
}
void BM_Lv1Frame(benchmark::State& state) { RunFrames(state, kLv1, gLv1); }
void BM_Lv2Frame(benchmark::State& state) { RunFrames(state, kLv2, gLv2); }
BENCHMARK(BM_Lv1Frame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
void BM_Lv3Frame(benchmark::State& state) { RunFrames(state, kLv3, gLv3); }
BENCHMARK(BM_Lv2Frame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_Lv3Frame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RunTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  const bench::FrameCount* counts[] = {&gLv1, &gLv2, &gLv3};
  for (std::size_t i = 0; i < times.inOrder.size() && i < std::size(counts); ++i) {
    const bench::FrameCount& c = *counts[i];
    std::printf("frame Lv%zu: %.1f us/frame, %.2f allocations/frame\n", i + 1, times.inOrder[i], c.PerFrame());
    std::printf("(%ld allocations in %ld frames: single ones at moments such as a pickup's floating text, a shot or "
                "a log line, none in ordinary frames)\n",
                c.allocations, c.frames);
  }
  benchmark::Shutdown();
  return 0;
}
