/*
 * Checks how player-chosen keys and controller buttons are translated into the fixed keys the game
 * listens for, how the choices are saved and loaded, and how scripted controller input passes
 * through them. Most tests bind actions on a local ControlBindings and ask which game key a
 * physical key or button now gives. Scripted input uses the shared Active bindings instead, so
 * tests that change those must reset them.
 */
#include "engine/input/control_bindings.h"

#include <gtest/gtest.h>

#include "engine/input/scripted_input.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

class ControlBindingsTest : public ::testing::Test {
 protected:
  ControlBindingsTest() { controls.SetActions(ControlBindings::GameActions()); }
  // Resets the shared bindings, not the local ones, which end with the fixture.
  ~ControlBindingsTest() override { ControlBindings::Active().ResetToDefaults(); }
  std::size_t Index(std::string_view action) const { return controls.Find(action); }

  ControlBindings controls;
};

TEST_F(ControlBindingsTest, BindingAKeyAnotherActionHoldsSwapsTheTwo) {
  // Shoot starts on F and Jump on Space. Taking Space for Shoot hands F to Jump, so no action is
  // left without a key and no key serves two.
  controls.BindKey(Index("Shoot"), Key::Space);
  EXPECT_EQ(controls.KeyOf(Index("Shoot")), Key::Space);
  EXPECT_EQ(controls.KeyOf(Index("Jump")), Key::F);
  // The player's Space now shoots (the game's F) and F jumps.
  EXPECT_EQ(controls.GameKeyForKey(Key::Space), Key::F);
  EXPECT_EQ(controls.GameKeyForKey(Key::F), Key::Space);
  controls.BindPad(Index("Jump"), PadButton::B);
  // Buttons swap the same way: Jump takes B from Melee, and Melee gets A in return.
  EXPECT_EQ(controls.PadOf(Index("Melee")), PadButton::A);
  EXPECT_EQ(controls.GameKeyForPad(PadButton::B), Key::Space);
  controls.ResetToDefaults();
  EXPECT_EQ(controls.GameKeyForKey(Key::Space), Key::Space);
  EXPECT_EQ(controls.GameKeyForPad(PadButton::A), Key::Space);
}

TEST_F(ControlBindingsTest, AGameKeyWhoseActionMovedIsSilentAndOtherKeysPassThrough) {
  // K belongs to no action, so nothing is swapped and Space is left without one. It must then give
  // Unknown, because passing it through would still make the player jump.
  controls.BindKey(Index("Jump"), Key::K);
  EXPECT_EQ(controls.GameKeyForKey(Key::K), Key::Space);
  EXPECT_EQ(controls.GameKeyForKey(Key::Space), Key::Unknown) << "Space no longer jumps";
  EXPECT_EQ(controls.GameKeyForKey(Key::Enter), Key::Enter);
  EXPECT_EQ(controls.GameKeyForKey(Key::D), Key::D) << "the second run keys stay";
  EXPECT_EQ(controls.GameKeyForPad(PadButton::Back), Key::Enter);
  EXPECT_EQ(controls.GameKeyForPad(PadButton::LeftTrigger), Key::T);
}

TEST_F(ControlBindingsTest, TheFileKeepsTheChoicesAndABadFileLeavesTheDefaults) {
  testing_support::TempDir dir;
  const std::string path = dir.path() + "/sub/controls.json";
  EXPECT_EQ(controls.Load(path), "") << "no file yet: the defaults, and no complaint";
  controls.BindKey(Index("Grenade"), Key::Q);
  controls.BindPad(Index("Shoot"), PadButton::RightShoulder);
  // The "sub" folder does not exist in the fresh directory, so Save has to create it.
  ASSERT_TRUE(controls.Save(path));

  ControlBindings again;
  again.SetActions(ControlBindings::GameActions());
  EXPECT_EQ(again.Load(path), "");
  EXPECT_EQ(again.KeyOf(Index("Grenade")), Key::Q);
  EXPECT_EQ(again.PadOf(Index("Shoot")), PadButton::RightShoulder);
  // Shoot took RightShoulder from Sprint, which got Shoot's X in return.
  EXPECT_EQ(again.PadOf(Index("Sprint")), PadButton::X) << "the swap was saved too";

  // The text is what the file holds; the problem is what Load returns after the file's path and a
  // colon. Most problems start with the place in the JSON, such as /keys/Jump.
  struct Bad {
    const char* text;
    const char* problem;
  };
  const Bad bad[] = {
      {"{not json", "not a JSON object"},
      {R"({"keys": {"Jump": "Foo"}})", "/keys/Jump: unknown key 'Foo'"},
      {R"({"keys": {"Fly": "K"}})", "/keys/Fly: no such action"},
      {R"({"pads": {"Jump": 3}})", "/pads/Jump: expected a name"},
      {R"({"pads": {"Jump": "PadZ"}})", "/pads/Jump: unknown controller button 'PadZ'"},
      {R"({"keys": {"Jump": "F"}})", "'Jump' and 'Shoot' share a key"},
      {R"({"keys": []})", "/keys: expected an object"},
  };
  // The object still holds Grenade on Q from the good file, so finding G shows that a failed load
  // drops earlier choices too. A file giving Jump the F of Shoot is refused, while BindKey would
  // swap the two.
  for (const Bad& b : bad) {
    dir.Write("bad.json", b.text);
    EXPECT_EQ(again.Load(dir.path() + "/bad.json"), dir.path() + "/bad.json: " + b.problem) << b.text;
    EXPECT_EQ(again.KeyOf(Index("Grenade")), Key::G) << "the defaults stand: " << b.text;
    EXPECT_EQ(again.KeyOf(Index("Jump")), Key::Space) << b.text;
  }
}

TEST(ScriptedPadTest, AScriptedControllerButtonHoldsItsButtonAndTheKeyTheControlsGiveIt) {
  std::vector<std::string> errors;
  const ScriptedInput script =
      ScriptedInput::Parse("1 down PadA\n2 up PadA\n3 tap PadStart\n4 down PadNope\n", "r", errors);
  // The bad line is reported with the script's name and line number, and the other three lines
  // still apply.
  EXPECT_EQ(errors, (std::vector<std::string>{"r:4: unknown key 'PadNope'"}));
  Input input;
  script.Apply(1, input);
  EXPECT_TRUE(input.GetPadDown(PadButton::A));
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  // Ends the frame, so the press of frame 1 is no longer new when frame 2 releases it.
  input.BeginFrame();
  script.Apply(2, input);
  EXPECT_TRUE(input.GetPadUp(PadButton::A));
  EXPECT_TRUE(input.GetKeyUp(Key::Space));
  input.BeginFrame();
  // Y is Grenade's button, so Pause and Grenade swap and Start now gives G. The script was parsed
  // before this, so the binding has to be looked up when it is applied.
  ControlBindings::Active().BindPad(ControlBindings::Active().Find("Pause"), PadButton::Y);
  script.Apply(3, input);
  EXPECT_TRUE(input.GetPad(PadButton::Start));
  EXPECT_TRUE(input.GetKey(Key::G)) << "Start took Grenade's place";
  // This test has no fixture to reset the shared bindings, so it does so itself.
  ControlBindings::Active().ResetToDefaults();
}

}  // namespace
}  // namespace engine
