// Rays and moves use a copy of a box (BoxCopy) instead of the Box2D polygon: the copy must give
// exactly what b2PolygonShape::RayCast and ComputeAABB and StartsInside give, to the bit.

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <bit>
#include <cstdint>
#include <random>

#include "engine/physics/shape_tests.h"

namespace engine {
namespace {

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST(BoxCopy, TakesOnlyUnturnedBoxes) {
  b2PolygonShape box;
  BoxCopy copy;
  box.SetAsBox(0.4f, 0.5f, {1.0f, -2.0f}, 0.0f);
  ASSERT_TRUE(CopyBox(box, copy));
  EXPECT_EQ(copy.x0, 0.6f);
  EXPECT_EQ(copy.y1, -1.5f);
  box.SetAsBox(0.4f, 0.5f, {1.0f, -2.0f}, 0.3f);
  EXPECT_FALSE(CopyBox(box, copy));
  const b2Vec2 triangle[3] = {{0, 0}, {1, 0}, {0, 1}};
  b2PolygonShape poly;
  poly.Set(triangle, 3);
  EXPECT_FALSE(CopyBox(poly, copy));
  b2CircleShape circle;
  circle.m_radius = 1.0f;
  EXPECT_FALSE(CopyBox(circle, copy));
}

// Random boxes at random places (unturned, turned, and at an angle of -0), their bounds, and rays among them
// that start anywhere, on an edge or corner, or run along an axis or an edge.
TEST(BoxCopy, BoxesAndRaysAgreeWithBox2DBitForBit) {
  std::mt19937 rng(20240611);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  int hits = 0, inside = 0;
  for (int boxIndex = 0; boxIndex < 4000; ++boxIndex) {
    const float hx = pick(4) == 0 ? 0.0005f : uniform(0.01f, 3.0f);
    const float hy = pick(4) == 0 ? 0.5f : uniform(0.01f, 3.0f);
    const b2Vec2 center = pick(3) == 0 ? b2Vec2(0.0f, 0.0f) : b2Vec2(uniform(-2, 2), uniform(-2, 2));
    b2PolygonShape poly;
    poly.SetAsBox(hx, hy, center, 0.0f);
    BoxCopy box;
    ASSERT_TRUE(CopyBox(poly, box));
    const int turn = pick(4);
    const float angle = turn == 0 ? uniform(-3.2f, 3.2f) : turn == 1 ? -0.0f : 0.0f;
    const b2Transform xf(pick(5) == 0 ? b2Vec2(0.0f, 0.0f) : b2Vec2(uniform(-500, 500), uniform(-500, 500)),
                         b2Rot(angle));
    box.SetPlace(xf);
    b2AABB expectedBox, gotBox;
    poly.ComputeAABB(&expectedBox, xf, 0);
    BoxAABB(box, &gotBox);
    ASSERT_EQ(Bits(gotBox.lowerBound.x), Bits(expectedBox.lowerBound.x)) << boxIndex;
    ASSERT_EQ(Bits(gotBox.lowerBound.y), Bits(expectedBox.lowerBound.y)) << boxIndex;
    ASSERT_EQ(Bits(gotBox.upperBound.x), Bits(expectedBox.upperBound.x)) << boxIndex;
    ASSERT_EQ(Bits(gotBox.upperBound.y), Bits(expectedBox.upperBound.y)) << boxIndex;
    auto world = [&](b2Vec2 local) { return b2Mul(xf, local); };
    for (int rayIndex = 0; rayIndex < 200; ++rayIndex) {
      b2Vec2 p1;
      const int start = pick(4);
      if (start == 0) {
        p1 = world(poly.m_vertices[pick(4)]);  // a corner
      } else if (start == 1) {
        const int i = pick(4);
        const float t = pick(2) == 0 ? 0.5f : uniform(0, 1);
        p1 = world(poly.m_vertices[i] + t * (poly.m_vertices[(i + 1) % 4] - poly.m_vertices[i]));  // an edge
      } else {
        p1 = world(center + b2Vec2(uniform(-2 * hx - 1, 2 * hx + 1), uniform(-2 * hy - 1, 2 * hy + 1)));
      }
      b2Vec2 dir;
      const int kind = pick(5);
      if (kind == 0) dir = b2Vec2(0.0f, pick(2) == 0 ? 1.0f : -1.0f);
      else if (kind == 1) dir = b2Vec2(pick(2) == 0 ? 1.0f : -1.0f, 0.0f);
      else if (kind == 2) dir = b2Vec2(pick(2) == 0 ? 0.0f : -0.0f, 0.0f);
      else {
        dir = b2Vec2(uniform(-1, 1), uniform(-1, 1));
        dir.Normalize();
      }
      b2RayCastInput input;
      input.p1 = p1;
      input.p2 = p1 + uniform(0.0f, 5.0f) * dir;
      input.maxFraction = pick(3) == 0 ? 1.0f : uniform(0.0f, 1.0f);
      b2RayCastOutput expected, got;
      expected.normal = got.normal = b2Vec2(0.0f, 0.0f);
      expected.fraction = got.fraction = 0.0f;
      const bool want = poly.RayCast(&expected, input, xf, 0);
      ASSERT_EQ(RayCastBox(box, input, &got), want) << boxIndex << " " << rayIndex;
      if (want) {
        ++hits;
        ASSERT_EQ(Bits(got.fraction), Bits(expected.fraction)) << boxIndex << " " << rayIndex;
        ASSERT_EQ(Bits(got.normal.x), Bits(expected.normal.x)) << boxIndex << " " << rayIndex;
        ASSERT_EQ(Bits(got.normal.y), Bits(expected.normal.y)) << boxIndex << " " << rayIndex;
      }
      const bool in = StartsInside(poly, xf, p1, dir);
      ASSERT_EQ(StartsInsideBox(box, p1, dir), in) << boxIndex << " " << rayIndex;
      inside += in;
    }
  }
  // The cases above must include plenty of both.
  EXPECT_GT(hits, 50000);
  EXPECT_GT(inside, 50000);
}

// Unturned boxes placed so that corners land exactly on zero (where the sign of a zero sum could
// differ from Box2D's), at angles 0 and -0.
TEST(BoxCopy, UnturnedBoundsAgreeWithBox2DAtZeroCorners) {
  const struct {
    b2Vec2 half, center, place;
  } cases[] = {
      {{0.5f, 0.25f}, {0.0f, 0.0f}, {0.5f, 0.25f}},     // lower left corner at the origin
      {{0.5f, 0.25f}, {0.0f, 0.0f}, {-0.5f, -0.25f}},   // upper right corner at the origin
      {{0.4f, 0.5f}, {0.4f, 0.5f}, {-0.0f, -0.0f}},     // a corner on the body's origin, placed at -0
      {{0.4f, 0.5f}, {-0.4f, -0.5f}, {0.0f, 0.0f}},
      {{0.0005f, 3.0f}, {1.25f, -3.0f}, {-1.2495f, 0.0f}},
  };
  for (const auto& c : cases) {
    for (float angle : {0.0f, -0.0f}) {
      b2PolygonShape poly;
      poly.SetAsBox(c.half.x, c.half.y, c.center, 0.0f);
      BoxCopy box;
      ASSERT_TRUE(CopyBox(poly, box));
      const b2Transform xf(c.place, b2Rot(angle));
      box.SetPlace(xf);
      b2AABB expected, got;
      poly.ComputeAABB(&expected, xf, 0);
      BoxAABB(box, &got);
      EXPECT_EQ(Bits(got.lowerBound.x), Bits(expected.lowerBound.x)) << c.place.x << " " << angle;
      EXPECT_EQ(Bits(got.lowerBound.y), Bits(expected.lowerBound.y)) << c.place.y << " " << angle;
      EXPECT_EQ(Bits(got.upperBound.x), Bits(expected.upperBound.x)) << c.place.x << " " << angle;
      EXPECT_EQ(Bits(got.upperBound.y), Bits(expected.upperBound.y)) << c.place.y << " " << angle;
    }
  }
}

}  // namespace
}  // namespace engine
