#pragma once

#include "app/options.h"

namespace app {

// Opens the game window and runs until it is closed (or --frames); returns the exit code.
int RunWindow(const Options& options);

}  // namespace app
