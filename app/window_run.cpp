#include "app/window_run.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "app/game_setup.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/mixer_library.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/log.h"
#include "engine/input/sdl_input.h"
#include "engine/render/draw_list.h"
#include "engine/render/media_libraries.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_module.h"
#include "engine/render/window.h"
#include "engine/scene/level_watch.h"
#include "engine/ui/ui_module.h"
#include "game/ui/touch_controls.h"

namespace app {

namespace {
// At most this many fixed steps per drawn frame, so a long stall does not snowball.
constexpr int kMaxStepsPerFrame = 5;

// Tells the scene's behaviours that the window lost the focus: the in-level screens pause.
void SendFocusLost(engine::Scene& scene) {
  for (const auto& object : scene.Objects()) {
    if (object->activeInHierarchy()) object->SendMessage("FocusLost");
  }
}

// Shows why the scene could not load, one line per error, instead of the game.
void DrawLoadError(engine::DrawList& list, const std::string& message) {
  std::istringstream lines("The scene could not be loaded:\n" + message);
  std::string line;
  float y = 40.0f;
  while (std::getline(lines, line) && y < 700.0f) {
    engine::DrawCommand& c = list.Add();
    c.kind = engine::DrawCommand::Kind::Text;
    c.text = line;
    c.fontSize = 18;
    c.dest = {30.0f, y, 1220.0f, 24.0f};
    c.color = {1.0f, 0.85f, 0.6f, 1.0f};
    y += 26.0f;
  }
}

// Tells the player, for a few seconds, that progress cannot be saved right now.
void DrawSaveNotice(engine::DrawList& list) {
  engine::DrawCommand& c = list.Add();
  c.kind = engine::DrawCommand::Kind::Text;
  c.text = "Progress cannot be saved right now; the game keeps trying.";
  c.fontSize = 18;
  c.dest = {30.0f, 680.0f, 1220.0f, 24.0f};
  c.color = {1.0f, 0.85f, 0.6f, 1.0f};
}
// How long the notice stays up.
constexpr long kSaveNoticeFrames = 4 * 60;

// False when nothing can show a window (no X or Wayland display, and no video driver asked for):
// SDL would quietly draw off screen and the run would show nothing.
bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return true;
  }
  return false;
}

// Waits out the rest of a frame when presenting did not (no vsync), so the loop never spins.
void WaitForNextFrame(Uint64 frameStart, double frequency) {
  const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
  const double left = kFixedStep - elapsed;
  if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
}
}  // namespace

// Time since the last call, in milliseconds (for --timings).
class Stopwatch final {
 public:
  double Lap() {
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
    last_ = now;
    return ms;
  }

