#pragma once
// Scripted input for headless replays: a text file of timed key and screen-button events, fed
// into the same input state the window fills, so a replay drives the game exactly as a player
// would. One event per line:
//
//   <frame> <action> <name>      frame 1 = the first stepped frame
//   120 down Right               down / up: a key by its name (engine/input/input.h KeyName)
//   130 tap Space                tap: down this frame, up the next
//   140 tap PadA                 a controller button (engine/input/input.h PadButtonName); it
//                                holds the game's key the controls give it, as a real pad does
//   200 press Canvas/Pad/Jump    press / release: a screen button by object name or path
//   # comments, blank lines and trailing "  # ..." are ignored
//
// Events of one frame apply in file order. See docs/input.md.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace engine {

class ScriptedInput final {
 public:
  enum class Action : std::uint8_t { Down, Up, Press, Release };
  struct Event {
    std::uint64_t frame = 0;
    Action action = Action::Down;
    Key key = Key::Unknown;            // Down and Up of a key
    std::string button;                // Press and Release
    PadButton pad = PadButton::Count;  // Down and Up of a controller button
  };

  ScriptedInput() = default;

  // Reads a replay; every bad line adds "<file>:<line>: <what is wrong>" to errors. Good lines are
  // kept either way, but a script with errors should not be run.
  static ScriptedInput Parse(std::string_view text, std::string_view fileName, std::vector<std::string>& errors);
  // Parse of a file; a file that cannot be read adds one error naming it.
  static ScriptedInput Load(const std::string& path, std::vector<std::string>& errors);

  // Pushes the events of frame into input; call after Input::BeginFrame, before the frame steps.
  void Apply(std::uint64_t frame, Input& input) const;
  // The last frame with an event (0 for an empty script).
  std::uint64_t LastFrame() const { return events_.empty() ? 0 : events_.back().frame; }
  // All events, by frame and then file order.
  const std::vector<Event>& Events() const { return events_; }

 private:
  std::vector<Event> events_;
};

}  // namespace engine
