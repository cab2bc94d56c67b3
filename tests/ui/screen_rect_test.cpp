#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

namespace engine::testing_ui {
namespace {

constexpr float kTol = 1e-3f;

void ExpectRect(const UiRect& r, Vec2 min, Vec2 size) {
  EXPECT_NEAR(r.min.x, min.x, kTol);
  EXPECT_NEAR(r.min.y, min.y, kTol);
  EXPECT_NEAR(r.size.x, size.x, kTol);
  EXPECT_NEAR(r.size.y, size.y, kTol);
}
void ExpectAt(const GameObject& o, Vec2 p) {
  EXPECT_NEAR(o.transform().Position().x, p.x, kTol);
  EXPECT_NEAR(o.transform().Position().y, p.y, kTol);
}

struct AnchorCase {
  const char* what;
  Anchors anchors;
  Vec2 scale;
  Vec2 min, size;  // expected rectangle on the 1280 x 720 screen
  Vec2 at;         // expected transform position (the pivot)
};

class ScreenRectTest : public UiFixture {};

TEST_F(ScreenRectTest, AnchorsPlaceWidgetsOnTheScreen) {
  const AnchorCase cases[] = {
      {"pinned to the centre", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}}, {1, 1},
       {590, 335}, {100, 50}, {640, 360}},
      {"bottom-left corner, offset", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {1, 1},
       {10, 20}, {100, 50}, {10, 20}},
      {"top-right corner, offset inwards", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}}, {1, 1},
       {1170, 660}, {100, 50}, {1270, 710}},
      {"stretched over the screen", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}}, {1, 1},
       {0, 0}, {1280, 720}, {640, 360}},
      {"stretched, 10 pixels in", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}}, {1, 1},
       {10, 10}, {1260, 700}, {640, 360}},
      {"strip along the top", {{0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 80}}, {1, 1},
       {0, 640}, {1280, 80}, {640, 720}},
      {"bar at half scale keeps its left end", {{0, 1}, {0, 1}, {0, .5f}, {20, -30}, {200, 20}}, {.5f, 1},
       {20, 680}, {100, 20}, {20, 690}},
      {"mirrored keeps its rectangle", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}}, {-1, 1},
       {590, 335}, {100, 50}, {640, 360}},
  };
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& o = Rect(c.what, nullptr, c.anchors);
    o.transform().SetLocalScale({c.scale.x, c.scale.y, 1});
    ui.Layout();
    ExpectRect(o.GetComponent<ScreenRect>()->Rect(), c.min, c.size);
    ExpectAt(o, c.at);
  }
}

TEST_F(ScreenRectTest, ChildrenLayOutInsideTheirParentAndFollowIt) {
  GameObject& panel = Rect("Panel", nullptr, {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 0}, {400, 300}});
  // Top-left corner of the panel, 10 pixels in.
  GameObject& icon = Rect("Icon", &panel, {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 50}});
  // Fills the icon, 5 pixels in.
  GameObject& glow = Rect("Glow", &icon, {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-10, -10}});
  ui.Layout();
  ExpectRect(panel.GetComponent<ScreenRect>()->Rect(), {540, 210}, {400, 300});
  ExpectRect(icon.GetComponent<ScreenRect>()->Rect(), {550, 450}, {50, 50});
  ExpectRect(glow.GetComponent<ScreenRect>()->Rect(), {555, 455}, {40, 40});

  // A page strip slides by its anchored x: the transform moves at once, children at the next layout.
  panel.GetComponent<ScreenRect>()->SetAnchoredPosition({-620, 0});
  ExpectAt(panel, {20, 360});
  ui.Layout();
  ExpectRect(icon.GetComponent<ScreenRect>()->Rect(), {-170, 450}, {50, 50});
  ExpectRect(glow.GetComponent<ScreenRect>()->Rect(), {-165, 455}, {40, 40});

  // A scaled parent scales its children's rectangles and offsets about its pivot.
  panel.transform().SetLocalScale({0.5f, 0.5f, 1});
  ui.Layout();
  ExpectRect(panel.GetComponent<ScreenRect>()->Rect(), {-80, 285}, {200, 150});
  ExpectRect(icon.GetComponent<ScreenRect>()->Rect(), {-75, 405}, {25, 25});
}

