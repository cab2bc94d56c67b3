// The SDL backend drawing into a software surface: no display needed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/letterbox.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_module.h"
#include "engine/render/sdl_render_backend.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_cache.h"
#include "engine/scene/tile_map.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

struct Rgba {
  int r, g, b, a;
};

// Gives a test a renderer that draws into memory. A test calls Open with the output size, fills
// the list, hands it to the backend and reads pixels back with At.
class SdlBackendTest : public ::testing::Test {
 protected:
  void Open(int w, int h) {
    // The 32-bit format is what lets At read a pixel as a single Uint32.
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    backend = std::make_unique<SdlRenderBackend>(renderer, SpriteAtlas::Get());
  }
  // The order matters: the backend works with the renderer and the renderer draws into the
  // surface, so they go in the reverse order of their making. The null checks cover an Open that
  // stopped halfway.
  ~SdlBackendTest() override {
    backend.reset();
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (surface != nullptr) SDL_FreeSurface(surface);
  }
  Rgba At(int x, int y) const {
    // The pitch counts bytes, so dividing by 4 gives the pixels from one row to the next. With a
    // pitch of 5120, pixel (10, 200) is entry 200 * 1280 + 10 = 256010. Nothing checks the range,
    // so x and y must lie inside the surface.
    const Uint32 p = static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(p, surface->format, &r, &g, &b, &a);
    return {r, g, b, a};
  }
  // Fills in what the tests set for any kind of command; the frame, flips, scroll offset or text
  // are set through the returned reference. The tests finish one command before they add the next.
  DrawCommand& Add(DrawCommand::Kind kind, PixelRect dest, Color color) {
    DrawCommand& c = list.Add();
    c.kind = kind;
    c.dest = dest;
    c.color = color;
    return c;
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlRenderBackend> backend;
  DrawList list;
};

// The scale is the smaller of the two ratios, and the space left over is split evenly. An output
// of 2560x1080 gives min(2, 1.5) = 1.5, a picture 1920 wide and (2560 - 1920) / 2 = 320 on either
// side. Integer scaling rounds 1.5 down to 1, but leaves 0.5 as it is, since rounding that down
// would give 0.
TEST(LetterboxTest, FitsTheLogicalScreenWithBars) {
  struct Case {
    int ow, oh;
    bool integer;
    float scale;
    int ox, oy;
  };
  const Case cases[] = {
      {1280, 720, false, 1.0f, 0, 0},    {1920, 1080, false, 1.5f, 0, 0}, {1920, 1080, true, 1.0f, 320, 180},
      {1280, 1024, false, 1.0f, 0, 152}, {2560, 1080, false, 1.5f, 320, 0}, {640, 360, true, 0.5f, 0, 0},
  };
  for (const Case& c : cases) {
    const Letterbox b = ComputeLetterbox(c.ow, c.oh, 1280, 720, c.integer);
    EXPECT_FLOAT_EQ(b.scale, c.scale) << c.ow << "x" << c.oh;
    EXPECT_EQ(b.offsetX, c.ox) << c.ow << "x" << c.oh;
    EXPECT_EQ(b.offsetY, c.oy) << c.ow << "x" << c.oh;
    // The centre of the output is the centre of the logical screen.
    const Vec2 mid = b.ToLogical({c.ow / 2.0f, c.oh / 2.0f});
    EXPECT_NEAR(mid.x, 640, 1);
    EXPECT_NEAR(mid.y, 360, 1);
  }
}

TEST_F(SdlBackendTest, RectsOverlaysAndBarsLandWhereTheLetterboxSays) {
  Open(1280, 1024);  // 152 px bars above and below
  Add(DrawCommand::Kind::Rect, {0, 0, 1280, 720}, {0, 0, 1, 1});
  Add(DrawCommand::Kind::Rect, {100, 100, 50, 50}, {1, 0, 0, 1});
  Add(DrawCommand::Kind::Overlay, {0, 0, 1280, 720}, {1, 1, 1, 0.5f});
  backend->Draw(list);
  // Row 10 lies in the top bar, which ends at 152, so neither the blue backdrop nor the white
  // overlay may reach it.
  const Rgba bar = At(10, 10);
  EXPECT_EQ(bar.r + bar.g + bar.b, 0);
  const Rgba sky = At(10, 200);
  EXPECT_NEAR(sky.b, 255, 1);
  EXPECT_NEAR(sky.r, 128, 2);  // half white over blue
  // Output y is the logical y plus the bar of 152, so this is logical (120, 120), inside the red
  // square that spans 100 to 150.
  const Rgba red = At(120, 152 + 120);
  EXPECT_NEAR(red.r, 255, 1);
  EXPECT_NEAR(red.g, 128, 2);
}

TEST_F(SdlBackendTest, SpritesComeFromTheSheetTintedAndFlipped) {
  Open(1280, 720);
  const SpriteFrame* coin = SpriteAtlas::Get().Find("block_crate");
  ASSERT_NE(coin, nullptr);
  // The sheet is loaded a second time, apart from the backend, to have the true colours to compare
  // with.
  SDL_Surface* sheet = IMG_Load(SpriteAtlas::Get().Sheets()[static_cast<std::size_t>(coin->sheet)].imagePath.c_str());
  ASSERT_NE(sheet, nullptr);
  // Conversion makes a new surface with a known 32-bit layout, so the loaded one can go right away
  // and the lambda can read whole pixels.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(sheet, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(sheet);
  auto texel = [&](int x, int y) {
    const Uint32 p = static_cast<const Uint32*>(rgba->pixels)[(coin->y + y) * rgba->pitch / 4 + coin->x + x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(p, rgba->format, &r, &g, &b, &a);
    return Rgba{r, g, b, a};
  };
  // Drawn 4x (32 px -> 128 px): texel (3, 5) covers pixels 12..15, 20..23.
  DrawCommand& plain = Add(DrawCommand::Kind::Sprite, {0, 0, 128, 128}, Color::White());
  plain.frame = coin;
  DrawCommand& flipped = Add(DrawCommand::Kind::Sprite, {200, 0, 128, 128}, Color::White());
  flipped.frame = coin;
  flipped.flipX = true;
  DrawCommand& tinted = Add(DrawCommand::Kind::Sprite, {400, 0, 128, 128}, {1, 0, 0, 1});
  tinted.frame = coin;
  backend->Draw(list);
  const Rgba t = texel(3, 5);
  const Rgba p = At(13, 21);
  EXPECT_NEAR(p.r, t.r, 2);
  EXPECT_NEAR(p.g, t.g, 2);
  EXPECT_NEAR(p.b, t.b, 2);
  // In a picture 128 wide, column 13 mirrors to 127 - 13 = 114, which is 128 - 14. The same texel
  // has to turn up there.
  const Rgba f = At(200 + 128 - 14, 21);
  EXPECT_NEAR(f.g, t.g, 2);
  const Rgba r = At(413, 21);
  EXPECT_NEAR(r.r, t.r, 2);
  // The tint multiplies the channels, so red stays as it was and green times 0 is exactly 0.
  EXPECT_EQ(r.g, 0);
  SDL_FreeSurface(rgba);
}

TEST_F(SdlBackendTest, ScrolledTilesWrapAroundTheFrame) {
  Open(1280, 720);
  const SpriteFrame* sky = SpriteAtlas::Get().Find("bg_sky");
  ASSERT_NE(sky, nullptr);
  // The frame once at its own size, then shifted by half: the right half now shows on the left.
  DrawCommand& a = Add(DrawCommand::Kind::Sprite, {0, 0, 640, 360}, Color::White());
  a.frame = sky;
  DrawCommand& b = Add(DrawCommand::Kind::Sprite, {0, 360, 640, 360}, Color::White());
  b.frame = sky;
  b.uvOffset = {0.5f, 0};
  backend->Draw(list);
  // Half of the 640 px frame is 320, so the shifted copy at x shows what the first one has at x +
  // 320. The columns stay below 320, which keeps the original's column inside the frame, and the
  // second copy lies 360 rows lower.
  for (int y : {30, 100, 300}) {
    for (int x : {10, 200, 300}) {
      const Rgba original = At(x + 320, y);
      const Rgba shifted = At(x, y + 360);
      EXPECT_NEAR(original.r, shifted.r, 3) << x << "," << y;
      EXPECT_NEAR(original.b, shifted.b, 3) << x << "," << y;
    }
  }
}

TEST(FrameCoverageTest, FindsTheVisiblePartAndWhetherAllIsOpaque) {
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 8, 6, 32, SDL_PIXELFORMAT_ABGR8888);
  ASSERT_NE(image, nullptr);
  // The background has a colour but alpha 0, so only alpha can tell the painted pixels from it.
  SDL_FillRect(image, nullptr, SDL_MapRGBA(image->format, 9, 9, 9, 0));
  // SDL_FillRect writes the value without blending, so even an alpha of 1 is stored as given.
  auto paint = [&](int x, int y, int alpha) {
    const SDL_Rect r{x, y, 1, 1};
    SDL_FillRect(image, &r, SDL_MapRGBA(image->format, 200, 100, 50, static_cast<Uint8>(alpha)));
  };
  paint(2, 1, 255);
  paint(5, 4, 1);  // barely there still counts
  paint(7, 0, 255);
  FrameCoverage c;
  ASSERT_TRUE(MeasureCoverage(*image, 0, 0, 7, 6, c));  // the frame leaves out column 7
  // The box counts from the frame's corner, and x1 and y1 lie one past the last visible pixel. The
  // pixels at (2, 1) and (5, 4) therefore give 2, 1, 6, 5.
  EXPECT_EQ(c.x0, 2);
  EXPECT_EQ(c.y0, 1);
  EXPECT_EQ(c.x1, 6);
  EXPECT_EQ(c.y1, 5);
  EXPECT_FALSE(c.opaque);
  // This frame starts at column 6, so the pixel in image column 7 is column 1 of the frame. Its
  // left neighbour is clear, so the frame is not opaque.
  ASSERT_TRUE(MeasureCoverage(*image, 6, 0, 2, 1, c));
  EXPECT_EQ(c.x0, 1);
  EXPECT_EQ(c.x1, 2);
  EXPECT_FALSE(c.opaque);
  ASSERT_TRUE(MeasureCoverage(*image, 7, 0, 1, 1, c));
  EXPECT_TRUE(c.opaque);
  ASSERT_TRUE(MeasureCoverage(*image, 0, 5, 4, 1, c));
  EXPECT_EQ(c.x1 - c.x0, 0) << "nothing to see";
  // The image is 8 wide and 4 + 5 = 9 reaches past it, so the frame is refused, not cut to fit.
  EXPECT_FALSE(MeasureCoverage(*image, 4, 4, 5, 1, c)) << "a frame beyond the image";
  SDL_Surface* noAlpha = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGB888);
  // A format without an alpha channel is refused too.
  EXPECT_FALSE(MeasureCoverage(*noAlpha, 0, 0, 4, 4, c));
  SDL_FreeSurface(noAlpha);
  SDL_FreeSurface(image);
}

