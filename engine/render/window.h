#pragma once
// The game's window (SDL2): a logical 1280 x 720 screen letter-boxed into a resizable, high-DPI
// aware window, optional whole-number scaling, vsync, and a fullscreen toggle on F11 and
// Alt+Enter. Game speed never comes from the display: the app steps the scene in fixed 1/60 s
// steps with an accumulator, however often frames are presented.
//
// The main loop (docs/rendering.md):
//   auto window = engine::Window::Create(options, &error);        // nullptr + error on failure
//   window->SetFocusHandler([&](bool focused) { ... pause ... });
//   engine::DrawList list;
//   loop:
//     while (SDL_PollEvent(&e)) if (!window->HandleEvent(e)) input.Handle(e);
//     accumulator += elapsed; while (accumulator >= 1/60.) { scene.Step(1/60.f); accumulator -= 1/60.; }
//     list.Clear();
//     scene.Module<engine::RenderModule>().BuildDrawList(list);    // world, overlays under widgets
//     widgets.BuildDrawList(list);                                  // screen widgets
//     scene.Module<engine::RenderModule>().BuildTopOverlays(list);  // overlays over widgets
//     window->Backend().Draw(list);
//     window->Present();
//   window->SaveScreenshot("shot.png");                             // the last frame drawn

#include <functional>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/letterbox.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class RenderBackend;
class SdlRenderBackend;

struct WindowOptions {
  std::string title = "Sprout Run";
  // Size of the window at start, in screen points (the drawable area may be larger on high DPI).
  int width = 1280;
  int height = 720;
  // The resolution the game is laid out in; also set as Screen's logical size.
  int logicalWidth = 1280;
  int logicalHeight = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool integerScale = false;
  bool resizable = true;
  // Not shown on screen (tests that only want a drawing surface).
  bool hidden = false;
  // Work that Create runs on a thread of its own while it makes the window and the renderer
  // (loading the GL driver takes the longest part of the start): run once SDL's video part is up
  // and Screen has the logical size, joined before Create returns, whether it succeeds or not (not
  // run at all when the video part cannot start). It must not use SDL's video part.
  std::function<void()> whileOpening;
  // Libraries to load meanwhile (dlopen), on a thread of its own from the start of Create, joined
  // before Create returns. Loading them at once would hold up the display's start and the other
  // threads: the dynamic loader lets one thread at a time load libraries or start threads.
  std::function<void()> loadLibraries;
};

class Window final {
 public:
  // Opens the window with a renderer; nullptr (and *error set) when no display or renderer is
  // available.
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error = nullptr);
  // Only Create can make the key, so a window is never half-built.
  struct CreateKey {
   private:
    friend class Window;
    CreateKey() = default;
  };
  explicit Window(CreateKey);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Looks at one event: fullscreen keys (consumed), window resizes (consumed), focus changes
  // (reported to the focus handler and not consumed, so input can release held keys). Returns
  // whether the event was the window's alone.
  bool HandleEvent(const SDL_Event& event);
  // Called with false when the window loses the keyboard focus (or is minimised) and with true
  // when it gets it back.
  void SetFocusHandler(std::function<void(bool focused)> handler) { onFocus_ = std::move(handler); }
  bool HasFocus() const { return focused_; }

  void SetFullscreen(bool on);
  bool IsFullscreen() const { return fullscreen_; }
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  void SetIntegerScale(bool on);
  bool integerScale() const;

  // Draws draw lists into this window.
  RenderBackend& Backend();
  // Shows the frame the backend drew.
  void Present();
  // Writes the last frame drawn as a PNG (the logical screen at the window's resolution, without
  // the bars); returns whether it worked, with the reason in *error when not.
  bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

  // A mouse position in window coordinates to logical pixels (origin top left, y down), as
  // screen buttons use; positions on the bars fall outside 0..logical size.
  Vec2 WindowToLogical(float x, float y) const;
  // A touch position (0..1 across the window, as SDL reports fingers) to logical pixels.
  Vec2 NormalizedToLogical(float x, float y) const;
  // The letter-box of the current drawable size.
  Letterbox CurrentLetterbox() const;

  SDL_Window* sdlWindow() const { return window_; }
  SDL_Renderer* sdlRenderer() const { return renderer_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderBackend> backend_;
  std::function<void(bool)> onFocus_;
  bool focused_ = true;
  bool fullscreen_ = false;
  bool eventsStarted_ = false;
  bool videoStarted_ = false;
  int logicalWidth_ = 1280;
  int logicalHeight_ = 720;
};

}  // namespace engine
