// The game program: a window at the first scene, or a headless run for tests and replays.

#include <cstdio>
#include <string>

#include "app/headless_run.h"
#include "app/options.h"
#include "app/tiled_export.h"
#include "app/window_run.h"

int main(int argc, char** argv) {
  std::string error;
  const auto options = app::ParseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "game: %s\n%s", error.c_str(), app::Usage());
    return 2;
  }
  if (options->help) {
    std::fputs(app::Usage(), stdout);
    return 0;
  }
  if (!options->exportTiledTypes.empty()) return app::ExportTiledTypes(*options);
  return options->headless ? app::RunHeadless(*options) : app::RunWindow(*options);
}
