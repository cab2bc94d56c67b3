#pragma once
// --export-tiled-types: writes the Tiled project file listing the game's classes.

#include "app/options.h"

namespace app {

int ExportTiledTypes(const Options& options);

}  // namespace app