TEST_F(ScreenRectTest, PlainObjectsInBetweenCarryTheLayoutAlong) {
  GameObject& canvas = Canvas();
  GameObject& group = scene.CreateObject("Group", &canvas);  // no widget: placed by its transform
  group.transform().SetLocalPosition({30, -40, 0});
  GameObject& label = Rect("Label", &group, {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {80, 20}});
  ui.Layout();
  ExpectRect(label.GetComponent<ScreenRect>()->Rect(), {630, 310}, {80, 20});
}

TEST_F(ScreenRectTest, TransformMovesByGameCodeAreKeptAndReadBack) {
  GameObject& canvas = Canvas();
  GameObject& w = Rect("W", &canvas, {{0, 0}, {0, 0}, {.5f, .5f}, {100, 100}, {40, 40}});
  ui.Layout();
  // Game code puts the widget at a converted screen point.
  w.transform().SetPosition({300, 200, 10});
  ScreenRect& r = *w.GetComponent<ScreenRect>();
  EXPECT_NEAR(r.AnchoredPosition().x, 300, kTol);
  EXPECT_NEAR(r.AnchoredPosition().y, 200, kTol);
  ui.Layout();
  ExpectAt(w, {300, 200});
  EXPECT_NEAR(w.transform().Position().z, 10, kTol);
  ExpectRect(r.Rect(), {280, 180}, {40, 40});
  // Moving the canvas (a letter-box change, say) keeps the widget anchored to it.
  canvas.GetComponent<ScreenRect>()->SetAnchoredPosition({0, 50});
  ui.Layout();
  ExpectAt(w, {300, 250});
  EXPECT_NEAR(r.AnchoredPosition().y, 200, kTol);
}

TEST_F(ScreenRectTest, FloatingTextSitsAtItsScreenPointUnderTheScreens) {
  GameObject& canvas = Canvas();
  GameObject& menu = scene.CreateObject("MenuManager", &canvas);
  Step();  // the screens are up before anything scores
  // As a score label is made: an instance under the menu object, at a point from the camera.
  GameObject& label = scene.CreateObject("FloatingText");
  label.transform().SetParent(&menu, false);
  label.transform().SetPosition({400, 500, 10});
  UiText& text = scene.CreateObject("Text", &label).AddComponent<UiText>();
  text.SetText("+100");
  GameObject& box = Rect("Box", &label, {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 10}, {60, 20}});
  box.AddComponent<UiImage>();
  const DrawList& l = Draw();
  ASSERT_EQ(l.Size(), 2u);
  // A text without a rectangle is a point at its position: y 500 up is 220 down.
  EXPECT_EQ(l[0].kind, DrawCommand::Kind::Text);
  EXPECT_NEAR(l[0].dest.x, 400, kTol);
  EXPECT_NEAR(l[0].dest.y, 220, kTol);
  EXPECT_EQ(l[0].dest.w, 0.0f);
  // A rectangle under the label is anchored on the label's point.
  EXPECT_NEAR(l[1].dest.x, 370, kTol);
  EXPECT_NEAR(l[1].dest.y, 200, kTol);
}

TEST(UiRectTest, BottomLeftScreenAndTopLeftDrawSpaceMirrorEachOther) {
  EXPECT_EQ(ToDrawSpace(Vec2{0, 0}), (Vec2{0, 720}));
  EXPECT_EQ(ToDrawSpace(Vec2{1280, 720}), (Vec2{1280, 0}));
  EXPECT_EQ(FromDrawSpace(Vec2{100, 20}), (Vec2{100, 700}));
  const PixelRect d = ToDrawSpace(UiRect{{10, 20}, {100, 50}});
  EXPECT_EQ(d.x, 10.0f);
  EXPECT_EQ(d.y, 650.0f);  // the widget's top edge, 70 up, is 650 down
  EXPECT_EQ(d.w, 100.0f);
  EXPECT_EQ(d.h, 50.0f);
  // Far edges are open, so neighbouring buttons never share a point.
  const UiRect r{{0, 0}, {10, 10}};
  EXPECT_TRUE(r.Contains({0, 0}));
  EXPECT_FALSE(r.Contains({10, 5}));
}

TEST(ScreenRectFieldsTest, ValidateRejectsAnchorsOutsideOrCrossed) {
  ScreenRect r;
  EXPECT_EQ(r.Validate(), "");
  r.SetAnchorMax({1.5f, 1});
  EXPECT_NE(r.Validate(), "");
  r.SetAnchorMax({0.2f, 1});
  r.SetAnchorMin({0.5f, 0});
  EXPECT_NE(r.Validate(), "");
}

}  // namespace
}  // namespace engine::testing_ui