// Each case puts one command between a full backdrop and a small see-through square, and asks
// where drawing may start.
TEST(FrameCoverageTest, DrawingStartsAtTheLastCommandThatHidesTheWholePicture) {
  SpriteFrame sky, hills;
  // Coverage is looked up by the frame's address, so no sheet has to be loaded here. The sky is
  // opaque over all of its 64x36, while the hills show nothing in their top 10 rows.
  const CoverageMap coverage = {{&sky, {0, 0, 64, 36, true}}, {&hills, {0, 10, 64, 36, false}}};
  struct Case {
    const char* what;
    DrawCommand last;
    float scale;
    bool hides;
  };
  auto rect = [](PixelRect dest, float alpha) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Rect;
    c.dest = dest;
    c.color = {0, 0, 1, alpha};
    return c;
  };
  auto sprite = [](const SpriteFrame* f, PixelRect dest) {
    DrawCommand c;
    c.frame = f;
    c.dest = dest;
    c.color = Color::White();
    return c;
  };
  // Reaches 100 px past the screen on all sides, yet with a rotation it is not taken as hiding the
  // picture. The scrolled sky has the same rectangle and does count, as an opaque frame that wraps
  // around leaves no gaps.
  DrawCommand turned = sprite(&sky, {-100, -100, 1480, 920});
  turned.rotation = 5;
  DrawCommand scrolled = sprite(&sky, {-100, -100, 1480, 920});
  scrolled.uvOffset = {0.3f, 0};
  DrawCommand faded = sprite(&sky, {0, 0, 1280, 720});
  faded.color.a = 0.9f;
  const Case cases[] = {
      {"an opaque backdrop", rect({0, 0, 1280, 720}, 1), 1, true},
      {"the same at 1.5x", rect({0, 0, 1280, 720}, 1), 1.5f, true},
      {"a see-through one", rect({0, 0, 1280, 720}, 0.99f), 1, false},
      {"one a pixel short", rect({1, 0, 1279, 720}, 1), 1, false},
      {"an opaque sky", sprite(&sky, {-100, -45, 1440, 810}), 1, true},
      {"a sky that stops short", sprite(&sky, {-270, -45, 1440, 810}), 1, false},
      {"a scrolled sky", scrolled, 1, true},
      {"a turned sky", turned, 1, false},
      {"a faded sky", faded, 1, false},
      {"hills with sky above them", sprite(&hills, {-270, -45, 1440, 810}), 1, false},
      {"a frame nobody measured", sprite(&hills + 1, {0, 0, 1280, 720}), 1, false},
  };
  // If the case's command hides everything, the two before it need no drawing and the start is 2.
  // Otherwise the backdrop at 0 is the last to cover the screen. That is why hidesAll is true in
  // both outcomes, and why the square at 3 never becomes the start.
  for (const Case& c : cases) {
    DrawList list;
    list.Add() = rect({0, 0, 1280, 720}, 1);
    list.Add() = rect({5, 5, 10, 10}, 1);
    list.Add() = c.last;
    list.Add() = rect({5, 5, 10, 10}, 0.5f);
    bool hidesAll = false;
    const std::size_t first = FirstShownCommand(list, coverage, c.scale, static_cast<int>(1280 * c.scale),
                                                static_cast<int>(720 * c.scale), hidesAll);
    EXPECT_EQ(first, c.hides ? 2u : 0u) << c.what;
    EXPECT_TRUE(hidesAll) << c.what;
  }
}

