#include "engine/render/window.h"

#include <SDL.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <stop_token>
#include <thread>

#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "engine/render/sdl_render_backend.h"
#include "engine/render/sprite_atlas.h"

namespace engine {

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
    if (error != nullptr) *error = why + ": " + SDL_GetError();
    return nullptr;
  };
  auto w = std::make_unique<Window>(CreateKey{});
  // Real pixels on high-DPI displays (Windows needs to be told before video starts), and no
  // smoothing of scaled textures unless a texture asks for it.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
#ifdef __linux__
  // Opening X11's input method reads the locale's whole table of compose sequences (some 5,700
  // lines for every UTF-8 locale, about 8 ms). The game takes no typed text, only keys by
  // scancode, so it needs none of them; a table the player chose is left alone. Set before the
  // threads below start (a window run starts none before): setenv must not run beside a getenv.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
  // The first part of SDL started connects to the session bus, which loads libdbus (and without a
  // bus tries to launch one). Done before our threads start: while one thread loads a library, no
  // other can load one or start a thread (the dynamic loader's lock), and the libraries loaded
  // below would otherwise hold up the display's start.
  w->eventsStarted_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
  // Opening the display and making the renderer take the longest part of the start: the sprite
  // sheets are read and decoded meanwhile.
  auto images = std::make_unique<SheetImages>([]() -> const SpriteAtlas& { return SpriteAtlas::Get(); });
  // Both threads below are declared after the window, so they are joined before a failed window
  // quits SDL's video part, and both start before any library loads (see above): whileOpening
  // waits until the video part is up, and a window that fails before that stops it unrun.
  std::mutex videoMutex;
  std::condition_variable_any videoStarted;
  bool videoUp = false;
  std::jthread meanwhile;
  if (options.whileOpening) {
    meanwhile = std::jthread([&](std::stop_token stop) {
      std::unique_lock lock(videoMutex);
      if (!videoStarted.wait(lock, stop, [&] { return videoUp; })) return;
      lock.unlock();
      options.whileOpening();
    });
  }
  std::jthread loading;
  if (options.loadLibraries) loading = std::jthread(options.loadLibraries);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
  w->videoStarted_ = true;
  w->logicalWidth_ = options.logicalWidth;
  w->logicalHeight_ = options.logicalHeight;
  Screen::SetLogicalSize(options.logicalWidth, options.logicalHeight);
  {
    const std::lock_guard lock(videoMutex);
    videoUp = true;
  }
  videoStarted.notify_one();

  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Made for OpenGL at once, as the GL renderer wants it: otherwise SDL_CreateRenderer destroys
  // the window and makes it again. Without OpenGL at all, a plain window for the other renderers.
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags | SDL_WINDOW_OPENGL);
  if (w->window_ == nullptr) {
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
  }
  if (w->window_ == nullptr) return fail("cannot open a window");
  w->fullscreen_ = options.fullscreen;
  SDL_SetWindowMinimumSize(w->window_, 320, 180);

  Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  if (options.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, rflags);
  if (w->renderer_ == nullptr) {
    // No GPU (a virtual display): the software renderer draws the same picture.
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (w->renderer_ == nullptr) return fail("cannot make a renderer");
  w->backend_ = std::make_unique<SdlRenderBackend>(w->renderer_, SpriteAtlas::Get(), std::move(images));
  w->backend_->SetIntegerScale(options.integerScale);
  return w;
}

Window::Window(CreateKey) {}

Window::~Window() {
  backend_.reset();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (eventsStarted_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

bool Window::HandleEvent(const SDL_Event& e) {
  // Key repeats are left out, or holding F11 would switch back and forth. A repeated press falls
  // through and is returned as not consumed.
  if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
    const SDL_Keycode key = e.key.keysym.sym;
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
      ToggleFullscreen();
      return true;
    }
  }
  // SDL sends these when the contents of render targets, or the device's textures, have been lost.
  if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
    backend_->OnTargetsReset();
    return true;
  }
  if (e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(window_)) return false;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
      const bool now = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
      // Minimising can bring a minimise and a focus loss together. The handler hears only of
      // changes, so the pair calls it once with false.
      if (now != focused_) {
        focused_ = now;
        if (onFocus_) onFocus_(now);
      }
      return false;
    }
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // The letter-box is worked out from the drawable size at every frame.
      return true;
    default: return false;
  }
}

void Window::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    LogWarning(std::string("window: cannot switch fullscreen: ") + SDL_GetError());
    return;
  }
  // Reached only when SDL made the switch, so after a failure the next toggle still starts from
  // the real state.
  fullscreen_ = on;
}

void Window::SetIntegerScale(bool on) { backend_->SetIntegerScale(on); }
bool Window::integerScale() const { return backend_->integerScale(); }

RenderBackend& Window::Backend() { return *backend_; }

void Window::Present() { SDL_RenderPresent(renderer_); }

bool Window::SaveScreenshot(const std::string& path, std::string* error) {
  const std::string problem = backend_->SaveScreenshot(path);
  // An empty string means success, so *error is also cleared when the picture was written.
  if (error != nullptr) *error = problem;
  return problem.empty();
}

Letterbox Window::CurrentLetterbox() const {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  return ComputeLetterbox(ow, oh, logicalWidth_, logicalHeight_, backend_->integerScale());
}

Vec2 Window::WindowToLogical(float x, float y) const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  // On high-DPI screens the drawable has more pixels than the window has points.
  const float kx = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
  // A window 720 points high with 1440 drawable pixels gives 2, so y = 100 becomes 200 before the
  // letter-box is undone. A zero window size gives 1 instead of a division by zero.
  const float ky = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1.0f;
  return ComputeLetterbox(ow, oh, logicalWidth_, logicalHeight_, backend_->integerScale()).ToLogical({x * kx, y * ky});
}

Vec2 Window::NormalizedToLogical(float x, float y) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  // Touches become window points first, so they take the same path as the mouse, high-DPI scaling
  // included.
  return WindowToLogical(x * static_cast<float>(ww), y * static_cast<float>(wh));
}

}  // namespace engine
