// The shortcuts that short rays take (the grid of level geometry, the shapes gathered for one
// character's move) must find exactly what a plain walk of every shape finds.

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <random>
#include <vector>

#include "tests/physics/physics_fixture.h"

namespace engine::testing {
namespace {

// The nearest hit over every fixture of Box2D's world (level geometry has enabled static bodies).
class Nearest final : public b2RayCastCallback {
 public:
  explicit Nearest(LayerMask mask) : mask_(mask) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2& normal, float fraction) override {
    const auto* c = reinterpret_cast<const Collider*>(fixture->GetUserData().pointer);
    if (c == nullptr || (mask_ & LayerBit(c->layer())) == 0) return -1.0f;
    hit = true;
    this->normal = normal;
    this->fraction = fraction;
    return fraction;
  }
  bool hit = false;
  b2Vec2 normal;
  float fraction = 1.0f;

 private:
  LayerMask mask_;
};

struct Ray {
  Vec2 origin;
  Vec2 dir;
  float length;
};

class RayShortcutsTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    // Floors, a gap, slopes, one-way slabs, a wall and a ladder, wide enough for many grid cells.
    Tiles({
        "                                        ",
        "   ====        ===          ==          ",
        "                      H           B     ",
        "         /\\           H    ##     B     ",
        "####   /####\\    ##########  ###########",
        "####  ##########################  ######",
    });
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-2.0f, 42.0f), y(-2.0f, 8.0f), unit(-1.0f, 1.0f), length(0.05f, 4.0f);
    while (rays_.size() < 3000) {
      Ray r{{x(rng), y(rng)}, {unit(rng), unit(rng)}, length(rng)};
      if (rays_.size() % 10 == 0) r.length *= 20.0f;  // some long ones, which walk the trees
      if (rays_.size() % 3 == 0) r.dir = {0.0f, -1.0f};  // as many straight down as characters cast
      if (r.dir.Magnitude() < 0.1f) continue;
      // Box2D reports nothing for rays that start inside a shape; those are tested elsewhere.
      if (physics().OverlapPoint(r.origin, kSolid) != nullptr) continue;
      rays_.push_back(r);
    }
  }
  const LayerMask kSolid = Mask({"Ground", "Platform"});
  std::vector<Ray> rays_;
};

TEST_F(RayShortcutsTest, RaysThroughLevelGeometryFindTheNearestHitOfEveryShape) {
  int hits = 0;
  for (const Ray& r : rays_) {
    const RaycastHit2D ours = physics().Raycast(r.origin, r.dir, r.length, kSolid);
    Nearest reference(kSolid);
    const b2Vec2 p1(r.origin.x, r.origin.y);
    const Vec2 d = r.dir.Normalized();
    physics().Box2D().RayCast(&reference, p1, p1 + r.length * b2Vec2(d.x, d.y));
    ASSERT_EQ(static_cast<bool>(ours), reference.hit) << r.origin.x << "," << r.origin.y;
    if (!reference.hit) continue;
    ++hits;
    EXPECT_NEAR(ours.fraction, reference.fraction, 1e-5f);
    EXPECT_NEAR(ours.normal.x, reference.normal.x, 1e-5f);
    EXPECT_NEAR(ours.normal.y, reference.normal.y, 1e-5f);
  }
  EXPECT_GT(hits, 500);
}

TEST_F(RayShortcutsTest, RaysAfterGatheringTheShapesNearAMoveFindTheSameHits) {
  // Characters and moving platforms, which live outside the grid.
  for (int i = 0; i < 40; ++i) Box("Mover " + std::to_string(i), {1.0f + i, 4.5f + (i % 3)}, {0.8f, 0.3f}, "Platform");
  Frames(1);
  std::vector<RaycastHit2D> plain;
  for (const Ray& r : rays_) plain.push_back(physics().Raycast(r.origin, r.dir, r.length, kSolid));
  int shortcuts = 0;
  for (std::size_t i = 0; i < rays_.size(); ++i) {
    const Ray& r = rays_[i];
    // As a move does: an area around the ray's start, which some rays leave.
    const Vec2 reach{1.5f, 1.5f};
    physics().PrepareRays({r.origin - reach, r.origin + reach}, kSolid);
    const RaycastHit2D near = physics().Raycast(r.origin, r.dir, r.length, kSolid);
    shortcuts += r.length < 1.0f;
    ASSERT_EQ(near.collider, plain[i].collider) << i;
    EXPECT_EQ(near.distance, plain[i].distance) << i;
    EXPECT_EQ(near.normal, plain[i].normal) << i;
  }
  EXPECT_GT(shortcuts, 100);
}

