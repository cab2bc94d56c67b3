// The grid of moving shapes files each shape under the box Box2D's own tree would give it (the
// order in which rays meet shapes depends on it), and queries that walk the trees, which catch up
// with the grid only then, still find shapes wherever they went.

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <random>
#include <vector>

#include "engine/physics/query_trees.h"
#include "tests/physics/physics_fixture.h"

namespace engine::testing {
namespace {

TEST(MovingGridTest, RefilesAShapeExactlyWhenAndWhereBox2DsTreeWould) {
  b2DynamicTree tree;
  MovingGrid grid;
  std::vector<ColliderShape> shapes(50);
  std::vector<int> ids;
  std::vector<b2AABB> boxes;
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> place(-50.0f, 50.0f), size(0.1f, 3.0f), step(-0.4f, 0.4f), unit(0.0f, 1.0f);
  for (ColliderShape& s : shapes) {
    b2AABB box;
    box.lowerBound = {place(rng), place(rng)};
    box.upperBound = box.lowerBound + b2Vec2(size(rng), size(rng));
    ids.push_back(tree.CreateProxy(box, &s));
    grid.Add(ids.back(), tree.GetFatAABB(ids.back()), &s);
    boxes.push_back(box);
  }
  int refiled = 0;
  for (int round = 0; round < 400; ++round) {
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      // Fast and slow moves, and standing still, so that boxes both run out and grow too large.
      const float speed = unit(rng) < 0.2f ? 0.0f : (unit(rng) < 0.1f ? 8.0f : 1.0f);
      const b2Vec2 d(step(rng) * speed, step(rng) * speed);
      boxes[i].lowerBound += d;
      boxes[i].upperBound += d;
      const bool treeMoved = tree.MoveProxy(ids[i], boxes[i], d);
      b2AABB fat;
      const bool gridMoved = MovingGrid::Refiles(grid.FiledBox(ids[i]), boxes[i], d, fat);
      if (gridMoved) grid.Update(ids[i], fat);
      ASSERT_EQ(gridMoved, treeMoved) << round << " " << i;
      refiled += treeMoved;
      const b2AABB& a = tree.GetFatAABB(ids[i]);
      const b2AABB& b = grid.FiledBox(ids[i]);
      ASSERT_EQ(a.lowerBound.x, b.lowerBound.x);
      ASSERT_EQ(a.lowerBound.y, b.lowerBound.y);
      ASSERT_EQ(a.upperBound.x, b.upperBound.x);
      ASSERT_EQ(a.upperBound.y, b.upperBound.y);
    }
  }
  EXPECT_GT(refiled, 2000);
}

// A shape filed again in the cells it already had keeps its entries; every list must still read as
// after taking the shape out and filing it anew (the order gathering sees), also with many shapes
// crowding a few cells, so that lists are long and shared.
TEST(MovingGridTest, RefilingInTheSameCellsKeepsTheListsInFilingOrder) {
  MovingGrid kept, anew;
  std::vector<ColliderShape> shapes(60);
  std::vector<b2AABB> boxes;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> place(-6.0f, 6.0f), size(0.1f, 5.0f), step(-0.3f, 0.3f);
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    b2AABB box;
    box.lowerBound = {place(rng), place(rng)};
    box.upperBound = box.lowerBound + b2Vec2(size(rng), size(rng));
    kept.Add(static_cast<int>(i), box, &shapes[i]);
    anew.Add(static_cast<int>(i), box, &shapes[i]);
    boxes.push_back(box);
  }
  for (int round = 0; round < 300; ++round) {
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      if (rng() % 3 != 0) continue;
      const b2Vec2 d(step(rng), step(rng));
      boxes[i].lowerBound += d;
      boxes[i].upperBound += d;
      kept.Update(static_cast<int>(i), boxes[i]);
      anew.Remove(static_cast<int>(i));
      anew.Add(static_cast<int>(i), boxes[i], &shapes[i]);
    }
    // Cell by cell, so that each list is read whole.
    for (float x = -8.0f; x < 12.0f; x += MovingGrid::kCellSize) {
      for (float y = -8.0f; y < 12.0f; y += MovingGrid::kCellSize) {
        b2AABB cell;
        cell.lowerBound = {x + 1.0f, y + 1.0f};
        cell.upperBound = {x + 2.0f, y + 2.0f};
        std::vector<const ColliderShape*> a, b;
        ASSERT_TRUE(kept.ForEachNear(cell, [&](const ColliderShape& s, const b2AABB&) { a.push_back(&s); }));
        ASSERT_TRUE(anew.ForEachNear(cell, [&](const ColliderShape& s, const b2AABB&) { b.push_back(&s); }));
        ASSERT_EQ(a, b) << round << " " << x << " " << y;
      }
    }
  }
}

class MovingTreesTest : public PhysicsFixture {};

TEST_F(MovingTreesTest, QueriesThatWalkTheTreesFindShapesThatMovedFarSinceTheLastWalk) {
  BoxCollider2D& mover = Box("Mover", {0, 0}, {1, 1}, "Platform");
  BoxCollider2D& area = Box("Area", {0, 5}, {1, 1}, "Trigger", true);
  const LayerMask platform = Mask({"Platform"});
  const LayerMask trigger = Mask({"Trigger"});
  // A long ray and overlap tests walk the trees (the grid answers only small areas).
  for (int i = 1; i <= 30; ++i) {
    const Vec3 offset{0.35f * static_cast<float>(i), 0.2f, 0};
    physics().TranslateObject(mover.gameObject(), offset);
    physics().TranslateObject(area.gameObject(), offset);
    if (i % 10 != 0) continue;
    const Vec2 at = mover.transform().Position().XY();
    EXPECT_EQ(physics().Raycast(at - Vec2{200, 0}, {1, 0}, 400, platform).collider, &mover) << i;
    EXPECT_EQ(physics().OverlapBox(at, {60, 60}, 0, platform), &mover) << i;
    EXPECT_EQ(physics().OverlapBox(at + Vec2{0, 5}, {60, 60}, 0, trigger), &area) << i;
    EXPECT_EQ(physics().OverlapPoint(at - Vec2{1.0f, 0}, platform), nullptr) << i;
  }
  // A collider too large for the grid searches the tree of trigger shapes for the areas it meets;
  // the area, moved far before and standing still now, is found where it is.
  Frames(1);
  BoxCollider2D& wall = Box("Wall", {-100, 0}, {40, 40}, "Ground");
  auto& log = area.gameObject().AddComponent<TriggerLog>();
  Frames(1);
  ASSERT_TRUE(log.Take().empty());
  physics().TranslateObject(wall.gameObject(), Vec3{area.transform().Position().x + 100.0f, 0, 0});
  Frames(1);
  EXPECT_EQ(log.Take(), std::vector<std::string>{"Enter Wall"});
}

}  // namespace
}  // namespace engine::testing