// With the frames measured, the backend leaves out what an opaque sky hides and clips the hills
// to where they show: the picture is the same as drawing everything.
TEST(FrameCoverageTest, LeavingOutAndClippingKeepThePictureTheSame) {
  SpriteAtlas& atlas = SpriteAtlas::Get();
  const SpriteFrame* sky = atlas.Find("bg_sky");
  const SpriteFrame* hills = atlas.Find("bg_hills");
  const SpriteFrame* trees = atlas.Find("bg_trees");
  ASSERT_TRUE(sky != nullptr && hills != nullptr && trees != nullptr);
  DrawList list;
  auto add = [&](const SpriteFrame* f, PixelRect dest) -> DrawCommand& {
    DrawCommand& c = list.Add();
    c.frame = f;
    c.dest = dest;
    c.color = Color::White();
    return c;
  };
  // Strong red under the sky: should the sky be taken as covering more than it does, the red left
  // out would show up as a difference.
  DrawCommand& clear = list.Add();
  clear.kind = DrawCommand::Kind::Rect;
  clear.dest = {0, 0, 1280, 720};
  clear.color = {1, 0, 0, 1};
  add(sky, {-100, -45, 1440, 810}).uvOffset = {0.25f, 0};
  // The position is off the pixel grid on purpose for this comparison: a clip rounded inwards
  // would cut off an edge of the hills.
  add(hills, {-271.3f, -44.6f, 1440, 810});
  add(trees, {-270, -45, 1440, 810}).uvOffset = {0.4f, 0};
  // With a flip, the visible part of the frame lies on the other side of the destination, so the
  // clip has to be mirrored along with the picture.
  add(trees, {100, 60, 900, 500}).flipY = true;
  add(hills, {-10, 20, 1300, 600}).flipX = true;
  auto draw = [&](bool measured) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
      SdlRenderBackend backend(renderer, atlas, measured ? std::make_unique<SheetImages>(atlas) : nullptr);
      backend.Draw(list);
    }
    SDL_DestroyRenderer(renderer);
    return surface;
  };
  SDL_Surface* plain = draw(false);
  SDL_Surface* culled = draw(true);
  ASSERT_TRUE(plain != nullptr && culled != nullptr);
  int differing = 0;
  for (int y = 0; y < 720; ++y) {
    // Rows are reached in bytes through the pitch, since a surface may pad its rows. The
    // comparison is exact, with no tolerance: leaving out and clipping must not change a single
    // pixel.
    const auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(plain->pixels) + y * plain->pitch);
    const auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(culled->pixels) + y * culled->pitch);
    for (int x = 0; x < 1280; ++x) differing += a[x] != b[x];
  }
  EXPECT_EQ(differing, 0);
  SDL_FreeSurface(plain);
  SDL_FreeSurface(culled);
}

