#pragma once
// Feeds the window's SDL events into the input state: keyboard keys by their physical position,
// mouse and touch as pointer events in logical pixels, and game controllers as the same keys the
// keyboard uses (engine/input/controller_mapping.h). A key held by several devices stays held
// until the last of them lets go.

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <array>
#include <cstdint>
#include <functional>

#include "engine/core/math.h"
#include "engine/input/controller_mapping.h"
#include "engine/input/input.h"

namespace engine {

// The key at a physical keyboard position, or Key::Unknown for keys the game has no name for.
Key KeyFromScancode(SDL_Scancode scancode);

class SdlInput final {
 public:
  // Turns window coordinates (as SDL reports the mouse) into logical screen pixels.
  using PointerMapping = std::function<Vec2(float x, float y)>;
  // Controllers beyond this many are ignored (they would exceed the per-key holder bits).
  static constexpr int kMaxControllers = 7;
  static constexpr int kMaxFingers = 10;

  explicit SdlInput(Input& input = Input::Current());
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Sets the window-to-logical mapping; without one, pointer positions are window coordinates.
  void SetPointerMapping(PointerMapping mapping) { toLogical_ = std::move(mapping); }
  // Starts SDL's game controller part so that pads, also those already plugged in, arrive as
  // events; false (logged) when it cannot.
  bool EnableControllers();

  // Feeds one event; returns whether it was an input event used here.
  bool HandleEvent(const SDL_Event& event);
  // Lets go of everything any device holds (the window lost focus): keys come up, and pointers
  // still down get an Up event where they were last seen.
  void ReleaseAll();
  int ControllerCount() const;

 private:
  static constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);
  static constexpr std::uint8_t kKeyboardBit = 1;

  struct Controller {
    SDL_GameController* handle = nullptr;
    SDL_JoystickID id = -1;
    ControllerState state;
  };

  bool HandleKey(const SDL_KeyboardEvent& key);
  bool HandleMouse(const SDL_Event& event);
  bool HandleFinger(const SDL_TouchFingerEvent& finger, PointerEvent::Kind kind);
  void AddController(int deviceIndex);
  void RemoveController(SDL_JoystickID id);
  Controller* FindController(SDL_JoystickID id);
  // Sets or clears one holder's bit on a key and reports the key's held state to the input.
  void Hold(Key key, std::uint8_t bit, bool held);
  // Brings the keys of controller slot to what its state holds now.
  void SyncController(int slot);
  Vec2 ToLogical(float x, float y) const;
  int FingerSlot(SDL_FingerID id, bool claim);

  Input& input_;
  PointerMapping toLogical_;
  std::array<std::uint8_t, kKeyCount> holders_{};
  // Controller bits per pad button, as holders_ keeps them per key.
  std::array<std::uint8_t, static_cast<std::size_t>(PadButton::Count)> padHolders_{};
  // The game's key each keyboard key is holding down (Unknown when up).
  std::array<Key, kKeyCount> keyboardHolds_{};
  std::array<Controller, kMaxControllers> controllers_{};
  std::array<SDL_FingerID, kMaxFingers> fingers_{};
  std::array<bool, kMaxFingers> fingerActive_{};
  std::array<Vec2, kMaxFingers> fingerPositions_{};
  bool mouseDown_ = false;
  Vec2 mousePosition_;
  int windowWidth_ = 0;
  int windowHeight_ = 0;
  bool ownsControllerSubsystem_ = false;
};

}  // namespace engine
