/*
 * Translates SDL events into changes on the Input it was given. HandleEvent picks a handler by
 * event type: keys and controller buttons end up in masks with one bit per device, and mouse and
 * fingers become pointer events. A game key is reported up only once its mask is zero, which is
 * why the handlers go through Hold or SyncController rather than setting keys directly. ReleaseAll
 * clears the masks, controller states and pointers together, so the next event starts from nothing
 * held.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <string>

#include "engine/core/log.h"
#include "engine/input/control_bindings.h"

namespace engine {

// The three ranges rely on SDL numbering these keys consecutively and on Key keeping the same
// order: SDL_SCANCODE_C is 2 past A, so it becomes Key::A + 2. Inserting a key inside one of those
// runs of Key would shift the rest.
Key KeyFromScancode(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return static_cast<Key>(static_cast<int>(Key::A) + (scancode - SDL_SCANCODE_A));
  }
  // SDL orders the digit row 1..9, 0.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return static_cast<Key>(static_cast<int>(Key::Num1) + (scancode - SDL_SCANCODE_1));
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (scancode - SDL_SCANCODE_F1));
  }
  switch (scancode) {
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    default: return Key::Unknown;
  }
}

SdlInput::SdlInput(Input& input) : input_(input) {}

SdlInput::~SdlInput() {
  // Handles are closed while the subsystem still runs, and it is shut down only if
  // EnableControllers started it here.
  for (Controller& c : controllers_) {
    if (c.handle != nullptr) SDL_GameControllerClose(c.handle);
  }
  if (ownsControllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlInput::EnableControllers() {
  // Already running means other code started it, or an earlier call here did; the ownership flag
  // is left as it is either way.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    LogWarning(std::string("input: game controllers unavailable (") + SDL_GetError() + ")");
    return false;
  }
  ownsControllerSubsystem_ = true;
  return true;
}

bool SdlInput::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return HandleKey(event.key);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: return HandleMouse(event);
    case SDL_FINGERDOWN: return HandleFinger(event.tfinger, PointerEvent::Kind::Down);
    case SDL_FINGERMOTION: return HandleFinger(event.tfinger, PointerEvent::Kind::Move);
    case SDL_FINGERUP: return HandleFinger(event.tfinger, PointerEvent::Kind::Up);
    // For an added device, which is a device index; the removed, button and axis events carry the
    // instance id that FindController looks up.
    case SDL_CONTROLLERDEVICEADDED: AddController(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: RemoveController(event.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Controller* c = FindController(event.cbutton.which);
      if (c == nullptr) return false;
      c->state.SetButton(static_cast<SDL_GameControllerButton>(event.cbutton.button),
                         event.type == SDL_CONTROLLERBUTTONDOWN);
      SyncController(static_cast<int>(c - controllers_.data()));
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Controller* c = FindController(event.caxis.which);
      if (c == nullptr) return false;
      // The lowest raw value, -32768, divides to about -1.00003, so the clamp brings it back to
      // -1.
      const float value = Clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
      c->state.SetAxis(static_cast<SDL_GameControllerAxis>(event.caxis.axis), value);
      SyncController(static_cast<int>(c - controllers_.data()));
      return true;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED) {
        // Kept for HandleFinger, which falls back on it when a touch event names no window SDL
        // knows.
        windowWidth_ = event.window.data1;
        windowHeight_ = event.window.data2;
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Key-up events of keys let go elsewhere never arrive; without this they would stay held.
        ReleaseAll();
      }
      return false;
    default: return false;
  }
}

bool SdlInput::HandleKey(const SDL_KeyboardEvent& key) {
  // Auto-repeat is not a new press.
  if (key.repeat != 0) return true;
  const Key pressed = KeyFromScancode(key.keysym.scancode);
  if (pressed == Key::Unknown) return false;
  // Sent before the controls are applied, so this also covers keys that are bound to nothing.
  if (key.type == SDL_KEYDOWN) input_.NotePhysicalKeyDown(pressed);
  // The player's controls decide which of the game's keys this is. The release goes to the key
  // the press went to, even if the controls changed in between.
  Key& holds = keyboardHolds_[static_cast<std::size_t>(pressed)];
  if (key.type == SDL_KEYDOWN) {
    // A second press without a release in between first drops the old hold; if the controls
    // changed meanwhile, the old game key would otherwise keep its keyboard bit.
    if (holds != Key::Unknown) Hold(holds, kKeyboardBit, false);
    holds = ControlBindings::Active().GameKeyForKey(pressed);
    if (holds != Key::Unknown) Hold(holds, kKeyboardBit, true);
  } else if (holds != Key::Unknown) {
    Hold(holds, kKeyboardBit, false);
    holds = Key::Unknown;
  }
  return true;
}

bool SdlInput::HandleMouse(const SDL_Event& event) {
  if (event.type == SDL_MOUSEMOTION) {
    // Touches also arrive as made-up mouse events; the finger events already carry them.
    if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
    mousePosition_ = ToLogical(event.motion.x, event.motion.y);
    input_.PushPointer({PointerEvent::Kind::Move, 0, mousePosition_});
    return true;
  }
  const SDL_MouseButtonEvent& b = event.button;
  if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return false;
  // Remembered with the position so that ReleaseAll can end a press whose real button-up may not
  // arrive.
  mouseDown_ = event.type == SDL_MOUSEBUTTONDOWN;
  mousePosition_ = ToLogical(b.x, b.y);
  input_.PushPointer({mouseDown_ ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, 0, mousePosition_});
  return true;
}

bool SdlInput::HandleFinger(const SDL_TouchFingerEvent& finger, PointerEvent::Kind kind) {
  // Only a Down may take a slot, so moves and lifts of an eleventh finger, or of one ReleaseAll
  // already ended, are dropped here.
  const int slot = FingerSlot(finger.fingerId, kind == PointerEvent::Kind::Down);
  if (slot < 0) return false;
  // Finger positions are fractions of the window; the mapping wants window coordinates.
  int width = windowWidth_;
  int height = windowHeight_;
  if (SDL_Window* window = SDL_GetWindowFromID(finger.windowID)) SDL_GetWindowSize(window, &width, &height);
  fingerPositions_[slot] = ToLogical(finger.x * static_cast<float>(width), finger.y * static_cast<float>(height));
  // Pointer 0 is the mouse, so finger slots 0 to 9 report as pointers 1 to 10.
  input_.PushPointer({kind, slot + 1, fingerPositions_[slot]});
  if (kind == PointerEvent::Kind::Up) fingerActive_[slot] = false;
  return true;
}

int SdlInput::FingerSlot(SDL_FingerID id, bool claim) {
  for (int i = 0; i < kMaxFingers; ++i) {
    if (fingerActive_[i] && fingers_[i] == id) return i;
  }
  if (!claim) return -1;
  for (int i = 0; i < kMaxFingers; ++i) {
    if (!fingerActive_[i]) {
      fingerActive_[i] = true;
      fingers_[i] = id;
      return i;
    }
  }
  return -1;
}

Vec2 SdlInput::ToLogical(float x, float y) const { return toLogical_ ? toLogical_(x, y) : Vec2(x, y); }

void SdlInput::AddController(int deviceIndex) {
  // SDL reports pads already open again when the controller part starts; open each once.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (FindController(id) != nullptr) return;
  Controller* free = nullptr;
  for (Controller& c : controllers_) {
    if (c.handle == nullptr) {
      free = &c;
      break;
    }
  }
  if (free == nullptr) {
    LogWarning("input: more than " + std::to_string(kMaxControllers) + " controllers; ignoring the new one");
    return;
  }
  SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
  if (handle == nullptr) {
    LogWarning(std::string("input: cannot open controller (") + SDL_GetError() + ")");
    return;
  }
  free->handle = handle;
  // Later events name the pad by this instance id; the device index can shift as devices come and
  // go.
  free->id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
  free->state.Reset();
  const char* name = SDL_GameControllerName(handle);
  Log(std::string("input: controller connected: ") + (name != nullptr ? name : "unnamed"));
}

void SdlInput::RemoveController(SDL_JoystickID id) {
  Controller* c = FindController(id);
  if (c == nullptr) return;
  // Whatever it held is let go, as if every button came up.
  c->state.Reset();
  SyncController(static_cast<int>(c - controllers_.data()));
  SDL_GameControllerClose(c->handle);
  *c = Controller();
  Log("input: controller disconnected");
}

SdlInput::Controller* SdlInput::FindController(SDL_JoystickID id) {
  for (Controller& c : controllers_) {
    // Empty slots keep id -1, which SDL also returns for an invalid device, so the handle is
    // tested too.
    if (c.handle != nullptr && c.id == id) return &c;
  }
  return nullptr;
}

int SdlInput::ControllerCount() const {
  int count = 0;
  for (const Controller& c : controllers_) count += c.handle != nullptr ? 1 : 0;
  return count;
}

void SdlInput::Hold(Key key, std::uint8_t bit, bool held) {
  std::uint8_t& mask = holders_[static_cast<std::size_t>(key)];
  // With the keyboard and the first controller holding, the mask is 3; clearing the keyboard bit
  // leaves 2, so the key stays down.
  mask = held ? (mask | bit) : (mask & ~bit);
  input_.SetKey(key, mask != 0);
}

void SdlInput::SyncController(int slot) {
  // Slot 0 gets bit value 2 and slot 6 gets 128, the top bit of the 8-bit mask.
  const std::uint8_t bit = static_cast<std::uint8_t>(kKeyboardBit << (slot + 1));
  const ControllerState& state = controllers_[slot].state;
  for (std::size_t p = 0; p < padHolders_.size(); ++p) {
    const auto pad = static_cast<PadButton>(p);
    std::uint8_t& mask = padHolders_[p];
    mask = state.HoldsPad(pad) ? (mask | bit) : (mask & ~bit);
    input_.SetPad(pad, mask != 0);
  }
  for (Key key : ControllerKeys()) {
    const bool held = state.Holds(key);
    // Compared with this controller's own bit, since another device may be holding the same key.
    const bool was = (holders_[static_cast<std::size_t>(key)] & bit) != 0;
    if (held != was) Hold(key, bit, held);
  }
}

void SdlInput::ReleaseAll() {
  // Without this reset the next button or axis event would sync the old buttons back in as held.
  for (Controller& c : controllers_) c.state.Reset();
  holders_.fill(0);
  padHolders_.fill(0);
  // A key-up that still arrives later finds Unknown here and changes nothing.
  keyboardHolds_.fill(Key::Unknown);
  input_.ReleaseAll();
  if (mouseDown_) input_.PushPointer({PointerEvent::Kind::Up, 0, mousePosition_});
  mouseDown_ = false;
  for (int i = 0; i < kMaxFingers; ++i) {
    // The same i + 1 as in HandleFinger, so the Up ends the pointer that went down.
    if (fingerActive_[i]) input_.PushPointer({PointerEvent::Kind::Up, i + 1, fingerPositions_[i]});
    fingerActive_[i] = false;
  }
}

}  // namespace engine
