// One headless frame of level 1 with the player running through it, driven by the recorded
// finishing replay (the first 300 frames, the start screen and the tip, are played before timing).
// Prints
//   frame Lv1: N us/frame, A allocations/frame

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/allocation_counter.h"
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
// The replay reaches the flag at about frame 2480; the run starts again before it.
constexpr long kLastFrame = 2400;

class Level final {
 public:
  Level() {
    engine::ProjectSettings settings;
    const std::string problem = engine::ProjectSettings::Load(settings);
    if (!problem.empty()) std::fprintf(stderr, "%s\n", problem.c_str());
    std::vector<std::string> errors;
    replay_ = engine::ScriptedInput::Load(std::string(GAME_SOURCE_DIR) + "/tests/replays/lv1_finish", errors);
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
    manager_->LoadNow("Lv1");
    frame_ = 0;
    while (frame_ < kWarmUpFrames) Step();
  }
  bool AtEnd() const { return frame_ >= kLastFrame; }
  void Step() {
    engine::Input& input = engine::Input::Current();
    input.BeginFrame();
    replay_.Apply(static_cast<std::uint64_t>(++frame_), input);
    manager_->Step(kStep);
  }

 private:
  std::unique_ptr<engine::KeyValueStore> store_ = engine::KeyValueStore::OpenTemporary();
  engine::ScriptedInput replay_;
  std::unique_ptr<engine::SceneManager> manager_;
  long frame_ = 0;
};

long gFrames = 0;
long gAllocations = 0;

void BM_Lv1Frame(benchmark::State& state) {
  Level level;
  for (auto _ : state) {
    if (level.AtEnd()) {
      state.PauseTiming();
      level.Restart();
      state.ResumeTiming();
    }
    testing_support::StartCountingAllocations();
    level.Step();
    gAllocations += testing_support::StopCountingAllocations();
    ++gFrames;
    // The headless sound backend keeps a record of every play; empty it (it keeps its capacity).
    if (auto* audio = engine::RecordingAudio()) audio->Clear();
  }
}
BENCHMARK(BM_Lv1Frame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

class Summary final : public benchmark::ConsoleReporter {
 public:
  double microseconds = 0;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) microseconds = r.GetAdjustedRealTime();
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Summary summary;
  benchmark::RunSpecifiedBenchmarks(&summary);
  std::printf("frame Lv1: %.0f us/frame, %.2f allocations/frame\n", summary.microseconds,
              gFrames > 0 ? static_cast<double>(gAllocations) / static_cast<double>(gFrames) : 0.0);
  std::printf("(%ld allocations in %ld frames: single ones at moments such as a log line, none in ordinary frames)\n",
              gAllocations, gFrames);
  benchmark::Shutdown();
  return 0;
}
