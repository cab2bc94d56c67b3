/*
 * Turns argv into an Options value in two stages: the loop reads the arguments one by one, then
 * the checks after it refuse combinations that do not fit the run mode. Because those checks wait
 * for the whole line, the order of options does not matter. The first problem ends parsing with
 * its text in error, and a repeated option overwrites the earlier value.
 */
#include "app/options.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace app {

namespace {
// Succeeds only if the whole text is one number that fits T. "12x" stops at the x, so ptr is not
// end; empty text and overflow set ec. A failed call may still have changed out, as "12x" stores
// 12, so callers must give up on false.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}
}  // namespace

// The text is kept by hand, so an option added to ParseOptions needs its entry here too.
const char* Usage() {
  return "usage: game [--scene NAME] [--frames N] [--screenshot FILE] [--fullscreen] [--integer-scale]\n"
         "            [--timings]\n"
         "       game --headless --scene NAME --frames N [--seed S] [--input FILE] [--state-out FILE]\n"
         "            [--audio-log FILE]\n"
         "options for both: [--store FILE] [--controls FILE] [--assets DIR] [--touch-pad] [--watch]\n"
         "       game --export-tiled-types FILE   (a Tiled project with the game's classes, see docs/tiled.md)\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Captures i by reference and moves it on, so the loop does not read the value as an option.
    // The next argument is taken as it stands, even with a leading dash: "--frames -5" gets as far
    // as the range check.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--touch-pad") {
      o.touchPad = true;
    } else if (arg == "--controls") {
      if (!value(o.controlsPath)) return std::nullopt;
    } else if (arg == "--integer-scale") {
      o.integerScale = true;
    } else if (arg == "--timings") {
      o.timings = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (arg == "--input") {
      if (!value(o.inputFile)) return std::nullopt;
    } else if (arg == "--state-out") {
      if (!value(o.stateOut)) return std::nullopt;
    } else if (arg == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (arg == "--audio-log") {
      if (!value(o.audioLog)) return std::nullopt;
    } else if (arg == "--store") {
      if (!value(o.storePath)) return std::nullopt;
    } else if (arg == "--watch") {
      o.watch = true;
    } else if (arg == "--export-tiled-types") {
      if (!value(o.exportTiledTypes)) return std::nullopt;
    } else if (arg == "--assets") {
      if (!value(o.assets)) return std::nullopt;
    } else if (arg == "--frames") {
      if (!value(v)) return std::nullopt;
      // Negative counts are refused because -1 stands for "not given"; 0 is accepted.
      if (!ParseNumber(v, o.frames) || o.frames < 0) {
        error = "--frames needs a whole number of frames, got '" + v + "'";
        return std::nullopt;
      }
    } else if (arg == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, o.seed)) {
        error = "--seed needs a whole number, got '" + v + "'";
        return std::nullopt;
      }
    } else {
      error = "unknown option '" + std::string(arg) + "'";
      return std::nullopt;
    }
  }
  // Still negative here means --frames was absent. A headless run has no window to close, so the
  // count is what ends it.
  if (o.headless && o.frames < 0) {
    error = "--headless needs --frames N";
    return std::nullopt;
  }
  if (o.headless && o.watch) {
    error = "--watch needs a window (drop --headless)";
    return std::nullopt;
  }
  if (!o.headless && !o.audioLog.empty()) {
    error = "--audio-log needs --headless (a window run plays its sounds out loud)";
    return std::nullopt;
  }
  if (o.headless && !o.screenshot.empty()) {
    error = "--screenshot needs a window (drop --headless)";
    return std::nullopt;
  }
  return o;
}

}  // namespace app
