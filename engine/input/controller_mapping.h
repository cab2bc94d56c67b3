#pragma once
// How a game controller plays the game: its buttons and sticks hold the same keys as the keyboard
// (through the player's controls, engine/input/control_bindings.h), so the game reads one source;
// menus also read the buttons themselves. Pure functions and state, testable without a device.
// The defaults:
//
//   D-pad / left stick   Left, Right, W (up: climb), S (down)
//   A  Space (jump)      X  F (shoot)       B  C (melee)      Y  G (grenade)
//   right shoulder  R (sprint, slide)       left shoulder or left trigger  T (jetpack)
//   Start  Escape (pause)                   Back  Enter

#include <SDL_gamecontroller.h>

#include <span>

#include "engine/input/input.h"

namespace engine {

// The game's name of an SDL controller button, or PadButton::Count for buttons it does not use.
PadButton PadForControllerButton(SDL_GameControllerButton button);
// The key a controller button holds under the active controls, or Key::Unknown.
Key KeyForControllerButton(SDL_GameControllerButton button);

// Every key a controller can hold.
std::span<const Key> ControllerKeys();

// Stick and trigger thresholds as fractions of full travel. A direction turns on past kPress and
// off only below kRelease, so a stick resting near the edge does not chatter on and off.
struct AxisThresholds {
  static constexpr float kPress = 0.5f;
  static constexpr float kRelease = 0.3f;
};

// The new direction (-1, 0 or +1) of a stick axis with value in -1..1, given its last direction.
int AxisDirection(int previous, float value);
// Whether a trigger with value in 0..1 is held, given whether it was.
bool TriggerHeld(bool previous, float value);

// The keys one controller holds, from its button and axis events.
class ControllerState final {
 public:
  void SetButton(SDL_GameControllerButton button, bool down);
  // value is the axis position in -1..1 (triggers 0..1); y grows downwards as SDL reports it.
  void SetAxis(SDL_GameControllerAxis axis, float value);
  // True when some button or direction of this controller holds key.
  bool Holds(Key key) const;
  // True when the button, or for the directions the stick, is held.
  bool HoldsPad(PadButton pad) const;
  void Reset() { *this = ControllerState(); }

 private:
  bool Button(SDL_GameControllerButton button) const { return buttons_[button]; }

  bool buttons_[SDL_CONTROLLER_BUTTON_MAX] = {};
  bool VerticalDominates() const { return rawY_ * rawY_ > rawX_ * rawX_; }
  int stickX_ = 0;
  int stickY_ = 0;
  float rawX_ = 0.0f;  // the stick's last axis values, -1..1
  float rawY_ = 0.0f;
  bool leftTrigger_ = false;
};

}  // namespace engine
