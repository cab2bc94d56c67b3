// The soak run (make soak): every scene of the scene list, one hour of game time each (216,000
// frames at 1/60 s) of random key presses, built with the address and undefined-behaviour
// sanitizers. It fails on any sanitizer report (they abort the run), on any object at a
// non-finite position, and on live heap memory that keeps growing.
//
//     soak [FRAMES] [SEED]     prints one line per scene: frames, scene switches, objects, memory

#include <sanitizer/allocator_interface.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/scene/project_settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/active_store.h"
#include "engine/store/key_value_store.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
// Live heap may grow this much from a quarter of the run to its end (effects, pools and caches
// settle early; a leak of a few bytes a frame over an hour does not fit).
constexpr double kAllowedGrowthBytes = 16.0 * 1024 * 1024;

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
  std::size_t mostObjects = 0;
  double heapAtQuarter = 0;
  double heapAtEnd = 0;
  double seconds = 0;
};

// Plays one scene (and whatever it switches to); false after printing what went wrong.
bool Soak(const engine::ProjectSettings& settings, const std::string& scene, long frames, std::uint64_t seed,
          Figures& f) {
  const auto start = std::chrono::steady_clock::now();
  auto store = engine::KeyValueStore::OpenTemporary();
  engine::SetActiveStore(store.get());
  auto manager = std::make_unique<engine::SceneManager>(settings, seed);
  if (!manager->LoadNow(scene).ok()) {
    std::fprintf(stderr, "soak: %s does not load\n", scene.c_str());
    return false;
  }
  engine::Random random(seed);
  engine::Input& input = engine::Input::Current();
  std::string active = manager->ActiveName();
  bool good = true;
  for (f.frames = 0; f.frames < frames && good; ++f.frames) {
    input.BeginFrame();
    // About one change of some key every 8 frames; L (finish at once) and Escape are rare.
    if (random.NextU32() % 8 == 0) {
      const engine::Key key = kKeys[random.NextU32() % std::size(kKeys)];
      const bool rare = key == engine::Key::L || key == engine::Key::Escape;
      if (!rare || random.NextU32() % 50 == 0) input.SetKey(key, !input.GetKey(key));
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
    const bool ok = Soak(settings, scene, frames, seed, f);
    std::printf("soak %-10s %s: %ld frames in %.0f s, %d scene switches, at most %zu objects, "
                "live heap %.1f MB at a quarter, %.1f MB at the end\n",
                scene.c_str(), ok ? "ok" : "FAILED", f.frames, f.seconds, f.switches, f.mostObjects,
                f.heapAtQuarter / 1e6, f.heapAtEnd / 1e6);
    std::fflush(stdout);
    good = good && ok;
  }
  return good ? 0 : 1;
}
