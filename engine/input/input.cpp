/*
 * Keeps which keys and pad buttons are down and derives each frame's presses and releases from
 * changes in that state. BeginFrame clears the transitions, so it must run before a frame's events
 * are fed in through SetKey and SetPad. Consume only masks what the getters report, while the held
 * state goes on being tracked underneath. Names are matched to enum values by position in two
 * tables.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {
// The order must follow Key exactly. The assertion below compares only the counts, so two swapped
// names would still compile.
constexpr std::string_view kNames[] = {
    "",      "A",     "B",      "C",        "D",         "E",          "F",        "G",       "H",
    "I",     "J",     "K",      "L",        "M",         "N",          "O",        "P",       "Q",
    "R",     "S",     "T",      "U",        "V",         "W",          "X",        "Y",       "Z",
    "0",     "1",     "2",      "3",        "4",         "5",          "6",        "7",       "8",
    "9",     "Left",  "Right",  "Up",       "Down",      "Space",      "Enter",    "Escape",  "Tab",
    "Backspace", "LeftShift", "RightShift", "LeftCtrl", "LeftAlt", "F1", "F2", "F3", "F4", "F5", "F6",
    "F7",    "F8",    "F9",     "F10",      "F11",       "F12",
};
static_assert(std::size(kNames) == static_cast<std::size_t>(Key::Count), "one name per key");

constexpr std::string_view kPadNames[] = {
    "PadA", "PadB", "PadX", "PadY", "PadBack", "PadStart", "PadLeftShoulder", "PadRightShoulder",
    "PadLeftTrigger", "PadUp", "PadDown", "PadLeft", "PadRight",
};
static_assert(std::size(kPadNames) == static_cast<std::size_t>(PadButton::Count), "one name per pad button");

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter because std::tolower is undefined for negative char values other
           // than EOF.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

std::string_view KeyName(Key key) { return kNames[static_cast<std::size_t>(key)]; }

Key KeyFromName(std::string_view name) {
  // Starts past the empty name of Unknown, so empty text matches no entry.
  for (std::size_t i = 1; i < std::size(kNames); ++i) {
    if (SameText(kNames[i], name)) return static_cast<Key>(i);
  }
  return Key::Unknown;
}

std::string_view PadButtonName(PadButton button) {
  const auto i = static_cast<std::size_t>(button);
  return i < std::size(kPadNames) ? kPadNames[i] : std::string_view();
}

PadButton PadButtonFromName(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kPadNames); ++i) {
    if (SameText(kPadNames[i], name)) return static_cast<PadButton>(i);
  }
  return PadButton::Count;
}

Input& Input::Current() {
  static Input input;
  return input;
}

void Input::BeginFrame() {
  // A consumed key shows again once it has come up (its release stayed hidden in its frame).
  for (std::size_t i = 0; i < kKeys; ++i) hidden_[i] = hidden_[i] && held_[i];
  // A button consumed in frame 5 and released in frame 7 stays masked through 7. The mask drops as
  // frame 8 begins, when the release flag is cleared too, so the release is never seen.
  for (std::size_t i = 0; i < kPads; ++i) padHidden_[i] = padHidden_[i] && padHeld_[i];
  std::fill(std::begin(pressed_), std::end(pressed_), false);
  std::fill(std::begin(released_), std::end(released_), false);
  std::fill(std::begin(padPressed_), std::end(padPressed_), false);
  std::fill(std::begin(padReleased_), std::end(padReleased_), false);
  physicalDown_ = Key::Unknown;
  pointers_.clear();
  buttons_.clear();
}

void Input::SetKey(Key key, bool down) {
  const std::size_t i = Index(key);
  // A repeated report of the same state is ignored, so keyboard auto-repeat does not count as a
  // new press.
  if (key == Key::Unknown || held_[i] == down) return;
  held_[i] = down;
  (down ? pressed_ : released_)[i] = true;
}

void Input::SetPad(PadButton button, bool down) {
  const std::size_t i = Index(button);
  if (i >= kPads || padHeld_[i] == down) return;
  padHeld_[i] = down;
  (down ? padPressed_ : padReleased_)[i] = true;
}

void Input::ReleaseAll() {
  // Going through SetKey makes each key that was down report a release in this frame; keys already
  // up report nothing.
  for (std::size_t i = 1; i < kKeys; ++i) SetKey(static_cast<Key>(i), false);
  for (std::size_t i = 0; i < kPads; ++i) SetPad(static_cast<PadButton>(i), false);
}

void Input::Consume(Key key) {
  // The held flag is left alone, since BeginFrame needs it to tell when the key has been let go.
  if (key != Key::Unknown) hidden_[Index(key)] = true;
}

void Input::Consume(PadButton button) {
  if (Index(button) < kPads) padHidden_[Index(button)] = true;
}

}  // namespace engine
