/*
 * Checks the per-frame key state of Input, the clearing of its pointer and button events, and the
 * key name lookup. SetKey changes the held state and records edges, which last until the next
 * BeginFrame; a held key outlives that call. The tests therefore call BeginFrame at the point
 * where old events should vanish and read the results afterwards.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(InputTest, KeyEdgesWithinAndAcrossFrames) {
  struct Step {
    const char* what;
    std::vector<bool> changes;  // SetKey(Space, ...) calls in this frame
    bool held, pressed, released;
  };
  // One frame after another; each begins with BeginFrame.
  const Step steps[] = {
      {"press", {true}, true, true, false},
      {"hold", {}, true, false, false},
      {"repeat down is no new press", {true}, true, false, false},
      {"release", {false}, false, false, true},
      {"tap inside one frame", {true, false}, false, true, true},
      {"up while up", {false}, false, false, false},
      {"press again", {true}, true, true, false},
      {"release and press inside one frame", {false, true}, true, true, true},
  };
  // One Input serves all steps, so each row starts from the held state the row before it left. The
  // last row starts with Space down: false then true reports both edges and ends held.
  Input input;
  for (const Step& s : steps) {
    input.BeginFrame();
    for (bool down : s.changes) input.SetKey(Key::Space, down);
    EXPECT_EQ(input.GetKey(Key::Space), s.held) << s.what;
    EXPECT_EQ(input.GetKeyDown(Key::Space), s.pressed) << s.what;
    EXPECT_EQ(input.GetKeyUp(Key::Space), s.released) << s.what;
    EXPECT_FALSE(input.GetKey(Key::Up)) << "other keys are untouched";
  }
}

TEST(InputTest, ReleaseAllReportsReleasesAndFrameClearsEvents) {
  Input input;
  input.SetKey(Key::A, true);
  input.SetKey(Key::F, true);
  input.PushPointer({PointerEvent::Kind::Down, 0, {10, 20}});
  input.PushButton({"Jump", true});
  // Drops the pointer and button events but leaves A and F held, so ReleaseAll still has keys to
  // release.
  input.BeginFrame();
  EXPECT_TRUE(input.Pointers().empty());
  EXPECT_TRUE(input.Buttons().empty());
  input.ReleaseAll();
  EXPECT_FALSE(input.GetKey(Key::A));
  EXPECT_TRUE(input.GetKeyUp(Key::A));
  EXPECT_TRUE(input.GetKeyUp(Key::F));
  // G was never down, so releasing everything must not invent an edge for it.
  EXPECT_FALSE(input.GetKeyUp(Key::G));
}

TEST(InputTest, KeyNamesRoundTripIgnoringCase) {
  // Starts at 1, so the key with value 0 is left out; a later key without a name stops the test
  // here.
  for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
    const Key key = static_cast<Key>(i);
    ASSERT_FALSE(KeyName(key).empty());
    EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
  }
  EXPECT_EQ(KeyFromName("space"), Key::Space);
  EXPECT_EQ(KeyFromName("LEFT"), Key::Left);
  EXPECT_EQ(KeyFromName("Foo"), Key::Unknown);
  EXPECT_EQ(KeyFromName(""), Key::Unknown);
}

}  // namespace
}  // namespace engine