TEST_F(RayShortcutsTest, GatheredShapesLapseWhenAnythingMoves) {
  BoxCollider2D& mover = Box("Mover", {20, 9}, {1, 1}, "Platform");
  physics().PrepareRays({{18, 7}, {22, 11}}, kSolid);
  ASSERT_EQ(physics().Raycast({20, 7.2f}, {0, 1}, 2.0f, kSolid).collider, &mover);
  // Moved away after the gathering: the next ray must not see it where it was.
  mover.transform().SetPosition({30, 9, 0});
  EXPECT_EQ(physics().Raycast({20, 7.2f}, {0, 1}, 2.0f, kSolid).collider, nullptr);
  // And a new collider in the area is seen at once.
  physics().PrepareRays({{18, 7}, {22, 11}}, kSolid);
  BoxCollider2D& late = Box("Late", {20, 8.5f}, {1, 0.5f}, "Ground");
  EXPECT_EQ(physics().Raycast({20, 7.2f}, {0, 1}, 2.0f, kSolid).collider, &late);
}

TEST_F(RayShortcutsTest, AFanSaidToBeClearHitsNothing) {
  for (int i = 0; i < 40; ++i) Box("Mover " + std::to_string(i), {1.0f + i, 4.5f + (i % 3)}, {0.8f, 0.3f}, "Platform");
  Frames(1);
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> x(0.0f, 40.0f), y(-1.0f, 7.0f), unit(0.0f, 1.0f);
  int clear = 0, mayHit = 0;
  for (int f = 0; f < 2000; ++f) {
    // A character's side fan or foot fan: parallel rays along an axis from one edge of its box.
    const Vec2 start{x(rng), y(rng)};
    const bool sideways = f % 2 == 0;
    const Vec2 dir = sideways ? Vec2{unit(rng) < 0.5f ? -1.0f : 1.0f, 0.0f} : Vec2{0.0f, unit(rng) < 0.5f ? -1.0f : 1.0f};
    const Vec2 across = sideways ? Vec2{0.0f, 1.0f} : Vec2{1.0f, 0.0f};
    const float width = 0.2f + unit(rng), length = 0.02f + 0.3f * unit(rng);
    const Vec2 reach{2.0f, 2.0f};
    physics().PrepareRays({start - reach, start + reach}, kSolid);
    const Vec2 a = start, b = start + across * width, c = a + dir * length, d = b + dir * length;
    const Bounds fan{{std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y})},
                     {std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})}};
    if (physics().RaysMayHit(fan, kSolid)) {
      ++mayHit;
      continue;
    }
    ++clear;
    for (int i = 0; i <= 8; ++i) {
      const Vec2 origin = start + across * (width * static_cast<float>(i) / 8.0f);
      ASSERT_FALSE(physics().Raycast(origin, dir, length, kSolid)) << f << " ray " << i;
    }
  }
  EXPECT_GT(clear, 200);
  EXPECT_GT(mayHit, 200);
  // Gathered shapes lapse when anything moves: the answer is then "may hit".
  physics().PrepareRays({{-2, -2}, {42, 12}}, kSolid);
  ASSERT_FALSE(physics().RaysMayHit({{30, 9.5f}, {31, 9.6f}}, kSolid));
  Box("Late", {30.5f, 9.5f}, {1, 1}, "Platform");
  EXPECT_TRUE(physics().RaysMayHit({{30, 9.5f}, {31, 9.6f}}, kSolid));
}

}  // namespace
}  // namespace engine::testing
