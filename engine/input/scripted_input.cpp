/*
 * Reads a replay script, one "frame action name" per line, and plays it into an Input frame by
 * frame. Load fetches the file's text and Parse turns it into events sorted by frame. A bad line
 * adds an error and is skipped, so one pass reports the problems of the whole file. Apply finds
 * its frame by binary search and keeps no position, so it relies on that sorting but not on frames
 * being asked for in order.
 */
#include "engine/input/scripted_input.h"

#include "engine/input/control_bindings.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Counting '\r' as space lets files with Windows line endings parse, as Parse cuts lines at '\n'
// alone.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Cuts the next space-separated word off the front of s.
std::string_view NextWord(std::string_view& s) {
  s = Trim(s);
  std::size_t end = 0;
  while (end < s.size() && !IsSpace(s[end])) ++end;
  // At the end of the line the word is empty, which Parse uses to detect a missing frame or
  // action.
  const std::string_view word = s.substr(0, end);
  s.remove_prefix(end);
  return word;
}

// The line without a comment: "#" at its start or after a space.
std::string_view StripComment(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    // A '#' inside a word belongs to the name: "press Item#2" keeps it, while "press Item #2"
    // names only "Item".
    if (line[i] == '#' && (i == 0 || IsSpace(line[i - 1]))) return line.substr(0, i);
  }
  return line;
}

// Text from the file as messages quote it: unprintable bytes escaped, at most 100 characters.
std::string Printable(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  // The unsigned type keeps bytes from 0x80 up out of the control range, so UTF-8 text passes
  // through unescaped. The limit counts bytes read, so escapes can make the result longer than
  // 100.
  for (unsigned char c : text.substr(0, 100)) {
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > 100) out += "...";
  return out;
}

}  // namespace

ScriptedInput ScriptedInput::Parse(std::string_view text, std::string_view fileName, std::vector<std::string>& errors) {
  ScriptedInput script;
  // A byte-order mark some editors write is not part of the first line.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int lineNumber = 0;
  while (!text.empty()) {
    // Without a final newline find returns npos, and the minimum then takes the rest of the text
    // as the last line.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view rest = Trim(StripComment(text.substr(0, end)));
    // The minimum stops the step over the newline from running past the end, which remove_prefix
    // does not allow.
    text.remove_prefix(std::min(end + 1, text.size()));
    // Counted before blank lines are skipped, so messages give the line's real place in the file.
    ++lineNumber;
    if (rest.empty()) continue;
    auto fail = [&](const std::string& what) {
      errors.push_back(std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + what);
    };

    const std::string_view frameText = NextWord(rest);
    std::uint64_t frame = 0;
    const auto [ptr, ec] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), frame);
    // from_chars stops at the first character that is not a digit, so the pointer test is what
    // refuses "12x". Empty text, a minus sign and a number too large for 64 bits fail through ec.
    if (ec != std::errc() || ptr != frameText.data() + frameText.size() || frame == 0) {
      fail("the frame must be a whole number from 1, not '" + Printable(frameText) + "'");
      continue;
    }
    const std::string_view action = NextWord(rest);
    // A button may be a path of names with spaces in them: the name is the rest of the line.
    const std::string_view name = Trim(rest);
    if (action.empty()) {
      fail("missing action after the frame (down, up, tap, press or release)");
      continue;
    }
    if (action == "press" || action == "release") {
      if (name.empty()) {
        fail("missing button name after '" + Printable(action) + "'");
        continue;
      }
      const Action kind = action == "press" ? Action::Press : Action::Release;
      // Button names are stored as written, with no lookup, so a misspelt one raises no error
      // here.
      script.events_.push_back({frame, kind, Key::Unknown, std::string(name), PadButton::Count});
      continue;
    }
    if (action != "down" && action != "up" && action != "tap") {
      fail("unknown action '" + Printable(action) + "' (down, up, tap, press or release)");
      continue;
    }
    if (name.empty()) {
      fail("missing key name after '" + Printable(action) + "'");
      continue;
    }
    const Key key = KeyFromName(name);
    // Key names are tried first, and exactly one of key and pad ends up set. Apply tells the two
    // kinds of event apart by the pad.
    const PadButton pad = key == Key::Unknown ? PadButtonFromName(name) : PadButton::Count;
    if (key == Key::Unknown && pad == PadButton::Count) {
      fail("unknown key '" + Printable(name) + "'");
      continue;
    }
    if (action == "tap") {
      // A tap at frame 10 becomes Down at 10 and Up at 11, so the key is held for one frame.
      script.events_.push_back({frame, Action::Down, key, {}, pad});
      script.events_.push_back({frame + 1, Action::Up, key, {}, pad});
    } else {
      script.events_.push_back({frame, action == "down" ? Action::Down : Action::Up, key, {}, pad});
    }
  }
  // Lines need not be in frame order; within a frame, file order decides.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return script;
}

ScriptedInput ScriptedInput::Load(const std::string& path, std::vector<std::string>& errors) {
  std::error_code error;
  // A folder can open as a stream on some platforms, so it is ruled out first. A missing path is
  // not a folder and fails at the open below.
  if (std::filesystem::is_directory(path, error)) {
    errors.push_back(path + ": is a folder, not a replay file");
    return {};
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    errors.push_back(path + ": cannot read the replay file");
    return {};
  }
  std::ostringstream text;
  text << file.rdbuf();
  return Parse(text.str(), path, errors);
}

void ScriptedInput::Apply(std::uint64_t frame, Input& input) const {
  // Finds the first event at or after the frame; if that event belongs to a later frame, the loop
  // does not run.
  auto it = std::lower_bound(events_.begin(), events_.end(), frame,
                             [](const Event& e, std::uint64_t f) { return e.frame < f; });
  for (; it != events_.end() && it->frame == frame; ++it) {
    switch (it->action) {
      case Action::Down:
      case Action::Up: {
        const bool down = it->action == Action::Down;
        if (it->pad != PadButton::Count) {
          input.SetPad(it->pad, down);
          // A pad event sets both the button and the key it currently gives. A button that gives
          // no key yields Unknown, which SetKey ignores.
          input.SetKey(ControlBindings::Active().GameKeyForPad(it->pad), down);
        } else {
          // A scripted key is already the game's key and skips the bindings. It is also noted as
          // the physical key, on the press only.
          if (down) input.NotePhysicalKeyDown(it->key);
          input.SetKey(it->key, down);
        }
        break;
      }
      // Screen buttons have no held state; each press or release is queued for this frame and
      // dropped by the next BeginFrame.
      case Action::Press: input.PushButton({it->button, true}); break;
      case Action::Release: input.PushButton({it->button, false}); break;
    }
  }
}

}  // namespace engine