// The list is cleared and filled again for each frame, so the cache has to recognise the text by
// what it says and not by its command. Five frames must cost one rendering.
TEST_F(SdlBackendTest, TextIsRenderedOnceWhileItStaysTheSame) {
  Open(1280, 720);
  for (int frame = 0; frame < 5; ++frame) {
    list.Clear();
    DrawCommand& t = Add(DrawCommand::Kind::Text, {0, 0, 400, 60}, Color::White());
    t.text = "SCORE 120";
    t.fontSize = 40;
    backend->Draw(list);
  }
  EXPECT_EQ(backend->text().rendered(), 1u);
  int lit = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 400; ++x) lit += At(x, y).r > 200 ? 1 : 0;
  }
  EXPECT_GT(lit, 300);  // some letters were drawn
  const Vec2 size = backend->MeasureText("SCORE 120", 40);
  // Wide bounds, so the check holds for small differences in how the font is measured and still
  // catches a size that is far off.
  EXPECT_GT(size.x, 150);
  EXPECT_LT(size.x, 300);
  // A text no longer drawn is let go after a while.
  for (std::uint64_t i = 0; i < 3 * TextCache::kKeepFrames; ++i) {
    list.Clear();
    // Drawing an empty list still counts as a frame for the cache, which is how an unused text
    // grows old enough to be dropped.
    backend->Draw(list);
  }
  EXPECT_EQ(backend->text().Size(), 0u);
}

