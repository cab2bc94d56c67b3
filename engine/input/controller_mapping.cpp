/*
 * Turns controller events into held pad buttons and game keys. SetButton and SetAxis record the
 * device's state, HoldsPad answers from it, and Holds asks the active bindings which buttons give
 * a key before checking them. The bindings are read at query time, so a rebind takes effect
 * without a new event. Stick and trigger results depend on the previous result, so axis events
 * must arrive in order.
 */
#include "engine/input/controller_mapping.h"

#include "engine/input/control_bindings.h"

namespace engine {

namespace {
// These are the keys of the game's actions plus Enter, which comes from the Back alias. An action
// or alias using another key needs an entry here.
constexpr Key kControllerKeys[] = {Key::Left, Key::Right, Key::W, Key::S,      Key::Space, Key::F,
                                   Key::C,    Key::G,     Key::R, Key::T, Key::Escape, Key::Enter};
}  // namespace

PadButton PadForControllerButton(SDL_GameControllerButton button) {
  // LeftTrigger has no case because SDL reports triggers as axes; SetAxis handles it.
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    default: return PadButton::Count;
  }
}

Key KeyForControllerButton(SDL_GameControllerButton button) {
  const PadButton pad = PadForControllerButton(button);
  // An action may have Count as its default pad, so looking Count up could match that action for a
  // button the game does not use.
  return pad == PadButton::Count ? Key::Unknown : ControlBindings::Active().GameKeyForPad(pad);
}

std::span<const Key> ControllerKeys() { return kControllerKeys; }

int AxisDirection(int previous, float value) {
  // Multiplying by the old direction makes a push the same way positive. From -1, a value of -0.4
  // gives 0.4 and keeps -1; 0.4 gives -0.4 and falls through to 0; 0.6 flips straight to 1.
  const float along = value * static_cast<float>(previous);
  // Still pushed the same way beyond the release point: keep the direction.
  if (previous != 0 && along >= AxisThresholds::kRelease) return previous;
  if (value >= AxisThresholds::kPress) return 1;
  if (value <= -AxisThresholds::kPress) return -1;
  return 0;
}

bool TriggerHeld(bool previous, float value) {
  return value >= (previous ? AxisThresholds::kRelease : AxisThresholds::kPress);
}

void ControllerState::SetButton(SDL_GameControllerButton button, bool down) {
  // SDL's invalid button is -1, which must not index the array.
  if (button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX) buttons_[button] = down;
}

void ControllerState::SetAxis(SDL_GameControllerAxis axis, float value) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      // The raw value is kept beside the direction because VerticalDominates compares how far each
      // axis is pushed.
      rawX_ = value;
      stickX_ = AxisDirection(stickX_, value);
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      rawY_ = value;
      stickY_ = AxisDirection(stickY_, value);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: leftTrigger_ = TriggerHeld(leftTrigger_, value); break;
    default: break;
  }
}

bool ControllerState::HoldsPad(PadButton pad) const {
  switch (pad) {
    case PadButton::Left: return Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || stickX_ < 0;
    case PadButton::Right: return Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || stickX_ > 0;
    // The stick climbs or ducks only while pushed more up or down than sideways: running with the
    // stick tilted up must not hold W, whose release stops a jump in the air.
    case PadButton::Up: return Button(SDL_CONTROLLER_BUTTON_DPAD_UP) || (stickY_ < 0 && VerticalDominates());
    // From rest, x 0.6 with y 0.7 holds both Right and Down, while y 0.55 holds Right alone. An
    // exact diagonal counts as sideways.
    case PadButton::Down: return Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || (stickY_ > 0 && VerticalDominates());
    case PadButton::LeftTrigger: return leftTrigger_;
    default: break;
  }
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    if (buttons_[b] && PadForControllerButton(static_cast<SDL_GameControllerButton>(b)) == pad) return true;
  }
  return false;
}

bool ControllerState::Holds(Key key) const {
  // A button with no action or alias maps to Unknown, as A does once Jump moves to Back, and would
  // otherwise match here.
  if (key == Key::Unknown) return false;
  const ControlBindings& controls = ControlBindings::Active();
  for (std::size_t p = 0; p < static_cast<std::size_t>(PadButton::Count); ++p) {
    const auto pad = static_cast<PadButton>(p);
    // Several buttons can give one key, as LeftShoulder and LeftTrigger both give T by default, so
    // the search goes on past a matching button that is not held.
    if (controls.GameKeyForPad(pad) == key && HoldsPad(pad)) return true;
  }
  return false;
}

}  // namespace engine
