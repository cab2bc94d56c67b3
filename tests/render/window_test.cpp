// Real windows under a virtual display (Xvfb). Without a display the window tests run this test
// program again under xvfb-run; without xvfb-run they are skipped.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_module.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

bool HaveXvfbRun() { return ::access("/usr/bin/xvfb-run", X_OK) == 0; }
bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr && *std::getenv("DISPLAY") != '\0'; }

// Runs argv and returns its exit code (output goes to this test's output).
int RunProgram(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> UnderXvfb(std::vector<std::string> args) {
  std::vector<std::string> all = {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1280x720x24"};
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

// Distinct colours on a grid of the picture: a blank or one-colour frame has one or two.
std::size_t ColoursIn(const std::string& png) {
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (loaded == nullptr) return 0;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  std::set<Uint32> colours;
  for (int y = 0; y < s->h; y += 4) {
    for (int x = 0; x < s->w; x += 4) colours.insert(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x]);
  }
  SDL_FreeSurface(s);
  return colours.size();
}

SDL_Event KeyDown(SDL_Keycode key, Uint16 mod = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  return e;
}

// The body of the window test; needs a display.
void WindowRoundTrip() {
  std::string error;
  WindowOptions options;
  std::thread::id openedOn, loadedOn;
  bool videoUpMeanwhile = false;
  options.whileOpening = [&] {
    openedOn = std::this_thread::get_id();
    // Started with its thread before SDL's video part, it runs only once that is up.
    videoUpMeanwhile = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  };
  options.loadLibraries = [&] { loadedOn = std::this_thread::get_id(); };
  auto window = Window::Create(options, &error);
  ASSERT_NE(window, nullptr) << error;
  // The work given for the time the window takes ran on other threads and is over.
  EXPECT_NE(openedOn, std::thread::id());
  EXPECT_NE(openedOn, std::this_thread::get_id());
  EXPECT_TRUE(videoUpMeanwhile);
  EXPECT_NE(loadedOn, std::thread::id());
  EXPECT_NE(loadedOn, std::this_thread::get_id());

  std::vector<bool> focus;
  window->SetFocusHandler([&](bool focused) { focus.push_back(focused); });
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.windowID = SDL_GetWindowID(window->sdlWindow());
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_FALSE(window->HandleEvent(lost));  // input may want it too
  SDL_Event gained = lost;
  gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  window->HandleEvent(gained);
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));

  EXPECT_TRUE(window->HandleEvent(KeyDown(SDLK_F11)));
  EXPECT_TRUE(window->IsFullscreen());
  EXPECT_TRUE(window->HandleEvent(KeyDown(SDLK_RETURN, KMOD_LALT)));
  EXPECT_FALSE(window->IsFullscreen());
  EXPECT_FALSE(window->HandleEvent(KeyDown(SDLK_RETURN)));  // plain Enter belongs to the game

  Scene scene("Test");
  scene.CreateObject("Camera").AddComponent<Camera>();
  scene.CreateObject("Player").AddComponent<SpriteRenderer>().sprite.name = "player_idle_0";
  GameObject& sky = scene.CreateObject("Sky");
  auto& back = sky.AddComponent<SpriteRenderer>();
  back.sprite.name = "bg_hills";
  back.sortingOrder = -1;
  back.uvOffset = {0.25f, 0};  // drawn in pieces: the wrapping path
  DrawList list;
  for (int frame = 0; frame < 3; ++frame) {
    scene.Step(1.0f / 60);
    list.Clear();
    scene.Module<RenderModule>().BuildDrawList(list);
    window->Backend().Draw(list);
    window->Present();
  }
  // A 1280 x 720 window shows the logical screen 1:1.
  const Vec2 p = window->WindowToLogical(100, 200);
  EXPECT_NEAR(p.x, 100, 1);
  EXPECT_NEAR(p.y, 200, 1);

  testing_support::TempDir dir;
  const char* keep = std::getenv("RENDER_SHOT_DIR");  // set it to look at the picture
  const std::string shot = (keep != nullptr ? std::string(keep) : dir.path()) + "/window.png";
  ASSERT_TRUE(window->SaveScreenshot(shot, &error)) << error;
  EXPECT_GT(ColoursIn(shot), 10u);
}

TEST(WindowTest, OpensDrawsTogglesAndSavesTheLastFrame) {
  if (HaveDisplay()) {
    WindowRoundTrip();
    return;
  }
  if (!HaveXvfbRun()) GTEST_SKIP() << "no display and no xvfb-run";
  char self[4096] = {};
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  EXPECT_EQ(RunProgram(UnderXvfb({self, "--gtest_filter=WindowTest.*"})), 0);
}

TEST(GameProgramTest, ScreenshotOfTheRunningGameIsNotBlank) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  testing_support::TempDir dir;
  const std::string shot = dir.path() + "/game.png";
  const int code = RunProgram(UnderXvfb({GAME_BINARY, "--frames", "30", "--screenshot", shot}));
  ASSERT_EQ(code, 0) << "the game failed under Xvfb";
  EXPECT_GT(ColoursIn(shot), 10u) << shot << " is blank or missing";
}

}  // namespace
}  // namespace engine