// A small level through the whole path (scene -> draw list -> backend -> PNG). Set
// RENDER_SHOT_DIR to keep the picture for a look.
TEST_F(SdlBackendTest, ScreenshotOfALevelShowsIt) {
  Open(1280, 720);
  Scene scene("Test");
  GameObject& cam = scene.CreateObject("Camera");
  cam.transform().SetPosition({8, 4.5f, -10});
  // The size is half the height of the view, so 720 px show 11.25 units: 720 / 11.25 = 64 px per
  // unit.
  cam.AddComponent<Camera>().orthographicSize = 5.625f;  // 64 px per unit: the 32 px art at 2x
  int order = -30;
  for (const char* layer : {"bg_sky", "bg_hills", "bg_trees"}) {
    GameObject& bg = scene.CreateObject(layer, &cam);
    // The camera stands at z = -10, so 10 in front of it puts the backdrops at z = 0. As its
    // children they move along with it.
    bg.transform().SetLocalPosition({0, 0, 10});
    auto& s = bg.AddComponent<SpriteRenderer>();
    s.sprite.name = layer;
    s.sortingOrder = order;
    // Gives the layers offsets of 0, 0.1 and 0.2 for the orders -30, -20 and -10, so the picture
    // includes scrolled backdrops.
    s.uvOffset = {0.1f * static_cast<float>(order + 30) / 10.0f, 0};
    order += 10;
  }
  GameObject& level = scene.CreateObject("Level");
  auto& map = level.AddComponent<TileMap>();
  map.rows = {
      "                    ",
      "                    ",
      "             ===    ",
      "                    ",
      "      H             ",
      "      H        ##   ",
      "   ####       /##\\  ",
      "##########~~~####### ",
      "##########~~~####### ",
  };
  ASSERT_EQ(map.Parse(), "");
  GameObject& player = scene.CreateObject("Player");
  player.transform().SetPosition({3, 3, 0});
  player.AddComponent<SpriteRenderer>().sprite.name = "player_run_2";
  for (int i = 0; i < 4; ++i) {
    GameObject& coin = scene.CreateObject("Coin");
    coin.transform().SetPosition({13.5f + i, 6.5f, 0});
    coin.AddComponent<SpriteRenderer>().sprite.name = "coin_0";
  }
  GameObject& rope = scene.CreateObject("Rope");
  auto& line = rope.AddComponent<LineRenderer>();
  line.positions = {{10, 9, 0}, {11, 6, 0}};
  line.width = 0.08f;
  line.color = {0.3f, 0.2f, 0.1f, 1};
  scene.Step(1.0f / 60);
  scene.Module<RenderModule>().BuildDrawList(list);
  // Added after the scene's commands, because later commands are drawn over earlier ones.
  DrawCommand& text = Add(DrawCommand::Kind::Text, {20, 10, 400, 50}, Color::White());
  text.text = "COINS 12";
  text.fontSize = 36;
  backend->Draw(list);

  testing_support::TempDir dir;
  const char* keep = std::getenv("RENDER_SHOT_DIR");
  const std::string path = (keep != nullptr ? std::string(keep) : dir.path()) + "/level.png";
  ASSERT_EQ(backend->SaveScreenshot(path), "");
  SDL_Surface* shot = IMG_Load(path.c_str());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 1280);
  EXPECT_EQ(shot->h, 720);
  SDL_FreeSurface(shot);
  // Not blank: sky, ground, water and the player give many colours.
  std::set<Uint32> colours;
  for (int y = 0; y < 720; y += 4) {
    // Looks at every fourth pixel both ways, 320 * 180 = 57600 samples, and reads them from the
    // surface itself, not from the saved file. A blank picture would give a single colour.
    for (int x = 0; x < 1280; x += 4) colours.insert(static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x]);
  }
  EXPECT_GT(colours.size(), 40u);
}

}  // namespace
}  // namespace engine
