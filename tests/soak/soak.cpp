// The soak run (make soak): every scene of the scene list, one hour of game time each (216,000
// frames at 1/60 s) of random key presses, built with the address and undefined-behaviour
// sanitizers. It fails on any sanitizer report (they abort the run), on any object at a
// non-finite position, and on live heap memory that keeps growing.
//
//     soak [FRAMES] [SEED]     prints one line per scene: frames, scene switches, objects, memory

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/recording_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/scene/project_settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/active_store.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/ui_button.h"

// From the address sanitizer's runtime: the bytes the program holds on the heap right now (freed
// memory waiting in the sanitizer's quarantine does not count).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();

namespace {

constexpr float kStep = 1.0f / 60.0f;
// Live heap may grow this much from a quarter of the run to its end (effects, pools and caches
// settle early; a leak of a few bytes a second over an hour does not fit).
constexpr double kAllowedGrowthBytes = 512.0 * 1024;

// The keys a player uses, and a few that do other things (pause, finish a level at once).
constexpr engine::Key kKeys[] = {
    engine::Key::A,     engine::Key::D,     engine::Key::Left, engine::Key::Right, engine::Key::Up,
    engine::Key::Down,  engine::Key::W,     engine::Key::S,    engine::Key::Space, engine::Key::R,
    engine::Key::T,     engine::Key::F,     engine::Key::C,    engine::Key::G,     engine::Key::L,
    engine::Key::Escape, engine::Key::Enter,
};

double LiveHeapBytes() { return static_cast<double>(__sanitizer_get_current_allocated_bytes()); }

struct Figures {
  long frames = 0;
  int switches = 0;
  int presses = 0;
  long logLines = 0;
  long sounds = 0;
  std::size_t mostObjects = 0;
  double heapAtQuarter = 0;
  double heapAtEnd = 0;
  double seconds = 0;
};

// Plays one scene (and whatever it switches to); false after printing what went wrong.
bool Soak(const engine::ProjectSettings& settings, const std::string& scene, long frames, std::uint64_t seed,
          engine::LogCapture& log, Figures& f) {
  const auto start = std::chrono::steady_clock::now();
  auto store = engine::KeyValueStore::OpenTemporary();
  engine::SetActiveStore(store.get());
  auto manager = std::make_unique<engine::SceneManager>(settings, seed);
  if (const engine::LoadResult loaded = manager->LoadNow(scene); !loaded.ok()) {
    std::fprintf(stderr, "soak: %s does not load:\n%s\n", scene.c_str(), loaded.Message().c_str());
    return false;
  }
  engine::Random random(seed);
  engine::Input& input = engine::Input::Current();
  std::string active = manager->ActiveName();
  std::string releasing;
  bool good = true;
  for (f.frames = 0; f.frames < frames && good; ++f.frames) {
    input.BeginFrame();
    // About one change of some key every 8 frames; L (finish at once) and Escape are rare.
    if (random.NextU32() % 8 == 0) {
      const engine::Key key = kKeys[random.NextU32() % std::size(kKeys)];
      const bool rare = key == engine::Key::L || key == engine::Key::Escape;
      if (!rare || random.NextU32() % 50 == 0) input.SetKey(key, !input.GetKey(key));
    }
    // Now and then a screen button shown now is pressed (and released the next frame), so that
    // menus, pauses, restarts and next levels come into play too.
    if (!releasing.empty()) {
      input.PushButton({releasing, false});
      releasing.clear();
    } else if (manager->Active() != nullptr && random.NextU32() % 240 == 0) {
      std::vector<engine::UiButton*> buttons;
      manager->Active()->FindAll(buttons);
      std::erase_if(buttons, [](engine::UiButton* b) { return !b->IsActiveAndEnabled(); });
      if (!buttons.empty()) {
        releasing = buttons[random.NextU32() % buttons.size()]->gameObject().Path();
        input.PushButton({releasing, true});
        ++f.presses;
      }
    }
    manager->Step(kStep);
    if (manager->ActiveName() != active) {
      active = manager->ActiveName();
      ++f.switches;
    }
    const engine::Scene* now = manager->Active();
    if (now == nullptr) continue;
    f.mostObjects = std::max(f.mostObjects, now->Objects().size());
    if (f.frames % 60 == 0) {
      // The game's log lines are dropped as they come, or keeping them would look like a leak.
      f.logLines += static_cast<long>(log.Lines().size());
      log.Clear();
      // The recording sound backend keeps every play for tests to read back; here it is dropped.
      if (engine::RecordingAudioBackend* audio = engine::RecordingAudio()) {
        f.sounds += static_cast<long>(audio->Recorded().size());
        audio->Clear();
      }
      for (const auto& object : now->Objects()) {
        const engine::Vec3 p = object->transform().Position();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
          std::fprintf(stderr, "soak: %s frame %ld: %s is at a non-finite position\n", scene.c_str(), f.frames,
                       object->Path().c_str());
          good = false;
        }
      }
    }
    if (f.frames == frames / 4) f.heapAtQuarter = LiveHeapBytes();
  }
  f.heapAtEnd = LiveHeapBytes();
  manager.reset();
  engine::SetActiveStore(nullptr);
  f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (good && f.heapAtEnd - f.heapAtQuarter > kAllowedGrowthBytes) {
    std::fprintf(stderr, "soak: %s: live heap grew from %.1f MB to %.1f MB\n", scene.c_str(), f.heapAtQuarter / 1e6,
                 f.heapAtEnd / 1e6);
    good = false;
  }
  return good;
}

}  // namespace

int main(int argc, char** argv) {
  const long frames = argc > 1 ? std::atol(argv[1]) : 216'000;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  engine::ProjectSettings settings;
  const std::string problem = engine::ProjectSettings::Load(settings);
  if (!problem.empty()) {
    std::fprintf(stderr, "soak: %s\n", problem.c_str());
    return 2;
  }
  // The game's own log lines would drown the figures; they are kept, not printed.
  engine::LogCapture quiet;
  bool good = true;
  for (const std::string& scene : settings.scenes) {
    Figures f;
    const bool ok = Soak(settings, scene, frames, seed, quiet, f);
    std::printf("soak %-10s %s: %ld frames in %.1f s, %d button presses, %d scene switches, at most %zu objects, "
                "%ld log lines, %ld sounds, live heap %.2f MB at a quarter, %.2f MB at the end\n",
                scene.c_str(), ok ? "ok" : "FAILED", f.frames, f.seconds, f.presses, f.switches, f.mostObjects, f.logLines, f.sounds,
                f.heapAtQuarter / 1e6, f.heapAtEnd / 1e6);
    std::fflush(stdout);
    good = good && ok;
  }
  return good ? 0 : 1;
}
