/*
 * Checks replay scripts from text to effect: Parse turns lines into events sorted by frame and
 * collects an error for each bad line, Load does the same from a file, and Apply plays one frame's
 * events into an Input. Errors go to a vector passed by the caller, and the good lines are still
 * returned beside them. Playback relies on BeginFrame running before Apply in each frame.
 */
#include "engine/input/scripted_input.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace engine {
namespace {

using Action = ScriptedInput::Action;

TEST(ScriptedInputTest, GoodLinesBecomeEventsInFrameOrder) {
  std::vector<std::string> errors;
  // The text mixes what the parser must accept: comments, an empty line, tabs and repeated spaces,
  // a lower-case key name, a CRLF ending, a button name with a space in it, and frames out of
  // order.
  const ScriptedInput script = ScriptedInput::Parse(
      "# run right, jump, press the pause button\n"
      "\n"
      "120 down Right\n"
      "  130\ttap   space   # jump\n"
      "200 up Right\r\n"
      "150 press Canvas/Pause Button\n"
      "151 release Canvas/Pause Button\n"
      "131 down F\n",
      "replay.txt", errors);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty vector.
  EXPECT_TRUE(errors.empty()) << errors.front();

  struct Expected {
    std::uint64_t frame;
    Action action;
    Key key;
    const char* button;
  };
  // The tap at 130 becomes a Down at 130 and an Up at 131. That Up precedes the Down of F in the
  // same frame, and the line for 200 moves to the end although it stands before 150 in the text.
  // Key events carry an empty button name, button events Key::Unknown.
  const Expected expected[] = {
      {120, Action::Down, Key::Right, ""},  {130, Action::Down, Key::Space, ""},
      {131, Action::Up, Key::Space, ""},    {131, Action::Down, Key::F, ""},
      {150, Action::Press, Key::Unknown, "Canvas/Pause Button"},
      {151, Action::Release, Key::Unknown, "Canvas/Pause Button"},
      {200, Action::Up, Key::Right, ""},
  };
  // A fatal check, since the loop indexes Events() by the expected count.
  ASSERT_EQ(script.Events().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const ScriptedInput::Event& e = script.Events()[i];
    EXPECT_EQ(e.frame, expected[i].frame) << i;
    EXPECT_EQ(e.action, expected[i].action) << i;
    EXPECT_EQ(e.key, expected[i].key) << i;
    EXPECT_EQ(e.button, expected[i].button) << i;
  }
  EXPECT_EQ(script.LastFrame(), 200u);
}

TEST(ScriptedInputTest, BadLinesNameFileLineAndProblem) {
  // The name is everything after the action, which is why 'Space Space' is one unknown key. The
  // twenty-digit frame does not fit in 64 bits and gets the same message as a malformed one. The
  // control byte is printed as an escape; its literal is split because "ce" would otherwise be
  // read as more hex digits. Of two byte-order marks only the first is dropped, so the second
  // spoils the number.
  const std::pair<const char*, const char*> cases[] = {
      {"12 down Foo", "replay.txt:1: unknown key 'Foo'"},
      {"12 hold Space", "replay.txt:1: unknown action 'hold' (down, up, tap, press or release)"},
      {"0 down Space", "replay.txt:1: the frame must be a whole number from 1, not '0'"},
      {"-3 down Space", "replay.txt:1: the frame must be a whole number from 1, not '-3'"},
      {"1.5 down Space", "replay.txt:1: the frame must be a whole number from 1, not '1.5'"},
      {"down Space", "replay.txt:1: the frame must be a whole number from 1, not 'down'"},
      {"99999999999999999999 up A", "replay.txt:1: the frame must be a whole number from 1, not '99999999999999999999'"},
      {"12", "replay.txt:1: missing action after the frame (down, up, tap, press or release)"},
      {"12 tap", "replay.txt:1: missing key name after 'tap'"},
      {"12 press   # nothing", "replay.txt:1: missing button name after 'press'"},
      {"12 down Space Space", "replay.txt:1: unknown key 'Space Space'"},
      {"12 down Sp\x01" "ce", "replay.txt:1: unknown key 'Sp\\x01ce'"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF" "1 up A", "replay.txt:1: the frame must be a whole number from 1, not '\xEF\xBB\xBF" "1'"},
  };
  for (const auto& [line, message] : cases) {
    std::vector<std::string> errors;
    const ScriptedInput script = ScriptedInput::Parse(line, "replay.txt", errors);
    ASSERT_EQ(errors.size(), 1u) << line;
    EXPECT_EQ(errors[0], message);
    EXPECT_TRUE(script.Events().empty()) << line;
  }

  // Every bad line is reported, with its own number; good lines around them are kept.
  std::vector<std::string> errors;
  const ScriptedInput script = ScriptedInput::Parse("1 down A\n# fine\n2 down Foo\n3 up A\n4 jump A\n", "lv1.txt", errors);
  EXPECT_EQ(errors, (std::vector<std::string>{"lv1.txt:3: unknown key 'Foo'",
                                              "lv1.txt:5: unknown action 'jump' (down, up, tap, press or release)"}));
  EXPECT_EQ(script.Events().size(), 2u);
}

TEST(ScriptedInputTest, ApplyDrivesInputFrameByFrame) {
  std::vector<std::string> errors;
  const ScriptedInput script = ScriptedInput::Parse(
      "2 down Right\n3 tap Space\n3 press Jump\n4 release Jump\n6 up Right\n", "replay.txt", errors);
  ASSERT_TRUE(errors.empty());

  struct Frame {
    bool right, rightUp, space, spaceDown, spaceUp;
    std::size_t buttons;
  };
  // Space, tapped at frame 3, is held for that frame alone and shows its release edge at 4. Right
  // stays held from 2 until its release at 6.
  const Frame frames[] = {
      {false, false, false, false, false, 0},  // 1
      {true, false, false, false, false, 0},   // 2
      {true, false, true, true, false, 1},     // 3
      {true, false, false, false, true, 1},    // 4
      {true, false, false, false, false, 0},   // 5
      {false, true, false, false, false, 0},   // 6
      {false, false, false, false, false, 0},  // 7
  };
  Input input;
  for (std::uint64_t f = 1; f <= std::size(frames); ++f) {
    const Frame& want = frames[f - 1];
    // Must come before Apply: called after it, it would clear the edges and button events just
    // played.
    input.BeginFrame();
    script.Apply(f, input);
    EXPECT_EQ(input.GetKey(Key::Right), want.right) << "frame " << f;
    EXPECT_EQ(input.GetKeyUp(Key::Right), want.rightUp) << "frame " << f;
    EXPECT_EQ(input.GetKey(Key::Space), want.space) << "frame " << f;
    EXPECT_EQ(input.GetKeyDown(Key::Space), want.spaceDown) << "frame " << f;
    EXPECT_EQ(input.GetKeyUp(Key::Space), want.spaceUp) << "frame " << f;
    ASSERT_EQ(input.Buttons().size(), want.buttons) << "frame " << f;
    if (want.buttons == 1) {
      EXPECT_EQ(input.Buttons()[0].button, "Jump");
      // Frame 3 carries the press of Jump and frame 4 its release.
      EXPECT_EQ(input.Buttons()[0].press, f == 3);
    }
  }
}

TEST(ScriptedInputTest, LoadReadsAFileAndNamesAMissingOne) {
  testing_support::TempDir dir;
  const std::string path = dir.Write("replays/run.txt", "5 tap L\n");
  std::vector<std::string> errors;
  const ScriptedInput script = ScriptedInput::Load(path, errors);
  EXPECT_TRUE(errors.empty());
  // The tap at 5 puts its release at 6, which is the last frame.
  EXPECT_EQ(script.LastFrame(), 6u);

  ScriptedInput::Load(dir.path() + "/nope.txt", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], dir.path() + "/nope.txt: cannot read the replay file");

  errors.clear();
  // This folder exists because run.txt was written into it above, so the message differs from that
  // for a missing path.
  ScriptedInput::Load(dir.path() + "/replays", errors);
  EXPECT_EQ(errors, std::vector<std::string>{dir.path() + "/replays: is a folder, not a replay file"});

  // A byte-order mark at the start is not part of the first line.
  errors.clear();
  const std::string marked = dir.Write("marked.txt", "\xEF\xBB\xBF" "3 tap L\n");
  // With the mark left in place, the 3 would be refused as a frame number; read properly, the tap
  // ends at 4.
  EXPECT_EQ(ScriptedInput::Load(marked, errors).LastFrame(), 4u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace engine
