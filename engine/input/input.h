#pragma once
// What the player pressed this frame: keyboard keys (held, pressed, released), pointer presses on
// the screen (mouse or touch) and screen-button events named by scripts. The window's events,
// game controllers and scripted replays all feed this one state, so the game reads a single source.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class Key : std::uint8_t {
  Unknown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Left, Right, Up, Down, Space, Enter, Escape, Tab, Backspace, LeftShift, RightShift, LeftCtrl, LeftAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

// The key's name as scripts write it ("A", "Left", "Space", "F11"); "" for Unknown.
std::string_view KeyName(Key key);
// The key with that name (case-insensitive), or Key::Unknown.
Key KeyFromName(std::string_view name);

// The buttons of a game controller as the game names them. The left stick also holds the four
// directions, the left trigger holds LeftTrigger.
enum class PadButton : std::uint8_t {
  A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, LeftTrigger, Up, Down, Left, Right,
  Count
};

// The button's name as scripts and the controls file write it ("PadA", "PadStart", "PadUp").
std::string_view PadButtonName(PadButton button);
// The button with that name (case-insensitive), or PadButton::Count for none.
PadButton PadButtonFromName(std::string_view name);

// A press, move or release of a finger or the mouse, in logical screen pixels (0,0 = top left).
struct PointerEvent {
  enum class Kind : std::uint8_t { Down, Move, Up };
  Kind kind = Kind::Down;
  int pointerId = 0;  // 0 = mouse; touches count from 1
  Vec2 position;
};

// A press or release of a screen button addressed by its object's name or path (replays).
struct ButtonEvent {
  std::string button;
  bool press = true;
};

class Input final {
 public:
  // The input of the running program (one per process).
  static Input& Current();

  bool GetKey(Key key) const { return held_[Index(key)] && !hidden_[Index(key)]; }
  bool GetKeyDown(Key key) const { return pressed_[Index(key)] && !hidden_[Index(key)]; }
  bool GetKeyUp(Key key) const { return released_[Index(key)] && !hidden_[Index(key)]; }

  // Controller buttons (of any controller), read the same way as keys.
  bool GetPad(PadButton b) const { return padHeld_[Index(b)] && !padHidden_[Index(b)]; }
  bool GetPadDown(PadButton b) const { return padPressed_[Index(b)] && !padHidden_[Index(b)]; }
  bool GetPadUp(PadButton b) const { return padReleased_[Index(b)] && !padHidden_[Index(b)]; }

  // Starts a new frame: forgets the last frame's transitions, pointer and button events.
  void BeginFrame();
  // A key went down or up; a press and release within one frame report both transitions.
  void SetKey(Key key, bool down);
  void SetPad(PadButton button, bool down);
  // Releases every held key and controller button (focus lost, scene change).
  void ReleaseAll();

  // Hides a key, from now until it has been let go, release included: a key that worked a menu
  // does not also act in the game (the Space that closes a pop-up spends no jump).
  void Consume(Key key);
  void Consume(PadButton button);

  // The key the player pressed on the keyboard this frame, before the controls turned it into
  // the game's key (the controls screen reads it); Key::Unknown for none.
  Key PhysicalKeyDown() const { return physicalDown_; }
  void NotePhysicalKeyDown(Key key) { physicalDown_ = key; }

  void PushPointer(const PointerEvent& e) { pointers_.push_back(e); }
  const std::vector<PointerEvent>& Pointers() const { return pointers_; }
  void PushButton(ButtonEvent e) { buttons_.push_back(std::move(e)); }
  const std::vector<ButtonEvent>& Buttons() const { return buttons_; }

 private:
  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
  static std::size_t Index(PadButton b) { return static_cast<std::size_t>(b); }
  static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
  static constexpr std::size_t kPads = static_cast<std::size_t>(PadButton::Count);
  bool held_[kKeys] = {};
  bool pressed_[kKeys] = {};
  bool released_[kKeys] = {};
  // Consumed keys: hidden until the frame after their release.
  bool hidden_[kKeys] = {};
  bool padHeld_[kPads] = {};
  bool padPressed_[kPads] = {};
  bool padReleased_[kPads] = {};
  bool padHidden_[kPads] = {};
  Key physicalDown_ = Key::Unknown;
  std::vector<PointerEvent> pointers_;
  std::vector<ButtonEvent> buttons_;
};

}  // namespace engine
