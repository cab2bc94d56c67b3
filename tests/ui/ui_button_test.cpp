/*
 * Checks that presses, slides and releases reach the right screen button and send its messages.
 * Tests push pointer events or named button events into the input, and Step() runs one frame over
 * them. Targets write what they hear into the shared messages list as "object.operation", which
 * tests clear between parts that must not mix. Some tests also read the log or the draw list.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/ui/ui_fixture.h"

namespace engine::testing_ui {
namespace {

using Strings = std::vector<std::string>;

// A pad of two buttons on a panel: Left covers x 100..200, Right x 250..350, both y 100..200.
class ButtonTest : public UiFixture {
 protected:
  // Canvas comes first because Pad is made under it, which gives the path "Canvas/Pad/Left" that
  // later tests use. Both buttons send StopMove on release, so a release message alone does not
  // tell which button sent it.
  ButtonTest() {
    canvas = &Canvas();
    pad = &scene.CreateObject("Pad", canvas);
    controls = &Target("Controls");
    left = &Button("Left", pad, {100, 100}, *controls, "MoveLeft", "StopMove");
    right = &Button("Right", pad, {250, 100}, *controls, "MoveRight", "StopMove");
  }
  static constexpr Vec2 kOnLeft{150, 150};
  static constexpr Vec2 kOnRight{300, 150};
  static constexpr Vec2 kOff{700, 500};

  GameObject* canvas = nullptr;
  GameObject* pad = nullptr;
  GameObject* controls = nullptr;
  UiButton* left = nullptr;
  UiButton* right = nullptr;
};

struct PointerCase {
  const char* what;
  // Each frame: the events of that frame.
  std::vector<std::vector<PointerEvent>> frames;
  // What the targets heard, frame after frame ("|" ends a frame).
  Strings expected;
};

PointerEvent Ev(PointerEvent::Kind k, Vec2 screen, int id = 0) { return {k, id, ToDrawSpace(screen)}; }
constexpr auto kDown = PointerEvent::Kind::Down;
constexpr auto kMove = PointerEvent::Kind::Move;
constexpr auto kUp = PointerEvent::Kind::Up;

TEST_F(ButtonTest, PointersPressAndReleaseButtons) {
  const Vec2 l = kOnLeft, r = kOnRight, off = kOff;
  const std::string ml = "Controls.MoveLeft", mr = "Controls.MoveRight", stop = "Controls.StopMove";
  // Sliding from Left to Right reads {ml, "|", stop, "|", "|"}: frame 1 presses Left, frame 2
  // leaves it and so releases it, and frame 3 lifts over Right, which was never pressed and sends
  // nothing.
  const PointerCase cases[] = {
      {"press and release inside", {{Ev(kDown, l)}, {Ev(kUp, l)}}, {ml, "|", stop, "|"}},
      {"press and release in one frame", {{Ev(kDown, l), Ev(kUp, l)}}, {ml, stop, "|"}},
      {"press outside", {{Ev(kDown, off)}, {Ev(kUp, l)}}, {"|", "|"}},
      {"release outside still releases", {{Ev(kDown, l)}, {Ev(kUp, off)}}, {ml, "|", stop, "|"}},
      {"slide off releases at once", {{Ev(kDown, l)}, {Ev(kMove, {160, 160})}, {Ev(kMove, off)}, {Ev(kUp, off)}},
       {ml, "|", "|", stop, "|", "|"}},
      {"slide onto the next button does not press it", {{Ev(kDown, l)}, {Ev(kMove, r)}, {Ev(kUp, r)}},
       {ml, "|", stop, "|", "|"}},
      {"two fingers hold two buttons", {{Ev(kDown, l, 1)}, {Ev(kDown, r, 2)}, {Ev(kUp, l, 1)}, {Ev(kUp, r, 2)}},
       {ml, "|", mr, "|", stop, "|", stop, "|"}},
      {"two fingers on one button press it once",
       {{Ev(kDown, l, 1), Ev(kDown, {120, 120}, 2)}, {Ev(kUp, l, 1)}, {Ev(kUp, l, 2)}},
       {ml, "|", "|", stop, "|"}},
      {"a second down without an up ends the first press", {{Ev(kDown, l)}, {Ev(kDown, r)}, {Ev(kUp, r)}},
       {ml, "|", stop, mr, "|", stop, "|"}},
      {"mouse moves without a press do nothing", {{Ev(kMove, l)}, {Ev(kUp, l)}}, {"|", "|"}},
  };
  for (const PointerCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one scene, so each starts with an empty list and must end with both buttons
    // released.
    messages.clear();
    for (const auto& frame : c.frames) {
      // A frame's events go in before its one Step(), so a press and release in the same frame
      // must both be heard ahead of the bar.
      for (const PointerEvent& e : frame) input.PushPointer(e);
      Step();
      messages.push_back("|");
    }
    EXPECT_EQ(messages, c.expected);
    EXPECT_FALSE(left->IsHeld());
    EXPECT_FALSE(right->IsHeld());
  }
}

TEST_F(ButtonTest, ClosedOrHiddenButtonsTakeNoPress) {
  left->interactable = false;
  Down(kOnLeft);
  Up(kOnLeft);
  Step();
  EXPECT_TRUE(messages.empty());

  // Left is still closed here, so the hidden pad is tried through Right.
  pad->SetActive(false);
  Down(kOnRight);
  Up(kOnRight);
  Step();
  EXPECT_TRUE(messages.empty());

  // Switched-off components count as hidden too.
  pad->SetActive(true);
  // The pad is shown again, so only the switched-off component can stop this press.
  right->SetEnabled(false);
  Down(kOnRight);
  Step();
  EXPECT_TRUE(messages.empty());
}

TEST_F(ButtonTest, HidingAHeldButtonReleasesIt) {
  Down(kOnRight);
  Step();
  EXPECT_TRUE(right->IsHeld());
  pad->SetActive(false);  // the level ended under the player's finger
  Step();
  EXPECT_EQ(messages, (Strings{"Controls.MoveRight", "Controls.StopMove"}));
  // The late lift must not send StopMove a second time: the count stays at 2.
  Up(kOnRight);
  Step();
  EXPECT_EQ(messages.size(), 2u);
}

TEST_F(ButtonTest, TheTopmostWidgetDecidesWhereAPressGoes) {
  // A pause screen drawn over the pad: its background swallows presses meant for the pad.
  GameObject& pause = Rect("Pause", canvas, {{0, 0}, {1, 1}, {.5f, .5f}, {}, {0, 0}});
  // The image has no button, yet with its default blocksPointers it takes the press. It lies over
  // the pad because Pause was made later under the same canvas.
  UiImage& dim = pause.AddComponent<UiImage>();
  Down(kOnLeft);
  Up(kOnLeft);
  Step();
  EXPECT_TRUE(messages.empty());

  // A picture that lets pointers through does not.
  dim.blocksPointers = false;
  Down(kOnLeft);
  Up(kOnLeft);
  Step();
  EXPECT_EQ(messages, (Strings{"Controls.MoveLeft", "Controls.StopMove"}));

  // An icon on a button hands its presses to the button.
  pause.SetActive(false);
  messages.clear();
  // Stretched over Left and 20 smaller each way, the icon covers 110..190 on both axes, so the
  // press at 150, 150 lands on it first.
  Rect("Arrow", &left->gameObject(), {{0, 0}, {1, 1}, {.5f, .5f}, {}, {-20, -20}}).AddComponent<UiImage>();
  Down(kOnLeft);
  Up(kOnLeft);
  Step();
  EXPECT_EQ(messages, (Strings{"Controls.MoveLeft", "Controls.StopMove"}));
}

TEST_F(ButtonTest, ReplayEventsPressButtonsByNameOrPath) {
  input.PushButton({"Left", true});
  Step();
  EXPECT_TRUE(left->IsHeld());
  input.PushButton({"Left", false});
  input.PushButton({"Canvas/Pad/Right", true});
  input.PushButton({"Canvas/Pad/Right", false});
  Step();
  EXPECT_EQ(messages, (Strings{"Controls.MoveLeft", "Controls.StopMove", "Controls.MoveRight", "Controls.StopMove"}));

  // A release without a press, and presses of hidden or closed buttons, do nothing.
  messages.clear();
  input.PushButton({"Left", false});
  right->interactable = false;
  input.PushButton({"Right", true});
  Step();
  pad->SetActive(false);
  input.PushButton({"Left", true});
  Step();
  EXPECT_TRUE(messages.empty());

  // A script naming no button says so.
  LogCapture log;
  input.PushButton({"Canvas/Pad/Jump", true});
  input.PushButton({"Jump", true});
  Step();
  EXPECT_TRUE(log.Has("warning: no screen button called 'Canvas/Pad/Jump'"));
  EXPECT_TRUE(log.Has("warning: no screen button called 'Jump'"));
}

TEST_F(ButtonTest, ByNameTheShownButtonWinsOverHiddenOnesOfTheSameName) {
  // Level pages: each page has a button "1"; only one page is shown.
  GameObject& page1 = scene.CreateObject("Page1", canvas);
  GameObject& page2 = scene.CreateObject("Page2", canvas);
  Button("1", &page1, {500, 100}, *controls, "Play1", "Up1");
  Button("1", &page2, {500, 100}, *controls, "Play2", "Up2");
  // Page1 was made first, so taking the first button called "1" would send Play1; hiding that page
  // is what makes Page2's button the match.
  page1.SetActive(false);
  input.PushButton({"1", true});
  input.PushButton({"1", false});
  Step();
  EXPECT_EQ(messages, (Strings{"Controls.Play2", "Controls.Up2"}));
}

TEST_F(ButtonTest, EachTargetGetsItsOwnMessage) {
  GameObject& menu = Target("Menu");
  GameObject& sound = Target("Sound");
  GameObject& gone = Target("Gone");
  // Made without Target(), so no component on it handles messages.
  GameObject& mute = scene.CreateObject("Mute");
  // Each target gets the message at its own index. Gone is destroyed but its entry stays, so Sound
  // must still get "Click" and not slip onto "Nothing".
  left->pressTargets = {menu.Ref(), gone.Ref(), sound.Ref(), mute.Ref()};
  left->pressMessages = {"TurnSound", "Nothing", "Click", "Click"};
  scene.Destroy(gone);
  Step();

  LogCapture log;
  Down(kOnLeft);
  Step();
  EXPECT_EQ(messages, (Strings{"Menu.TurnSound", "Sound.Click"}));
  // A message nobody handles is a scene-data mistake worth a warning.
  EXPECT_TRUE(log.Has("warning: button 'Canvas/Pad/Left': nothing on 'Mute' handles 'Click'"));
}

TEST_F(ButtonTest, ValidateWantsTargetsAndMessagesInPairs) {
  EXPECT_EQ(left->Validate(), "");
  left->releaseMessages.push_back("JumpOff");
  EXPECT_EQ(left->Validate(), "releaseTargets and releaseMessages must pair up (1 targets, 2 messages)");
  left->releaseMessages = {""};
  EXPECT_NE(left->Validate(), "");
}

TEST_F(ButtonTest, AHeldButtonLooksPressed) {
  left->gameObject().GetComponent<UiImage>()->color = {1, 0.5f, 1, 1};
  Down(kOnLeft);
  Step();
  // Draw() returns the fixture's own list and the next call clears it, so held must be read before
  // drawing again.
  const DrawList& held = Draw();
  // Canvas and pad draw nothing: the two buttons are the only commands.
  ASSERT_EQ(held.Size(), 2u);
  // While held, the color is multiplied by 0.7 with alpha left alone: 1, 0.5, 1 gives 0.7, 0.35,
  // 0.7. Left is command 0 because it was made first.
  EXPECT_EQ(held[0].color, (Color{0.7f, 0.35f, 0.7f, 1}));
  EXPECT_EQ(held[1].color, Color::White());
  Up(kOnLeft);
  Step();
  EXPECT_EQ(Draw()[0].color, (Color{1, 0.5f, 1, 1}));
}

}  // namespace
}  // namespace engine::testing_ui
