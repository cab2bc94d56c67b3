/*
 * Checks the draw list that the UI module builds from the scene: which widgets appear, in what
 * order, and with what place, look and text. Tests build widgets through the fixture, change them,
 * then call Draw, which clears and refills one shared list, so a reference from an earlier call
 * shows the newest state. Changes to transforms and rectangles show at the next Draw, while pushed
 * input and destroyed objects need a Step first. The last test runs whole frames and counts heap
 * allocations.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "engine/render/sprite_atlas.h"
#include "tests/support/allocation_counter.h"
#include "tests/ui/ui_fixture.h"

namespace engine::testing_ui {
namespace {

class DrawTest : public UiFixture {
 protected:
  // Anchors and pivot sit at the parent's bottom-left corner, so with an unmoved, unscaled parent
  // there the command has x 10 and w 50. Shown tells images apart by red alone, so give each image
  // in a test its own red value.
  GameObject& Image(const std::string& name, GameObject* parent, Color color) {
    GameObject& o = Rect(name, parent, {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50}});
    o.AddComponent<UiImage>().color = color;
    return o;
  }
  // What each command shows: the text, or the image's red channel as a name.
  static std::vector<std::string> Shown(const DrawList& l) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < l.Size(); ++i) {
      // std::to_string prints six decimals, so a red of 0.1f becomes "image 0.100000"; expected
      // strings must use that form.
      out.push_back(l[i].kind == DrawCommand::Kind::Text ? l[i].text : "image " + std::to_string(l[i].color.r));
    }
    return out;
  }
};

TEST_F(DrawTest, WidgetsDrawInHierarchyOrderChildrenOverParents) {
  // Made first but moved under the panel last: it draws as the panel's last child.
  GameObject& top = Image("Top", nullptr, {0.5f, 0, 0, 1});
  GameObject& panel = Image("Panel", nullptr, {0.1f, 0, 0, 1});
  GameObject& first = Image("First", &panel, {0.2f, 0, 0, 1});
  // One object with both an image and a text gives two commands, the image first, so the label
  // stays readable over it.
  first.AddComponent<UiText>().SetText("label");
  GameObject& hidden = Image("Hidden", &panel, {0.3f, 0, 0, 1});
  Image("HiddenChild", &hidden, {0.4f, 0, 0, 1});
  // Only the parent is switched off, yet HiddenChild must vanish from the list with it.
  hidden.SetActive(false);
  top.transform().SetParent(&panel, false);
  Rect("Later", nullptr, {}).AddComponent<UiText>().SetText("over all");

  EXPECT_EQ(Shown(Draw()), (std::vector<std::string>{"image 0.100000", "image 0.200000", "label", "image 0.500000",
                                                      "over all"}));
  hidden.SetActive(true);
  EXPECT_EQ(Shown(Draw()), (std::vector<std::string>{"image 0.100000", "image 0.200000", "label", "image 0.300000",
                                                      "image 0.400000", "image 0.500000", "over all"}));
  // Destroyed widgets leave the list at the end of the frame.
  scene.Destroy(first);
  // Of the seven commands, First's image and label go, which leaves five.
  Step();
  EXPECT_EQ(Draw().Size(), 5u);
}

TEST_F(DrawTest, CommandsCarryPlaceLookAndText) {
  GameObject& bar = Rect("Bar", nullptr, {{0, 1}, {0, 1}, {0, 1}, {20, -20}, {200, 20}});
  UiImage& fill = bar.AddComponent<UiImage>();
  fill.color = {1, 0, 0, 0.5f};
  bar.transform().SetLocalScale({0.25f, 1, 1});
  GameObject& label = Rect("Label", nullptr, {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {300, 40}});
  UiText& text = label.AddComponent<UiText>();
  text.SetText("00042");
  text.alignment = UiText::Alignment::Right;
  text.color = {1, 1, 0, 1};
  label.transform().SetLocalScale({1, 2, 1});
  Rect("Clear", nullptr, {}).AddComponent<UiImage>().color = Color::Clear();
  Rect("Empty", nullptr, {}).AddComponent<UiText>();

  const DrawList& l = Draw();
  // A fatal check, because the lines below index the first two commands.
  ASSERT_EQ(l.Size(), 2u);  // nothing for a clear image or an empty text
  EXPECT_EQ(l[0].kind, DrawCommand::Kind::Rect);
  EXPECT_EQ(l[0].color, (Color{1, 0, 0, 0.5f}));
  // 20 from the left, 20 down from the top; a quarter of 200 wide.
  EXPECT_FLOAT_EQ(l[0].dest.x, 20);
  EXPECT_FLOAT_EQ(l[0].dest.y, 20);
  // The pivot is the top-left corner, so scaling leaves that corner in place and only narrows the
  // bar: 200 * 0.25 = 50.
  EXPECT_FLOAT_EQ(l[0].dest.w, 50);
  EXPECT_FLOAT_EQ(l[0].dest.h, 20);
  EXPECT_EQ(l[1].kind, DrawCommand::Kind::Text);
  EXPECT_EQ(l[1].text, "00042");
  EXPECT_EQ(l[1].align, TextAlign::Right);
  EXPECT_EQ(l[1].fontSize, 48);
  EXPECT_EQ(l[1].color, (Color{1, 1, 0, 1}));
  // The label's right edge is 10 in from the right of a 1280 by 720 screen, so x is 970. The y is
  // the top edge measured downwards, and the doubled height counts: 720 - 10 - 40 * 2 = 630.
  EXPECT_FLOAT_EQ(l[1].dest.x, 1280 - 10 - 300);
  EXPECT_FLOAT_EQ(l[1].dest.y, 720 - 10 - 80);
}

TEST_F(DrawTest, PicturesComeFromTheSpriteSheetsAndSwapWhilePressed) {
  GameObject& target = Target("Menu");
  UiButton& b = Button("Play", nullptr, {100, 100}, target, "Play", "Stop");
  UiImage& image = *b.gameObject().GetComponent<UiImage>();
  image.SetSprite("button_play");
  b.pressedSprite.name = "button_play_pressed";
  const SpriteFrame* normal = SpriteAtlas::Get().Find("button_play");
  const SpriteFrame* pressed = SpriteAtlas::Get().Find("button_play_pressed");
  ASSERT_NE(normal, nullptr);
  ASSERT_NE(pressed, nullptr);

  EXPECT_EQ(Draw()[0].kind, DrawCommand::Kind::Sprite);
  // Frames are compared by address, so the command must point at the atlas's own entry, not at a
  // copy.
  EXPECT_EQ(Draw()[0].frame, normal);
  // The button covers 100 to 200 on both axes, so this point is inside it. No Up follows, so the
  // button is still held when the next Draw runs.
  Down({150, 150});
  Step();
  EXPECT_EQ(Draw()[0].frame, pressed);
  // A mirrored button draws its picture flipped.
  b.gameObject().transform().SetLocalScale({-1, 1, 1});
  EXPECT_TRUE(Draw()[0].flipX);
}

TEST_F(DrawTest, AWidgetFollowsEveryChangeItsLayoutReads) {
  // A widget under two plain objects: the layout is skipped while nothing it reads changed, so
  // each change below must still reach the picture.
  GameObject& canvas = Canvas();
  GameObject& group = scene.CreateObject("Group", &canvas);  // holds no widget yet
  GameObject& holder = scene.CreateObject("Holder", &canvas);
  GameObject& widget = Image("Widget", &holder, {1, 0, 0, 1});
  ScreenRect& rect = *widget.GetComponent<ScreenRect>();
  struct Case {
    const char* change;
    std::function<void()> make;
    float x, w;  // where the widget then draws; w 0 when it does not draw
  };
  // The cases build on each other, so their order matters. After the moves, x is 5 + 20 + 10 = 35;
  // doubling the holder's scale doubles the widget's own offset, 5 + 20 + 10 * 2 = 45. With the
  // pivot on the right edge, the left edge becomes 45 - 60 * 2 = -75.
  const Case cases[] = {
      {"nothing", [] {}, 10, 50},
      {"a plain parent moves", [&] { holder.transform().SetLocalPosition({5, 0, 0}); }, 15, 50},
      {"the parent gets a parent of its own", [&] { holder.transform().SetParent(&group, false); }, 15, 50},
      {"the new grandparent moves", [&] { group.transform().SetLocalPosition({20, 0, 0}); }, 35, 50},
      {"the parent scales", [&] { holder.transform().SetLocalScale({2, 1, 1}); }, 45, 100},
      {"the size changes", [&] { rect.SetSize({60, 50}); }, 45, 120},
      {"the pivot changes", [&] { rect.SetPivot({1, 0}); }, -75, 120},
      {"the grandparent hides", [&] { group.SetActive(false); }, 0, 0},
      {"the grandparent shows again", [&] { group.SetActive(true); }, -75, 120},
  };
  for (const Case& c : cases) {
    c.make();
    const DrawList& l = Draw();
    if (c.w == 0) {
      EXPECT_EQ(l.Size(), 0u) << c.change;
      continue;
    }
    ASSERT_EQ(l.Size(), 1u) << c.change;
    EXPECT_FLOAT_EQ(l[0].dest.x, c.x) << c.change;
    EXPECT_FLOAT_EQ(l[0].dest.w, c.w) << c.change;
    // The result is read through list, the same object l refers to.
    Draw();  // and again with nothing changed
    EXPECT_FLOAT_EQ(list[0].dest.x, c.x) << c.change;
  }
}

// Counts the operations it gets without allocating.
class Counter final : public Component {
 public:
  static constexpr std::string_view kTypeName = "Counter";
  bool HandleMessage(std::string_view) override {
    ++count;
    return true;
  }
  int count = 0;
};

TEST_F(DrawTest, SteadyFramesDoNotAllocate) {
  GameObject& canvas = Canvas();
  GameObject& strip = Rect("Strip", &canvas, {{0, 0}, {0, 1}, {0, .5f}, {}, {2160, 0}});
  GameObject& bar = Image("Bar", &canvas, {1, 0, 0, 1});
  UiText* texts[3];
  for (int i = 0; i < 3; ++i) {
    GameObject& page = Image("Page" + std::to_string(i), &strip, {0, 0, 1, 1});
    texts[i] = &page.AddComponent<UiText>();
  }
  // Target's MessageLog would not do here: it appends a string for each operation, which can
  // allocate inside the counted frames.
  GameObject& target = scene.CreateObject("Controls");
  Counter& counter = target.AddComponent<Counter>();
  UiButton& button = Image("Jump", &canvas, {1, 1, 1, 1}).AddComponent<UiButton>();
  button.pressTargets = {target.Ref()};
  button.pressMessages = {"Jump"};
  button.releaseTargets = {target.Ref()};
  button.releaseMessages = {"JumpOff"};

  char digits[16];
  auto frame = [&](int n) {
    for (UiText* t : texts) {
      // Zero padding keeps the text at five characters throughout; the largest value is 64 * 37 =
      // 2368, shown as "02368".
      std::snprintf(digits, sizeof digits, "%05d", n * 37);
      t->SetText(digits);
    }
    // The scale cycles from 0 to 0.9, so the bar's layout changes each frame and every tenth frame
    // has zero width.
    bar.transform().SetLocalScale({static_cast<float>(n % 10) / 10.0f, 1, 1});
    ScreenRect& r = *strip.GetComponent<ScreenRect>();
    r.SetAnchoredPosition({r.AnchoredPosition().x - 1.0f, 0});
    // Both points lie inside the button's square from 10 to 60, and the pointer id cycles through
    // 0, 1 and 2.
    Down({30, 30}, n % 3);
    Move({31, 31}, n % 3);
    Up({31, 31}, n % 3);
    input.PushButton({"Jump", true});
    input.PushButton({"Jump", false});
    Step();
    Draw();
  };
  // Uncounted warm-up frames, so buffers that grow on first use don't fail the test.
  for (int n = 0; n < 5; ++n) frame(n);
  testing_support::StartCountingAllocations();
  for (int n = 5; n < 65; ++n) frame(n);
  // Counting stops before the comparison, so a failure message can't add to the count.
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  // Warm-up frames count here too: 5 + 60 frames with four operations each make 260.
  EXPECT_EQ(counter.count, 65 * 4);
}

}  // namespace
}  // namespace engine::testing_ui
