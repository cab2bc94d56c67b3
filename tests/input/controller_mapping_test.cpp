/*
 * Checks how SDL controller input becomes held keyboard keys, at two levels. The free functions
 * KeyForControllerButton, AxisDirection and TriggerHeld are tried on single values; a
 * ControllerState is then fed through SetButton and SetAxis and asked through Holds. A
 * ControllerState remembers what was set before, so within a test the order of the calls is part
 * of the case.
 */
#include "engine/input/controller_mapping.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ControllerMappingTest, ButtonsHoldTheKeyboardKeysOfTheSameActions) {
  const std::pair<SDL_GameControllerButton, Key> table[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},  {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::W},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::S},
      {SDL_CONTROLLER_BUTTON_A, Key::Space},         {SDL_CONTROLLER_BUTTON_X, Key::F},
      {SDL_CONTROLLER_BUTTON_B, Key::C},             {SDL_CONTROLLER_BUTTON_Y, Key::G},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::R}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::T},
      {SDL_CONTROLLER_BUTTON_START, Key::Escape},    {SDL_CONTROLLER_BUTTON_BACK, Key::Enter},
      {SDL_CONTROLLER_BUTTON_GUIDE, Key::Unknown},   {SDL_CONTROLLER_BUTTON_LEFTSTICK, Key::Unknown},
  };
  for (const auto& [button, key] : table) {
    EXPECT_EQ(KeyForControllerButton(button), key) << SDL_GameControllerGetStringForButton(button);
    if (key == Key::Unknown) continue;
    // A fresh state for each row keeps an earlier button from holding a key in this one.
    ControllerState state;
    state.SetButton(button, true);
    // Comparing with the whole list of controller keys also catches a button that holds a second
    // key besides its own.
    for (Key other : ControllerKeys()) EXPECT_EQ(state.Holds(other), other == key) << KeyName(other);
    state.SetButton(button, false);
    EXPECT_FALSE(state.Holds(key));
  }
}

TEST(ControllerMappingTest, StickAxisHasDeadZoneAndHysteresis) {
  struct Case {
    int previous;
    float value;
    int expected;
  };
  // The direction depends on the previous one: from rest 0.45 is still 0 and 0.5 gives 1, but once
  // at 1 the stick keeps it down to 0.3 and drops it at 0.29. A hard push the other way flips at
  // once: 1 at -0.6 gives -1, with no stop at 0.
  const Case cases[] = {
      {0, 0.0f, 0},   {0, 0.29f, 0},   {0, 0.45f, 0},    {0, 0.5f, 1},    {0, -0.6f, -1},  {0, 1.0f, 1},
      {1, 0.45f, 1},  {1, 0.3f, 1},    {1, 0.29f, 0},    {1, -0.6f, -1},  {-1, -0.35f, -1}, {-1, -0.1f, 0},
      {-1, 0.9f, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AxisDirection(c.previous, c.value), c.expected) << c.previous << " at " << c.value;
  }
  // Triggers keep a band too: 0.45 does not start a hold, yet 0.35 is enough to continue one.
  EXPECT_FALSE(TriggerHeld(false, 0.45f));
  EXPECT_TRUE(TriggerHeld(false, 0.6f));
  EXPECT_TRUE(TriggerHeld(true, 0.35f));
  EXPECT_FALSE(TriggerHeld(true, 0.2f));
}

TEST(ControllerMappingTest, StickHoldsWOrSOnlyWhilePushedMoreUpOrDownThanSideways) {
  ControllerState state;
  state.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.9f);
  state.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -0.6f);  // running right, tilted up
  EXPECT_TRUE(state.Holds(Key::Right));
  // A y of -0.6 is past the dead zone, but 0.6 is less than the 0.9 sideways, so W stays up. At
  // -0.95 the vertical push is the larger one.
  EXPECT_FALSE(state.Holds(Key::W));
  state.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -0.95f);  // now mostly up: climb
  EXPECT_TRUE(state.Holds(Key::W));
  state.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f);
  state.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 0.8f);
  EXPECT_TRUE(state.Holds(Key::S));
  EXPECT_FALSE(state.Holds(Key::W));
}

TEST(ControllerMappingTest, KeyStaysHeldWhileAnyInputForItIs) {
  ControllerState state;
  state.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.8f);
  state.SetButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  // The stick lets go first; the D-pad alone must now keep Left held.
  state.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f);
  EXPECT_TRUE(state.Holds(Key::Left));
  state.SetButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  EXPECT_FALSE(state.Holds(Key::Left));

  // The stick's y grows downwards: up climbs (W), down is S.
  state.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -0.9f);
  EXPECT_TRUE(state.Holds(Key::W));
  state.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 0.9f);
  EXPECT_FALSE(state.Holds(Key::W));
  EXPECT_TRUE(state.Holds(Key::S));

  // The left shoulder and the left trigger share T, so it comes up only after both are released.
  state.SetButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  state.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f);
  state.SetButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
  EXPECT_TRUE(state.Holds(Key::T));
  state.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f);
  EXPECT_FALSE(state.Holds(Key::T));
  // The right stick and trigger do nothing.
  state.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 1.0f);
  state.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
  // S is still expected because the left stick's y was last set to 0.9 and never centred.
  for (Key key : ControllerKeys()) EXPECT_EQ(state.Holds(key), key == Key::S) << KeyName(key);
}

}  // namespace
}  // namespace engine
