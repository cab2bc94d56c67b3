/*
 * Checks sprite sheets from two sides: the shipped ones must load and hold the expected frames,
 * and broken ones must be reported without spoiling the good ones. LoadFolder returns its problems
 * as text, and an empty string means success. Lookups by frame or animation name then return a
 * pointer, or null for an unknown name. Loading tests use their own SpriteAtlas, while lookup
 * tests read the shared one from SpriteAtlas::Get().
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/sprite_atlas.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

TEST(SpriteAtlasTest, EveryShippedSheetLoadsCleanly) {
  SpriteAtlas atlas;
  EXPECT_EQ(atlas.LoadFolder(std::string(GAME_ASSET_DIR) + "/sprites"), "");
  EXPECT_GE(atlas.Sheets().size(), 6u);
  EXPECT_GT(atlas.FrameCount(), 100u);
}

TEST(SpriteAtlasTest, FindsAFrameOfARealSheet) {
  const SpriteAtlas& atlas = SpriteAtlas::Get();
  const SpriteFrame* f = atlas.Find("player_run_0");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(atlas.Sheets()[static_cast<std::size_t>(f->sheet)].name, "player");
  EXPECT_EQ(f->w, 64);
  EXPECT_EQ(f->h, 64);
  EXPECT_FLOAT_EQ(f->pixelsPerUnit, 32);
  EXPECT_FLOAT_EQ(f->pivotY, 0);  // feet
  // 64 px at 32 px per unit is 2 units each way.
  EXPECT_EQ(f->SizeInUnits(), (Vec2{2, 2}));
  ASSERT_NE(atlas.FindAnimation("water_surface"), nullptr);
  EXPECT_EQ(atlas.FindAnimation("water_surface")->frames.size(), 4u);
}

TEST(SpriteAtlasTest, UnknownNamesAreLoggedOnce) {
  // The capture must exist before the first Resolve, because the warning comes only once for a
  // name and would otherwise be missed.
  LogCapture log;
  const SpriteAtlas& atlas = SpriteAtlas::Get();
  EXPECT_EQ(atlas.Resolve("player_moonwalk_9"), nullptr);
  EXPECT_EQ(atlas.Resolve("player_moonwalk_9"), nullptr);
  EXPECT_EQ(log.Count("warning: sprites: no frame called 'player_moonwalk_9'; nothing is drawn for it"), 1);
}

TEST(SpriteAtlasTest, BadSheetsAreReportedWithTheirPath) {
  // One folder holds three broken sheets and a good one: a.json has a frame of zero width, b.json
  // does not parse and d.json names an image outside its folder.
  testing_support::TempDir dir;
  dir.Write("a.json", R"({"image": "a.png", "frames": {"x": {"x": 0, "y": 0, "w": 0, "h": 4}}})");
  dir.Write("b.json", "not json");
  dir.Write("c.json", R"({"image": "c.png", "pixelsPerUnit": 16, "frames": {"ok": {"x": 1, "y": 2, "w": 3, "h": 4}}})");
  dir.Write("d.json", R"({"image": "../../etc/d.png", "frames": {}})");
  SpriteAtlas atlas;
  const std::string problems = atlas.LoadFolder(dir.path());
  EXPECT_NE(problems.find("a.json/frames/x: expected integer x, y and positive w, h"), std::string::npos) << problems;
  EXPECT_NE(problems.find("b.json: line 1, column 2: not valid JSON"), std::string::npos) << problems;
  EXPECT_NE(problems.find("d.json/image: expected the name of a file beside the sheet, got '../../etc/d.png'"),
            std::string::npos)
      << problems;
  // The good sheet sits between broken ones, so finding its frame shows that loading carries on
  // after an error.
  ASSERT_NE(atlas.Find("ok"), nullptr);
  EXPECT_FLOAT_EQ(atlas.Find("ok")->pixelsPerUnit, 16);
}

}  // namespace
}  // namespace engine
