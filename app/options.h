#pragma once
// The program's command line.

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  std::string scene;          // "" = the first scene of the scene list
  long frames = -1;           // quit after this many frames; -1 = run until closed
  std::uint64_t seed = 1;
  std::string inputFile;      // scripted input (replays)
  std::string stateOut;       // state dump written at the end
  std::string screenshot;     // PNG of the last frame drawn (window runs)
  std::string audioLog;       // every sound played, one line each (headless runs)
  std::string storePath;      // progress store; "" = the user's data folder (memory when headless)
  std::string assets;         // assets folder override
  std::string controlsPath;   // the player's controls; "" = beside the store (defaults when headless)
  bool touchPad = false;      // show the on-screen pad from the start
  bool fullscreen = false;
  bool integerScale = false;
  bool timings = false;       // window runs: print where start-up went, at the first drawn frame
  bool help = false;
  std::string exportTiledTypes;  // write the Tiled project file of the game's types and quit
  bool watch = false;            // reload the running level when its file changes
};

// Parses argv; on a bad command line returns nothing and fills error.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* Usage();

}  // namespace app
