#pragma once

#include "app/options.h"

namespace app {

// Runs the simulation with no window and no audio device at a fixed 1/60 s; returns the exit code.
int RunHeadless(const Options& options);

}  // namespace app
