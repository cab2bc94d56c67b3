/*
 * Builds small scenes, lets RenderModule turn them into a draw list, and checks the order, pixel
 * placement and flags of the commands. Names() rebuilds the list from the current scene, so it has
 * to run after each change and before list[i] is read. The background rectangle is command 0,
 * which makes the first visible item command 1. World (0, 0) lies at pixel (640, 360), one unit is
 * 72 pixels, and y grows downward in the list, unlike the camera's screen points.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_module.h"
#include "engine/render/screen_overlay.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_sheet.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/tile_map.h"

namespace engine {
namespace {

// The frame pointer is untyped, so this cast holds only for commands whose frame is a SpriteFrame.
// NameOf sorts out lines, overlays and rectangles before it gets here.
const SpriteFrame* FrameOf(const DrawCommand& c) { return static_cast<const SpriteFrame*>(c.frame); }
std::string NameOf(const DrawCommand& c) {
  if (c.kind == DrawCommand::Kind::Line) return "line";
  if (c.kind == DrawCommand::Kind::Overlay) return "overlay";
  if (c.kind == DrawCommand::Kind::Rect) return "rect";
  // A command without a frame gives "?" instead of a null access.
  return FrameOf(c) != nullptr ? FrameOf(c)->name : "?";
}

class DrawListTest : public ::testing::Test {
 protected:
  DrawListTest() {
    GameObject& cam = scene.CreateObject("Camera");
    cam.transform().SetPosition({0, 0, -10});
    camera = &cam.AddComponent<Camera>();
    camera->orthographicSize = 5.0f;  // 72 px per unit
  }
  // The object is named after its frame. The returned reference lets a test change the sprite and
  // rebuild the list.
  SpriteRenderer& AddSprite(const char* frame, Vec3 at, int order = 0) {
    GameObject& o = scene.CreateObject(frame);
    o.transform().SetPosition(at);
    auto& s = o.AddComponent<SpriteRenderer>();
    s.sprite.name = frame;
    s.sortingOrder = order;
    return s;
  }
  // Clears first, as the same list is reused for each build. Command references taken before this
  // call must be fetched again afterwards.
  std::vector<std::string> Names() {
    list.Clear();
    scene.Module<RenderModule>().BuildDrawList(list);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.Size(); ++i) names.push_back(NameOf(list[i]));
    return names;
  }
  Scene scene{"Test"};
  Camera* camera = nullptr;
  DrawList list;
};

TEST_F(DrawListTest, BackgroundThenSortingOrderThenCreationOrderCulledToTheView) {
  AddSprite("coin_0", {0, 0, 0}, 2);
  AddSprite("coin_1", {1, 0, 0}, -1);
  AddSprite("coin_2", {2, 0, 0}, 2);
  AddSprite("coin_3", {30, 0, 0}, 0);  // outside the view
  AddSprite("coin_4", {3, 0, 0}, 0);
  GameObject& rope = scene.CreateObject("Rope");
  auto& line = rope.AddComponent<LineRenderer>();
  line.positions = {{0, 0, 0}, {1, 1, 0}};
  line.sortingOrder = 1;
  // Orders -1, 0, 1, 2 follow the background, with the line sorted among the sprites by the same
  // number. coin_0 and coin_2 share order 2 and keep their creation order. coin_3 at x = 30 is far
  // beyond the right edge at 8.89 and yields no command.
  EXPECT_EQ(Names(), (std::vector<std::string>{"rect", "coin_1", "coin_4", "line", "coin_0", "coin_2"}));
  EXPECT_EQ(list[0].color, camera->backgroundColor);
}

TEST_F(DrawListTest, SpritePlacementFlipAndRotation) {
  // player_idle_0: 64 x 64 px at 32 px per unit, pivot at the bottom centre.
  SpriteRenderer& s = AddSprite("player_idle_0", {1, -1, 0});
  s.color = {1, 0.5f, 0.5f, 0.25f};
  ASSERT_EQ(Names().size(), 2u);
  const DrawCommand& c = list[1];
  // 2 x 2 units = 144 x 144 px, feet at world (1, -1) = screen (712, 432).
  EXPECT_NEAR(c.dest.x, 712 - 72, 1e-3);
  EXPECT_NEAR(c.dest.y, 432 - 144, 1e-3);
  EXPECT_NEAR(c.dest.w, 144, 1e-3);
  EXPECT_NEAR(c.dest.h, 144, 1e-3);
  EXPECT_EQ(c.color, s.color);
  EXPECT_FALSE(c.flipX);

  // Facing left by a negative scale, half as tall, turned 90 degrees counter-clockwise.
  s.transform().SetLocalScale({-1, 0.5f, 1});
  s.transform().SetRotation(90);
  // Rebuilds the list; only then does command 1 show the new scale and rotation.
  Names();
  const DrawCommand& t = list[1];
  EXPECT_TRUE(t.flipX);
  EXPECT_FALSE(t.flipY);
  // World angles run counter-clockwise and screen angles clockwise, hence the changed sign. The
  // rectangle keeps its unturned width and height, and only its centre follows the rotation about
  // the feet.
  EXPECT_NEAR(t.rotation, -90, 1e-4);  // clockwise on screen
  EXPECT_NEAR(t.dest.w, 144, 1e-3);
  EXPECT_NEAR(t.dest.h, 72, 1e-3);
  // The centre sits half the height (0.5 units) from the feet along the turned up axis: world (0.5, -1).
  EXPECT_NEAR(t.dest.x + t.dest.w / 2, 640 + 0.5f * 72, 1e-3);
  EXPECT_NEAR(t.dest.y + t.dest.h / 2, 360 + 72, 1e-3);

  // The flag and the sign of the scale combine as an exclusive or: one of them mirrors the
  // picture, both cancel out.
  s.flipX = true;  // flipping twice shows it unflipped
  Names();
  EXPECT_FALSE(list[1].flipX);
}

TEST_F(DrawListTest, TiledBackgroundCarriesOffsetAndRepeats) {
  SpriteRenderer& bg = AddSprite("bg_sky", {0, 0, 0}, -10);  // 640 x 360 px: 20 x 11.25 units
  bg.drawMode = SpriteDrawMode::Tiled;
  bg.size = {40, 11.25f};
  bg.uvOffset = {0.5f, 0};
  Names();
  ASSERT_EQ(list.Size(), 2u);
  // Repeats are the drawn size over the picture's own size: 40 / 20 = 2 across and 11.25 / 11.25 =
  // 1 down.
  EXPECT_NEAR(list[1].tiling.x, 2.0f, 1e-5);
  EXPECT_NEAR(list[1].tiling.y, 1.0f, 1e-5);
  EXPECT_NEAR(list[1].dest.w, 40 * 72, 1e-2);
  EXPECT_EQ(list[1].uvOffset, (Vec2{0.5f, 0}));
}

TEST_F(DrawListTest, TileMapsPickEdgeFramesAndDrawBehindSpritesOfTheSameOrder) {
  AddSprite("coin_0", {0, 0, 0});
  GameObject& level = scene.CreateObject("Level");
  level.transform().SetPosition({-2, -2, 0});
  auto& map = level.AddComponent<TileMap>();
  // Rows are written top first, but tiles are numbered and drawn from the bottom row up, left to
  // right. The suffix lists the open sides: the lower left tile has ground above and to the right,
  // so it is left_bottom. The platform above the right column does not close that tile's top,
  // which stays top_right. A platform tile with no neighbour in its run uses through_mid.
  map.rows = {"  =", "###", "###"};
  ASSERT_EQ(map.Parse(), "");
  EXPECT_EQ(Names(), (std::vector<std::string>{"rect", "ground_left_bottom", "ground_bottom", "ground_right_bottom",
                                               "ground_top_left", "ground_top", "ground_top_right", "through_mid",
                                               "coin_0"}));
  // Tile (0, 0) covers world [-2, -1] x [-2, -1].
  EXPECT_NEAR(list[1].dest.x, 640 - 2 * 72, 1e-3);
  // The rectangle starts at the tile's top edge, world y = -1, which is 360 + 72 = 432 on screen.
  EXPECT_NEAR(list[1].dest.y, 360 + 72, 1e-3);
  EXPECT_NEAR(list[1].dest.w, 72, 1e-3);
}

// Each world look names its frames "<look>_..." and a level picks them in its legend, one line per
// symbol, as docs/levels.md lists them; every family the tile drawing resolves must be complete.
TEST_F(DrawListTest, EveryWorldLookDrawsItsOwnTilesFromTheLegend) {
  const SpriteAtlas& atlas = SpriteAtlas::Get();
  for (const std::string look : {"cave", "castle"}) {
    SCOPED_TRACE(look);
    const std::string p = look + "_";
    // Four sides, each open or closed, make 16 combinations, from fill with none open to all four.
    // Names put the sides in the fixed order top, left, right, bottom, so a frame named in another
    // order would not be found.
    for (const char* sides : {"fill", "top", "left", "right", "bottom", "top_left", "top_right", "top_bottom",
                              "left_right", "left_bottom", "right_bottom", "top_left_right", "top_left_bottom",
                              "top_right_bottom", "left_right_bottom", "top_left_right_bottom"}) {
      EXPECT_NE(atlas.Find(p + "ground_" + sides), nullptr) << sides;
    }
    for (const char* frame : {"through_left", "through_mid", "through_right", "slope_up", "slope_down", "ladder",
                              "ladder_top", "water_body", "brick", "stone"}) {
      EXPECT_NE(atlas.Find(p + frame), nullptr) << frame;
    }
    // Fatal, because the next line dereferences the result.
    ASSERT_NE(atlas.FindAnimation(p + "water_surface"), nullptr);
    EXPECT_EQ(atlas.FindAnimation(p + "water_surface")->frames.size(), 4u);

    GameObject& level = scene.CreateObject("Level " + look);
    level.transform().SetPosition({-4, -3, 0});
    auto& map = level.AddComponent<TileMap>();
    map.legend = {"# solid layer=Ground sprite=" + p + "ground", "B solid layer=Ground sprite=" + p + "brick",
                  "= through tag=Through layer=Platform sprite=" + p + "through",
                  "/ slope_up layer=Ground sprite=" + p + "slope_up",
                  "H ladder tag=Ladder layer=Trigger sprite=" + p + "ladder",
                  "w water tag=Water layer=Water sprite=" + p + "water_surface"};
    map.rows = {"H===", "/#Bw"};
    ASSERT_EQ(map.Validate(), "");
    std::vector<std::string> tiles;
    for (const std::string& name : Names()) {
      if (name.rfind(p, 0) == 0) tiles.push_back(name.substr(p.size()));
    }
    // Bottom row first. The ground tile sits between a slope and a brick, which both close its
    // sides, while the platform above and the map's edge below leave top and bottom open. The
    // platform run starts beside the ladder, so its first tile is a left end. Brick names a single
    // frame and gets no edge suffix.
    EXPECT_EQ(tiles, (std::vector<std::string>{"slope_up", "ground_top_bottom", "brick", "water_surface_0",
                                               "ladder", "through_left", "through_mid", "through_right"}));
    // The next look needs a scene without this map. The step lets the removal take effect, and its
    // zero length adds no time.
    scene.Destroy(level);
    scene.Step(0.0f);
  }
}

TEST_F(DrawListTest, FlippedTilesDrawMirroredAndTurned) {
  // Flips as a map editor stores them: left-right, top-bottom, and the diagonal applied first.
  const struct {
    const char* flip;
    bool flipX, flipY;
    float rotation;
  } cases[] = {
      {"h", true, false, 0}, {"v", false, true, 0}, {"hv", true, true, 0}, {"d", false, true, 90},
      {"hd", false, false, 90}, {"vd", false, false, 270}, {"hvd", true, false, 90},
  };
  // The flip comes first, then the clockwise turn. For "d", the top right corner must land at the
  // bottom left: flipY takes it to the bottom right, and the quarter turn takes it on to the
  // bottom left. With "hd" the left-right flip after the diagonal leaves a plain quarter turn, so
  // both flags are false.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flip);
    GameObject& level = scene.CreateObject("Level");
    auto& map = level.AddComponent<TileMap>();
    map.legend = {std::string("x solid sprite=block_brick flip=") + c.flip};
    map.rows = {"x"};
    ASSERT_EQ(map.Parse(), "");
    EXPECT_EQ(Names(), (std::vector<std::string>{"rect", "block_brick"}));
    EXPECT_EQ(list[1].flipX, c.flipX);
    EXPECT_EQ(list[1].flipY, c.flipY);
    EXPECT_FLOAT_EQ(list[1].rotation, c.rotation);
    scene.Destroy(level);
    scene.Step(0.0f);
  }
  // Parsing needs no scene or object. An unknown flip letter comes back as an error text.
  TileMap bad;
  bad.legend = {"x solid flip=q"};
  EXPECT_NE(bad.Parse().find("expected letters h, v, d"), std::string::npos);
}

TEST_F(DrawListTest, AParallaxGridIsDrawnShiftedByItsShareOfTheView) {
  GameObject& level = scene.CreateObject("Far");
  auto& map = level.AddComponent<TileMap>();
  map.rows = {"B"};
  ASSERT_EQ(map.Parse(), "");
  const float at = 640;  // tile (0, 0) spans world x 0..1: its left edge is the screen's middle
  Names();
  EXPECT_NEAR(list[1].dest.x, at, 1e-3);
  // Half speed, lined up when the view is centred on x = 4: the view at 0 sees it 2 units left.
  map.parallaxFactor = {0.5f, 1.0f};
  map.parallaxOrigin = {4.0f, 0.0f};
  Names();
  EXPECT_NEAR(list[1].dest.x, at - 2 * 72, 1e-3);
  EXPECT_NEAR(list[1].dest.y, 360 - 72, 1e-3);
}

TEST_F(DrawListTest, WorldTextIsLaidOutInItsBoxAtItsObject) {
  GameObject& sign = scene.CreateObject("Sign");
  sign.transform().SetPosition({1, 1, 0});
  auto& text = sign.AddComponent<TextRenderer>();
  text.text = "Jump!";
  text.size = 0.5f;
  // The box is centred on the object, so half its size goes to each side of (1, 1).
  text.box = {2, 1};
  text.alignment = TextRenderer::Alignment::Right;
  Names();
  ASSERT_EQ(list.Size(), 2u);  // the background, then the text
  const DrawCommand& c = list[1];
  EXPECT_EQ(c.kind, DrawCommand::Kind::Text);
  EXPECT_EQ(c.text, "Jump!");
  EXPECT_EQ(c.fontSize, 36);  // half a unit at 72 px per unit
  EXPECT_EQ(c.align, TextAlign::Right);
  EXPECT_NEAR(c.dest.x, 640, 1e-3);  // the box spans world x 0..2, y 0.5..1.5
  EXPECT_NEAR(c.dest.y, 360 - 1.5 * 72, 1e-3);
  EXPECT_NEAR(c.dest.w, 144, 1e-3);
}

TEST_F(DrawListTest, OverlaysGoUnderOrOverTheWidgets) {
  GameObject& fade = scene.CreateObject("Fade");
  auto& over = fade.AddComponent<ScreenOverlay>();
  over.color = {1, 1, 1, 0.5f};
  auto& under = fade.AddComponent<ScreenOverlay>();
  under.color = {0, 0, 0, 0.5f};
  under.overWidgets = false;
  auto& clear = fade.AddComponent<ScreenOverlay>();
  clear.overWidgets = false;  // alpha 0: nothing
  EXPECT_EQ(Names(), (std::vector<std::string>{"rect", "overlay"}));
  EXPECT_EQ(list[1].color, under.color);
  DrawList top;
  // Overlays above the widgets come from a separate call and are left out of the main list. A size
  // of one also shows that neither the lower overlay nor the fully transparent one slips in here.
  scene.Module<RenderModule>().BuildTopOverlays(top);
  ASSERT_EQ(top.Size(), 1u);
  EXPECT_EQ(top[0].color, over.color);
  EXPECT_EQ(top[0].dest.w, 1280);
  EXPECT_EQ(top[0].dest.h, 720);
}

TEST_F(DrawListTest, UnknownFramesDrawNothingAndAreLoggedOnce) {
  LogCapture log;
  AddSprite("no_such_frame_here", {0, 0, 0});
  AddSprite("no_such_frame_here", {1, 0, 0});
  EXPECT_EQ(Names(), (std::vector<std::string>{"rect"}));
  // A second build must not log again: two sprites and two builds share one line for the same
  // name.
  Names();
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.HasPart("no_such_frame_here"));
}

TEST_F(DrawListTest, LineSegmentsInPixels) {
  GameObject& rope = scene.CreateObject("Rope");
  rope.transform().SetPosition({1, 1, 0});
  auto& line = rope.AddComponent<LineRenderer>();
  line.useWorldSpace = false;
  line.width = 0.5f;
  // Three points make two segments, each its own command. The points are local, so the object at
  // (1, 1) puts the first at world (1, 1), pixel (712, 288).
  line.positions = {{0, 0, 0}, {1, 0, 0}, {1, -1, 0}};
  Names();
  ASSERT_EQ(list.Size(), 3u);
  EXPECT_NEAR(list[1].dest.x, 712, 1e-3);
  EXPECT_NEAR(list[1].dest.y, 288, 1e-3);
  // For a line, w and h are the offset from start to end and not a box, so a level segment has
  // height 0. The second segment goes one unit down in the world, which is +72 on screen.
  EXPECT_NEAR(list[1].dest.w, 72, 1e-3);
  EXPECT_NEAR(list[1].dest.h, 0, 1e-3);
  EXPECT_NEAR(list[2].dest.h, 72, 1e-3);
  EXPECT_NEAR(list[1].thickness, 36, 1e-3);
}

}  // namespace
}  // namespace engine
