#include "app/window_run.h"

#include <SDL.h>

#include <cstdio>
#include <sstream>

#include "app/game_setup.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/log.h"
#include "engine/input/sdl_input.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_module.h"
#include "engine/render/window.h"
#include "engine/ui/ui_module.h"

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
}  // namespace

int RunWindow(const Options& options) {
  GameSetup setup(options);
  if (!setup.ok()) return 2;
  engine::WindowOptions windowOptions;
  windowOptions.fullscreen = options.fullscreen;
  windowOptions.integerScale = options.integerScale;
  std::string error;
  auto window = engine::Window::Create(windowOptions, &error);
  if (!window) {
    std::fprintf(stderr, "game: cannot open a window: %s\n", error.c_str());
    return 1;
  }
  engine::SetAudioBackend(std::make_unique<engine::SdlAudioBackend>());
  engine::Input& input = engine::Input::Current();
  engine::SdlInput sdlInput(input);
  sdlInput.SetPointerMapping([&](float x, float y) { return window->WindowToLogical(x, y); });
  sdlInput.EnableControllers();

  engine::SceneManager& manager = setup.Manager();
  manager.LoadNow(setup.FirstScene());
  window->SetFocusHandler([&](bool focused) {
    if (!focused && manager.Active() != nullptr) SendFocusLost(*manager.Active());
  });

  engine::DrawList list;
  Uint64 last = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  double accumulator = 0.0;
  long frames = 0;
  long saveNoticeUntil = 0;
  long stepped = 0;  // fixed steps so far: a replay counts in these
  bool running = true;
  while (running) {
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
    ++frames;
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