 private:
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

int RunWindow(const Options& options) {
#ifdef __linux__
  if (!HasDisplay()) {
    std::fprintf(stderr, "game: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                         "use --headless to run without a window\n");
    return 2;
  }
#endif
  Stopwatch watch;
  GameSetup setup(options);
  const double setupMs = watch.Lap();
  if (!setup.ok()) return 2;
  engine::SceneManager& manager = setup.Manager();
  engine::WindowOptions windowOptions;
  windowOptions.fullscreen = options.fullscreen;
  windowOptions.integerScale = options.integerScale;
  // SDL_mixer and SDL_ttf, and the libraries they bring, load while SDL opens the display; the
  // sound thread then finds SDL_mixer ready. (SDL_image opens on the sheets' decoding thread.)
  windowOptions.loadLibraries = [] {
    engine::Mixer();
    engine::Fonts();
  };
  // The sound device and the first scene are made while SDL makes the window and the renderer,
  // on the window's second thread. Until it ends, that thread alone touches the scene, the audio
  // backend and SDL's audio part, and this one only SDL's video part (SDL's event queue, which
  // both may reach, takes a lock). Nothing in a scene calls SDL but through the audio backend.
  double audioMs = 0.0;
  double sceneMs = 0.0;
  windowOptions.whileOpening = [&] {
    Stopwatch loadWatch;
    // A touch screen shows the on-screen pad from the start; the level reads it as it loads.
    if (SDL_GetNumTouchDevices() > 0) game::TouchControls::alwaysShown = true;
    engine::SetAudioBackend(std::make_unique<engine::SdlAudioBackend>());
    audioMs = loadWatch.Lap();
    manager.LoadNow(setup.FirstScene());
    sceneMs = loadWatch.Lap();
  };
  std::string error;
  auto window = engine::Window::Create(windowOptions, &error);
  const double windowMs = watch.Lap();
  if (!window) {
    std::fprintf(stderr, "game: cannot open a window: %s\n", error.c_str());
    setup.Shutdown();
    engine::SetAudioBackend(nullptr);
    return 1;
  }
  engine::Input& input = engine::Input::Current();
  engine::SdlInput sdlInput(input);
  sdlInput.SetPointerMapping([&](float x, float y) { return window->WindowToLogical(x, y); });
  sdlInput.EnableControllers();

  window->SetFocusHandler([&](bool focused) {
    if (!focused && manager.Active() != nullptr) SendFocusLost(*manager.Active());
  });

  std::optional<engine::LevelWatch> levelWatch;
  if (options.watch) levelWatch.emplace(manager);
  engine::DrawList list;
  Uint64 last = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  double accumulator = 0.0;
  long frames = 0;
  long saveNoticeUntil = 0;
  long stepped = 0;  // fixed steps so far: a replay counts in these
  bool running = true;
  while (running) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
      if (!window->HandleEvent(event)) sdlInput.HandleEvent(event);
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    accumulator += static_cast<double>(now - last) / frequency;
    last = now;
    // A window run that counts frames (--frames, screenshots) steps exactly once per frame.
    if (options.frames >= 0) accumulator = kFixedStep;
    int steps = 0;
    while (accumulator >= kFixedStep && steps < kMaxStepsPerFrame) {
      setup.ApplyScriptedInput(++stepped, input);
      manager.Step(kFixedStep);
      input.BeginFrame();
      accumulator -= kFixedStep;
      ++steps;
    }
    if (steps == kMaxStepsPerFrame) accumulator = 0.0;
    if (levelWatch) levelWatch->Step();

    list.Clear();
    if (engine::Scene* scene = manager.Active()) {
      auto& render = scene->Module<engine::RenderModule>();
      render.BuildDrawList(list);
      scene->Module<engine::UiModule>().BuildDrawList(list);
      render.BuildTopOverlays(list);
    }
    if (!manager.LastError().empty()) DrawLoadError(list, manager.LastError());
    if (setup.TakeSaveProblem()) saveNoticeUntil = frames + kSaveNoticeFrames;
    if (frames < saveNoticeUntil) DrawSaveNotice(list);
    window->Backend().Draw(list);
    window->Present();
    // Runs that count frames (tests, screenshots) go as fast as they can; they end by themselves.
    if (options.frames < 0) WaitForNextFrame(frameStart, frequency);
    ++frames;
    if (options.timings && frames == 1) {
      std::printf("startup: setup %.1f ms, window %.1f ms (meanwhile audio %.1f ms, scene %.1f ms), first frame %.1f ms\n",
                  setupMs, windowMs, audioMs, sceneMs, watch.Lap());
      std::fflush(stdout);
    }
    if (options.frames >= 0 && frames >= options.frames) running = false;
  }

  int code = 0;
  if (!options.screenshot.empty() && !window->SaveScreenshot(options.screenshot, &error)) {
    std::fprintf(stderr, "game: cannot save the screenshot: %s\n", error.c_str());
    code = 1;
  }
  // Scenes end before the devices they play and draw on.
  setup.Shutdown();
  engine::SetAudioBackend(nullptr);
  return code;
}

}  // namespace app
