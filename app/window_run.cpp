#include "app/window_run.h"

#include <cstdio>

namespace app {

int RunWindow(const Options&) {
  std::fprintf(stderr, "game: the window is not built yet; use --headless\n");
  return 2;
}

}  // namespace app
