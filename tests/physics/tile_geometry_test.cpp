/*
 * Checks how text tile maps turn into collision shapes. The first two tests call BuildTileGeometry
 * directly and compare its groups, with Rects reducing a group's boxes to sorted corners; the
 * other three go through the physics world with rays, overlap tests and shape counts. Rows are
 * written top first, so the last string lies at the map's y 0. After its rows or tile size are
 * edited, a map is parsed again before the results are checked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/tile_geometry.h"
#include "engine/physics/tile_map_collider.h"
#include "tests/physics/physics_fixture.h"

namespace engine::testing {
namespace {

using TileGeometryTest = PhysicsFixture;

struct Rect {
  float x0, y0, x1, y1;
  bool operator==(const Rect&) const = default;
};

// Leaves out shapes that are not boxes and takes points 0 and 2 as the lower left and upper right
// corners. The result runs from the lowest box up, then left to right, and expected lists must
// follow that order.
std::vector<Rect> Rects(const TileShapeGroup& g) {
  std::vector<Rect> out;
  for (const TileShape& s : g.shapes) {
    if (s.IsBox()) out.push_back({s.points[0].x, s.points[0].y, s.points[2].x, s.points[2].y});
  }
  std::sort(out.begin(), out.end(), [](const Rect& a, const Rect& b) { return std::tie(a.y0, a.x0) < std::tie(b.y0, b.x0); });
  return out;
}

TEST_F(TileGeometryTest, MergesRunsIntoRectanglesPerGroup) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::vector<Rect> solid;
  };
  // Rows merge upwards only where their runs have the same extent: the pillar's two tiles become
  // {1, 1, 2, 3}, while the wider floor stays a box of its own.
  const Case cases[] = {
      {"one row", {"####"}, {{0, 0, 4, 1}}},
      {"a block of equal rows", {"###", "###", "###"}, {{0, 0, 3, 3}}},
      {"a gap splits the row", {"##.##"}, {{0, 0, 2, 1}, {3, 0, 5, 1}}},
      {"different widths stack separately", {" ##", "###"}, {{0, 0, 3, 1}, {1, 1, 3, 2}}},
      {"bricks and ground are one solid group", {"#BW#"}, {{0, 0, 4, 1}}},
      {"a pillar on a floor", {" # ", " # ", "###"}, {{0, 0, 3, 1}, {1, 1, 2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TileMap& map = Tiles(c.rows);
    const auto groups = BuildTileGeometry(map);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_FALSE(groups[0].isTrigger);
    EXPECT_EQ(groups[0].layer, "Ground");
    EXPECT_EQ(Rects(groups[0]), c.solid);
  }
}

TEST_F(TileGeometryTest, SlopesThroughSlabsAndTriggerAreas) {
  TileMap& map = Tiles({
      "HH  ~~",
      "HH==~~",
      "/#\\ ^^",
  });
  // With tiles of 2 units, the expected corners below are column and row numbers doubled.
  map.tileSize = 2.0f;
  map.Parse();
  const auto groups = BuildTileGeometry(map);
  auto find = [&](std::string_view tag) -> const TileShapeGroup& {
    auto at = std::find_if(groups.begin(), groups.end(), [&](const TileShapeGroup& g) { return g.tag == tag; });
    EXPECT_NE(at, groups.end()) << tag;
    return *at;
  };
  const TileShapeGroup& ground = find("Untagged");
  ASSERT_EQ(ground.shapes.size(), 3u);  // two triangles and the block
  const TileShapeGroup& through = find("Through");
  EXPECT_FALSE(through.isTrigger);
  EXPECT_EQ(through.layer, "Platform");
  // Columns 2 and 3 of the middle row cover x 4..8 and y 2..4, but the one-way slab keeps only the
  // top 0.2 of that height.
  EXPECT_EQ(Rects(through), (std::vector<Rect>{{4, 4 - 0.2f, 8, 4}}));
  EXPECT_EQ(Rects(find("Ladder")), (std::vector<Rect>{{0, 2, 4, 6}}));
  EXPECT_TRUE(find("Ladder").isTrigger);
  EXPECT_EQ(find("Water").layer, "Water");
  EXPECT_EQ(Rects(find("Water")), (std::vector<Rect>{{8, 2, 12, 6}}));
  EXPECT_EQ(Rects(find("Hazard")), (std::vector<Rect>{{8, 0, 12, 2}}));
}

TEST_F(TileGeometryTest, TheSceneGetsTaggedCollidersOnTheMapsLayers) {
  Tiles({
      "  ====  H",
      "        H",
      "/####\\  H",
  }, {10, 0});
  const LayerMask solid = Mask({"Ground", "Platform"});
  // The slope: a ray falling onto it meets a 45 degree face.
  RaycastHit2D hit = physics().Raycast({10.25f, 5}, {0, -1}, 10, solid);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.point.y, 0.25f, 1e-5f);
  EXPECT_NEAR(hit.normal.x, -0.70710677f, 1e-6f);
  EXPECT_EQ(hit.collider->layer(), Layer("Ground"));
  // The one-way slab: tagged "Through" on the "Platform" layer, its top at the tile's top.
  hit = physics().Raycast({13.5f, 5}, {0, -1}, 10, solid);
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit.collider->CompareTag("Through"));
  EXPECT_EQ(hit.collider->layer(), Layer("Platform"));
  EXPECT_FLOAT_EQ(hit.point.y, 3.0f);
  // The ladder: a trigger area tagged "Ladder", found by overlap tests on its layer.
  Collider* ladder = physics().OverlapPoint({18.5f, 1.5f}, Mask({"Trigger"}));
  ASSERT_NE(ladder, nullptr);
  EXPECT_TRUE(ladder->isTrigger);
  EXPECT_TRUE(ladder->CompareTag("Ladder"));
  EXPECT_EQ(&ladder->gameObject().transform().Parent()->transform(), &scene.FindByName("Level")->transform());
  EXPECT_FALSE(physics().Raycast({18.5f, 5}, {0, -1}, 10, solid));
}

TEST_F(TileGeometryTest, ALargeLevelBecomesAFewHundredShapes) {
  // 400 x 40: a thick floor with gaps, platforms, pillars, slopes, ladders and water.
  std::vector<std::string> rows(40, std::string(400, ' '));
  // Flips y, since row 0 is the top of the map; the loops below can then count heights from the
  // floor.
  auto put = [&](int x, int y, char c) { rows[39 - y][x] = c; };
  int tiles = 0;
  for (int x = 0; x < 400; ++x) {
    const bool gap = x % 37 > 33;
    for (int y = 0; y < 6 && !gap; ++y, ++tiles) put(x, y, '#');
    if (x % 23 < 6) put(x, 9 + (x / 23) % 5, '='), ++tiles;
    if (x % 41 == 10) {
      for (int y = 6; y < 6 + x % 7 + 2; ++y, ++tiles) put(x, y, 'B');
    }
    if (x % 53 == 20) put(x, 6, '/'), put(x + 1, 6, '#'), put(x + 2, 6, '\\'), tiles += 3;
    if (x % 61 == 30) {
      for (int y = 6; y < 14; ++y, ++tiles) put(x, y, 'H');
    }
  }
  for (int x = 300; x < 340; ++x) {
    for (int y = 6; y < 9; ++y, ++tiles) put(x, y, '~');
  }
  Tiles(rows);
  physics();
  Frames(1);
  // Ten gaps of 3 columns leave 370 columns of floor, 6 tiles deep, so the floor alone adds 2,220.
  // Fewer than 400 shapes is then only possible by merging, and the lower limit rules out a nearly
  // empty world.
  EXPECT_GT(tiles, 2000);
  EXPECT_LT(physics().StaticShapeCount(), 400);
  EXPECT_GT(physics().StaticShapeCount(), 50);
}

TEST_F(TileGeometryTest, ReparsedMapsAreRebuilt) {
  TileMap& map = Tiles({"####"});
  const LayerMask ground = Mask({"Ground"});
  EXPECT_TRUE(physics().Raycast({1.5f, 3}, {0, -1}, 10, ground));
  map.rows = {"#..#"};
  map.Parse();
  Frames(1);
  EXPECT_FALSE(physics().Raycast({1.5f, 3}, {0, -1}, 10, ground));
  EXPECT_TRUE(physics().Raycast({3.5f, 3}, {0, -1}, 10, ground));
  // The former four-tile box must be gone, leaving just the two separate tiles.
  EXPECT_EQ(physics().StaticShapeCount(), 2);
  // Moving the map moves its geometry.
  map.transform().SetPosition({0, -5, 0});
  Frames(1);
  // The tile tops were at y 1, and 1 - 5 = -4.
  EXPECT_FLOAT_EQ(physics().Raycast({3.5f, 3}, {0, -1}, 10, ground).point.y, -4.0f);
}

}  // namespace
}  // namespace engine::testing
