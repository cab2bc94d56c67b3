/*
 * Loads the project settings, hands the output path to the Tiled exporter and turns the outcome
 * into an exit code: 2 for settings that do not load, 1 for a failed export, 0 once written.
 */
#include "app/tiled_export.h"

#include <cstdio>

#include "engine/scene/asset_paths.h"
#include "engine/scene/project_settings.h"
#include "engine/scene/tiled_types.h"

namespace app {

int ExportTiledTypes(const Options& options) {
  if (!options.assets.empty()) engine::AssetPaths::SetRoot(options.assets);
  // Layer masks are written by layer name, so the project's names apply.
  engine::ProjectSettings settings;
  // The exporter receives only the path, not settings, so this load has to come before it.
  const std::string problem = engine::ProjectSettings::Load(settings);
  if (!problem.empty()) {
    std::fprintf(stderr, "game: %s\n", problem.c_str());
    return 2;
  }
  const std::string error = engine::tiled::ExportTiledTypes(options.exportTiledTypes);
  if (!error.empty()) {
    std::fprintf(stderr, "game: %s\n", error.c_str());
    return 1;
  }
  std::printf("wrote %s\n", options.exportTiledTypes.c_str());
  return 0;
}

}  // namespace app
