#include "engine/input/controller_mapping.h"

namespace engine {

namespace {
constexpr Key kControllerKeys[] = {Key::Left, Key::Right, Key::W, Key::S,      Key::Space, Key::F,
                                   Key::C,    Key::G,     Key::R, Key::T, Key::Escape, Key::Enter};
}  // namespace

Key KeyForControllerButton(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::W;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::S;
    case SDL_CONTROLLER_BUTTON_A: return Key::Space;
    case SDL_CONTROLLER_BUTTON_X: return Key::F;
    case SDL_CONTROLLER_BUTTON_B: return Key::C;
    case SDL_CONTROLLER_BUTTON_Y: return Key::G;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::R;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::T;
    case SDL_CONTROLLER_BUTTON_START: return Key::Escape;
    case SDL_CONTROLLER_BUTTON_BACK: return Key::Enter;
    default: return Key::Unknown;
  }
}

std::span<const Key> ControllerKeys() { return kControllerKeys; }

int AxisDirection(int previous, float value) {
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
  if (button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX) buttons_[button] = down;
}

void ControllerState::SetAxis(SDL_GameControllerAxis axis, float value) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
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

bool ControllerState::Holds(Key key) const {
  switch (key) {
    case Key::Left: return Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || stickX_ < 0;
    case Key::Right: return Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || stickX_ > 0;
    // The stick climbs or ducks only while pushed more up or down than sideways: running with the
    // stick tilted up must not hold W, whose release stops a jump in the air.
    case Key::W: return Button(SDL_CONTROLLER_BUTTON_DPAD_UP) || (stickY_ < 0 && VerticalDominates());
    case Key::S: return Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || (stickY_ > 0 && VerticalDominates());
    case Key::T: return Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER) || leftTrigger_;
    default: break;
  }
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    const auto button = static_cast<SDL_GameControllerButton>(b);
    if (buttons_[b] && KeyForControllerButton(button) == key) return true;
  }
  return false;
}

}  // namespace engine
