/*
 * Feeds hand-made SDL events, and the events of a virtual joystick, into SdlInput and reads the
 * outcome from the Input it was built on. Keys pass through the active ControlBindings, the mouse
 * and fingers become numbered pointers in logical pixels, and a controller holds keys alongside
 * the keyboard. HandleEvent returns false for events it has no use for. Edges and pointer events
 * pile up until BeginFrame, so the tests call it wherever a new frame should start.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/control_bindings.h"

namespace engine {
namespace {

SDL_Event KeyEvent(SDL_Scancode scancode, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = scancode;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// The default device 0 stands for a real mouse; SDL marks mouse events made from touches with
// SDL_TOUCH_MOUSEID instead.
SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window, from 0 to 1, not in pixels as for the
// mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event WindowEvent(Uint8 what, int w = 0, int h = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = w;
  e.window.data2 = h;
  return e;
}

TEST(SdlInputTest, ScancodesNameThePlayersKeys) {
  // Return and the keypad's Enter share one Key, while Caps Lock stands for scancodes without any.
  const std::pair<SDL_Scancode, Key> table[] = {
      {SDL_SCANCODE_A, Key::A},         {SDL_SCANCODE_D, Key::D},          {SDL_SCANCODE_W, Key::W},
      {SDL_SCANCODE_Z, Key::Z},         {SDL_SCANCODE_1, Key::Num1},       {SDL_SCANCODE_9, Key::Num9},
      {SDL_SCANCODE_0, Key::Num0},      {SDL_SCANCODE_LEFT, Key::Left},    {SDL_SCANCODE_UP, Key::Up},
      {SDL_SCANCODE_SPACE, Key::Space}, {SDL_SCANCODE_RETURN, Key::Enter}, {SDL_SCANCODE_KP_ENTER, Key::Enter},
      {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_F1, Key::F1},      {SDL_SCANCODE_F11, Key::F11},
      {SDL_SCANCODE_LALT, Key::LeftAlt}, {SDL_SCANCODE_CAPSLOCK, Key::Unknown},
  };
  for (const auto& [scancode, key] : table) {
    EXPECT_EQ(KeyFromScancode(scancode), key) << SDL_GetScancodeName(scancode);
  }
}

TEST(SdlInputTest, KeyboardEventsSetKeysAndIgnoreAutoRepeat) {
  Input input;
  SdlInput sdl(input);
  EXPECT_TRUE(sdl.HandleEvent(KeyEvent(SDL_SCANCODE_SPACE, true)));
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  // Clears the first press edge, so a repeat wrongly taken for a new press would show up below.
  input.BeginFrame();
  sdl.HandleEvent(KeyEvent(SDL_SCANCODE_SPACE, true, true));
  EXPECT_TRUE(input.GetKey(Key::Space));
  EXPECT_FALSE(input.GetKeyDown(Key::Space));
  // A tap between two frames shows both edges.
  sdl.HandleEvent(KeyEvent(SDL_SCANCODE_F, true));
  sdl.HandleEvent(KeyEvent(SDL_SCANCODE_F, false));
  EXPECT_TRUE(input.GetKeyDown(Key::F));
  EXPECT_TRUE(input.GetKeyUp(Key::F));
  EXPECT_FALSE(sdl.HandleEvent(KeyEvent(SDL_SCANCODE_CAPSLOCK, true)));

  // Focus lost: held keys come up, because their key-up will never arrive.
  input.BeginFrame();
  sdl.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(input.GetKey(Key::Space));
  EXPECT_TRUE(input.GetKeyUp(Key::Space));
}

TEST(SdlInputTest, ThePlayersControlsTurnTheirKeysIntoTheGamesKeys) {
  // The bindings are reached through Active() and outlive this test's SdlInput, so the reset at
  // the end keeps K from staying bound to Jump in later tests.
  ControlBindings& controls = ControlBindings::Active();
  controls.BindKey(controls.Find("Jump"), Key::K);
  Input input;
  SdlInput sdl(input);
  sdl.HandleEvent(KeyEvent(SDL_SCANCODE_K, true));
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  EXPECT_FALSE(input.GetKey(Key::K));
  EXPECT_EQ(input.PhysicalKeyDown(), Key::K) << "the controls screen sees the key itself";
  // Changed while held: the release still reaches the key the press went to.
  controls.ResetToDefaults();
  // K no longer means Jump at this point. The release must still go to Space, or Space would stay
  // held for good.
  sdl.HandleEvent(KeyEvent(SDL_SCANCODE_K, false));
  EXPECT_TRUE(input.GetKeyUp(Key::Space));
  input.BeginFrame();
  // Bound again to try the other side: with Jump on K, the physical Space key must not reach
  // Key::Space.
  controls.BindKey(controls.Find("Jump"), Key::K);
  sdl.HandleEvent(KeyEvent(SDL_SCANCODE_SPACE, true));
  EXPECT_FALSE(input.GetKey(Key::Space)) << "Space jumps no more";
  sdl.HandleEvent(KeyEvent(SDL_SCANCODE_SPACE, false));
  controls.ResetToDefaults();
}

TEST(SdlInputTest, MouseAndFingersBecomePointersInLogicalPixels) {
  Input input;
  SdlInput sdl(input);
  // As a letter-boxed window would map: half size, shifted down by 40.
  sdl.SetPointerMapping([](float x, float y) { return Vec2(x * 0.5f, (y - 40.0f) * 0.5f); });
  // Finger fractions need the window size to become pixels: 0.5 and 0.25 of 1000 by 800 are (500,
  // 200), which the mapping turns into (250, 80).
  sdl.HandleEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 800));

  sdl.HandleEvent(MouseButton(true, 200, 140));
  EXPECT_FALSE(sdl.HandleEvent(MouseButton(true, 1, 1, SDL_BUTTON_RIGHT)));
  // A touch already arrives as a finger event; accepting its mouse copy too would report it twice.
  EXPECT_FALSE(sdl.HandleEvent(MouseButton(true, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
  sdl.HandleEvent(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
  sdl.HandleEvent(Finger(SDL_FINGERDOWN, 12, 0.1f, 0.05f));
  sdl.HandleEvent(Finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
  // Finger 77 has gone up and freed pointer 1, so finger 99 gets that id while finger 12 keeps 2.
  sdl.HandleEvent(Finger(SDL_FINGERDOWN, 99, 0.0f, 0.05f));
  EXPECT_FALSE(sdl.HandleEvent(Finger(SDL_FINGERMOTION, 5, 0.0f, 0.0f))) << "a finger never put down";

  struct Expected {
    PointerEvent::Kind kind;
    int id;
    Vec2 position;
  };
  // The mouse is pointer 0 and its (200, 140) maps to (100, 50). The refused events leave no
  // entry, so five remain.
  const Expected expected[] = {
      {PointerEvent::Kind::Down, 0, {100, 50}},
      {PointerEvent::Kind::Down, 1, {250, 80}},
      {PointerEvent::Kind::Down, 2, {50, 0}},
      {PointerEvent::Kind::Up, 1, {250, 80}},
      // The freed slot is taken by the next finger.
      {PointerEvent::Kind::Down, 1, {0, 0}},
  };
  ASSERT_EQ(input.Pointers().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const PointerEvent& e = input.Pointers()[i];
    EXPECT_EQ(e.kind, expected[i].kind) << i;
    EXPECT_EQ(e.pointerId, expected[i].id) << i;
    EXPECT_FLOAT_EQ(e.position.x, expected[i].position.x) << i;
    EXPECT_FLOAT_EQ(e.position.y, expected[i].position.y) << i;
  }

  // Focus lost: every pointer still down comes up where it was.
  input.BeginFrame();
  sdl.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  // Still down are the mouse as 0, finger 99 as 1 and finger 12 as 2, and their releases come in
  // that order.
  ASSERT_EQ(input.Pointers().size(), 3u);
  for (const PointerEvent& e : input.Pointers()) EXPECT_EQ(e.kind, PointerEvent::Kind::Up);
  EXPECT_EQ(input.Pointers()[0].pointerId, 0);
  EXPECT_EQ(input.Pointers()[2].pointerId, 2);
}

// A virtual pad of SDL's own stands in for a plugged-in controller.
class SdlControllerTest : public ::testing::Test {
 protected:
  // The hint lets joystick events through without a focused window. The result is stored rather
  // than asserted because a fatal gtest check cannot be used in a constructor.
  SdlControllerTest() {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ready_ = sdl_.EnableControllers();
  }
  // Runs before the members are destroyed. A device_ of -1 means nothing is attached, either
  // because Attach was not called or because the test has unplugged the pad itself.
  ~SdlControllerTest() override {
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
  }

  // Plugs in the pad and waits for SdlInput to open it. Its axis and button counts cover SDL's
  // full controller enums, so Button and Axis can pass an enum value as the raw index. A failed
  // ASSERT here leaves only this helper, not the calling test.
  void Attach() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    device_ = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device_, 0) << SDL_GetError();
    Pump();
    ASSERT_EQ(sdl_.ControllerCount(), 1);
    // Finds only joysticks that are already open, so it has to follow the Pump that delivers the
    // device-added event.
    joystick_ = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_));
    ASSERT_NE(joystick_, nullptr);
  }
  void Button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    Pump();
  }
  void Axis(SDL_GameControllerAxis a, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, a, value);
    Pump();
  }
  // Setting a virtual button or axis only stores the value; SDL_JoystickUpdate turns it into
  // events, which are then drained into sdl_.
  void Pump() {
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) sdl_.HandleEvent(e);
  }

  LogCapture log_;
  Input input_;
  // Declared after input_ because it is built on it, and so destroyed before it.
  SdlInput sdl_{input_};
  bool ready_ = false;
  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

TEST_F(SdlControllerTest, PadAndKeyboardHoldTheSameKeys) {
  ASSERT_TRUE(ready_);
  Attach();
  EXPECT_TRUE(log_.Has("input: controller connected: test pad"));

  Button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(input_.GetKeyDown(Key::Space));
  EXPECT_TRUE(input_.GetPadDown(PadButton::A)) << "the button itself, for the menus";
  // The keyboard holds Space too; letting go of the pad keeps it held.
  sdl_.HandleEvent(KeyEvent(SDL_SCANCODE_SPACE, true));
  input_.BeginFrame();
  // The pad lets go while the keyboard still holds Space, so no release edge may appear until the
  // keyboard's key-up below.
  Button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_TRUE(input_.GetKey(Key::Space));
  EXPECT_FALSE(input_.GetKeyUp(Key::Space));
  sdl_.HandleEvent(KeyEvent(SDL_SCANCODE_SPACE, false));
  EXPECT_TRUE(input_.GetKeyUp(Key::Space));

  input_.BeginFrame();
  // Axis values run to 32767, so 30000 is about 0.92 and well past the dead zone. The 12000
  // further down is about 0.37, too little to start a hold but enough to keep one.
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  EXPECT_TRUE(input_.GetKeyDown(Key::Right));
  EXPECT_TRUE(input_.GetPad(PadButton::Right)) << "the stick holds the D-pad's direction";
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 12000);  // inside the hysteresis band: still held
  EXPECT_TRUE(input_.GetKey(Key::Right));
  Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  EXPECT_TRUE(input_.GetKey(Key::T));

  // Unplugging lets go of everything it held.
  input_.BeginFrame();
  SDL_JoystickDetachVirtual(device_);
  // Marks the pad as gone so that the destructor does not detach it a second time.
  device_ = -1;
  // Delivers the removal event; until then SdlInput still counts the controller and holds Right
  // from the stick and T from the shoulder.
  Pump();
  EXPECT_EQ(sdl_.ControllerCount(), 0);
  EXPECT_TRUE(input_.GetKeyUp(Key::Right));
  EXPECT_TRUE(input_.GetKeyUp(Key::T));
  EXPECT_FALSE(input_.GetKey(Key::Right));
  EXPECT_TRUE(log_.Has("input: controller disconnected"));
}

}  // namespace
}  // namespace engine
