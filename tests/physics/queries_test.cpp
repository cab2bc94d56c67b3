/*
 * Checks what rays and overlap queries report, using hand-placed shapes whose faces can be worked
 * out on paper. Each test gets a fresh scene from the fixture, places colliders, then compares
 * hits, distances and order with exact expectations. Only the layer test steps the scene;
 * elsewhere queries follow moves, reparenting and switching off directly, so the physics world has
 * to catch up with transforms by itself. The last test covers cost instead of results: repeated
 * queries must not allocate.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/physics/polygon_collider_2d.h"
#include "tests/support/allocation_counter.h"
#include "tests/physics/physics_fixture.h"

namespace engine::testing {
namespace {

using QueriesTest = PhysicsFixture;

// The direction {2, 0} is deliberately not of unit length. Distance must still be in world units:
// the wall's near face is at 5 - 1 = 4, so distance is 4 and fraction is 4 / 10 = 0.4.
TEST_F(QueriesTest, RayHitNamesColliderPointNormalDistanceAndFraction) {
  BoxCollider2D& wall = Box("Wall", {5, 0}, {2, 2});
  const RaycastHit2D hit = physics().Raycast({0, 0}, {2, 0}, 10, Mask({"Ground"}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, &wall);
  EXPECT_FLOAT_EQ(hit.point.x, 4.0f);
  EXPECT_FLOAT_EQ(hit.point.y, 0.0f);
  EXPECT_FLOAT_EQ(hit.normal.x, -1.0f);
  EXPECT_FLOAT_EQ(hit.distance, 4.0f);
  EXPECT_FLOAT_EQ(hit.fraction, 0.4f);
  // Stops 0.1 short of the face at x 4, so the length limit must hold even though the wall lies
  // straight ahead.
  EXPECT_FALSE(physics().Raycast({0, 0}, {1, 0}, 3.9f, Mask({"Ground"})));
  EXPECT_FALSE(physics().Raycast({0, 0}, {1, 0}, 10, Mask({"Enemy"})));
  // A default-made hit must test false, since callers use the result itself as the condition.
  EXPECT_FALSE(RaycastHit2D{});
}

TEST_F(QueriesTest, RaysStartingInsideHitAtDistanceZero) {
  Box("Box", {0, 0}, {2, 2});
  Circle("Ball", {10, 0}, 1);
  struct Case {
    const char* what;
    Vec2 origin, dir;
    bool hit;
    float distance;
  };
  // On a surface the direction decides: a ray pointing in hits at once, while one pointing out or
  // sliding along misses. The end of a ray counts too: from x 3 with length 2 it just reaches the
  // face at x 1.
  const Case cases[] = {
      {"inside a box", {0.5f, 0.5f}, {1, 0}, true, 0},
      {"inside a circle", {10.2f, 0}, {0, -1}, true, 0},
      {"on the box surface, pointing in", {1, 0}, {-1, 0}, true, 0},
      {"on the box corner, pointing in", {1, 1}, {-1, -1}, true, 0},
      {"on the circle surface, pointing in", {11, 0}, {-1, 0}, true, 0},
      {"on the box surface, pointing out", {1, 0}, {1, 0}, false, 0},
      {"on the box surface, along it", {1, 0}, {0, 1}, false, 0},
      {"ending exactly on the surface", {3, 0}, {-1, 0}, true, 2},
      {"zero length, inside", {0, 0}, {1, 0}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The label also selects the length, so a row whose text starts with "zero" casts a ray of
    // length 0. Rewording a label can change what its row tests.
    const float length = std::string_view(c.what).starts_with("zero") ? 0.0f : 2.0f;
    const RaycastHit2D hit = physics().Raycast(c.origin, c.dir, length, Mask({"Ground"}));
    ASSERT_EQ(static_cast<bool>(hit), c.hit);
    if (!c.hit) continue;
    EXPECT_FLOAT_EQ(hit.distance, c.distance);
    if (c.distance == 0.0f) {
      EXPECT_EQ(hit.point, c.origin);
      // With no face crossed, the normal is expected to oppose the ray: direction {-1, -1} gives
      // about (0.707, 0.707).
      EXPECT_NEAR(hit.normal.x, -c.dir.Normalized().x, 1e-6f);
      EXPECT_NEAR(hit.normal.y, -c.dir.Normalized().y, 1e-6f);
    }
  }
}

TEST_F(QueriesTest, CollidersFollowTheirTransformWithoutAStep) {
  BoxCollider2D& box = Box("Mover", {0, 0}, {1, 1});
  box.offset = {1, 0};
  box.Refresh();
  const LayerMask ground = Mask({"Ground"});
  // Offset: the box spans x 0.5..1.5.
  EXPECT_FLOAT_EQ(physics().Raycast({-5, 0}, {1, 0}, 10, ground).distance, 5.5f);
  // The left face is now at 2 + 1 - 0.5 = 2.5, which is 7.5 from the ray's start at -5.
  box.transform().SetPosition({2, 0, 0});
  EXPECT_FLOAT_EQ(physics().Raycast({-5, 0}, {1, 0}, 10, ground).distance, 7.5f);
  // Moves through the physics world instead of the transform; both routes must leave the collider
  // in the same place.
  physics().TranslateObject(box.gameObject(), {-2, 0, 0});
  EXPECT_FLOAT_EQ(physics().Raycast({-5, 0}, {1, 0}, 10, ground).distance, 5.5f);
  // A flip mirrors the offset: the box spans x -1.5..-0.5.
  box.transform().SetLocalScale({-1, 1, 1});
  EXPECT_FLOAT_EQ(physics().Raycast({-5, 0}, {1, 0}, 10, ground).distance, 3.5f);
  EXPECT_FLOAT_EQ(box.bounds().min.x, -1.5f);
  // Turned by 90 degrees about the object: the offset points up.
  box.transform().SetLocalScale({1, 1, 1});
  box.transform().SetRotation(90);
  // The box is now centred at (0, 1) with its top at 1.5, hence 5 - 1.5 = 3.5. The tolerance
  // allows for rounding in the rotation.
  EXPECT_NEAR(physics().Raycast({0, 5}, {0, -1}, 10, ground).distance, 3.5f, 1e-5f);
  // A child follows its parent.
  GameObject& parent = scene.CreateObject("Parent");
  GameObject& child = Object("Child", {0, 0}, "Ground");
  child.transform().SetParent(&parent);
  child.AddComponent<BoxCollider2D>();
  // Only the parent moves, and the child's own local position stays untouched, so the collider has
  // to notice a change further up.
  parent.transform().SetPosition({0, -20, 0});
  EXPECT_FLOAT_EQ(physics().Raycast({-5, -20}, {1, 0}, 10, ground).distance, 4.5f);
}

TEST_F(QueriesTest, MovesBetweenQueriesAreSeenHoweverManyAndThroughParentsGainedLater) {
  const LayerMask ground = Mask({"Ground"});
  // More moved objects than the physics world keeps a list of: it then looks at every collider.
  std::vector<BoxCollider2D*> boxes;
  for (int i = 0; i < 100; ++i) boxes.push_back(&Box("B" + std::to_string(i), {3.0f * i, 0}, {1, 1}));
  EXPECT_TRUE(physics().Raycast({-1, 0}, {1, 0}, 2, ground));
  for (int i = 0; i < 100; ++i) boxes[i]->transform().SetPosition({3.0f * i, 10, 0});
  // Sweeps the whole old row, whose last box stood at x 297, so a single box left behind would be
  // hit.
  EXPECT_FALSE(physics().Raycast({-1, 0}, {1, 0}, 400, ground));
  // Box 67 is centred at x 201, so its left face is at 200.5.
  EXPECT_FLOAT_EQ(physics().Raycast({200, 10}, {1, 0}, 10, ground).distance, 0.5f);
  // A parent given after the collider registered carries it when the parent alone moves.
  GameObject& parent = scene.CreateObject("Carrier");
  boxes[0]->transform().SetParent(&parent);
  EXPECT_FLOAT_EQ(physics().Raycast({-5, 10}, {1, 0}, 10, ground).distance, 4.5f);
  parent.transform().SetPosition({0, 20, 0});
  EXPECT_FLOAT_EQ(physics().Raycast({-5, 30}, {1, 0}, 10, ground).distance, 4.5f);
  EXPECT_FALSE(physics().Raycast({-5, 10}, {1, 0}, 2, ground));
}

// The root has no collider, and its first child has none either. The box hangs two levels down and
// was linked to the root only after it registered, so a list of colliders taken at registration
// would miss it.
TEST_F(QueriesTest, MovingAnObjectCarriesCollidersOnDescendantsGainedAfterTheyRegistered) {
  const LayerMask ground = Mask({"Ground"});
  GameObject& root = scene.CreateObject("Root");
  scene.CreateObject("Sprite", &root);
  GameObject& mid = scene.CreateObject("Mid");
  BoxCollider2D& box = Box("Part", {0, 0}, {1, 1});
  box.transform().SetParent(&mid);
  mid.transform().SetParent(&root);
  for (float x : {2.0f, 5.0f}) {
    // In step before the move, so the move brings its own object's tree up to date at once.
    EXPECT_TRUE(physics().Raycast({-5, 0}, {1, 0}, 20, ground));
    // TranslateObject takes an offset, not a target, so the current position is subtracted: the
    // second pass moves by 5 - 2 = 3.
    physics().TranslateObject(root, {x - root.transform().Position().x, 0, 0});
    EXPECT_FLOAT_EQ(physics().Raycast({-5, 0}, {1, 0}, 20, ground).distance, x + 4.5f);
  }
}

TEST_F(QueriesTest, DisabledCollidersAndInactiveObjectsAreNotFound) {
  BoxCollider2D& box = Box("Box", {5, 0}, {2, 2});
  const LayerMask ground = Mask({"Ground"});
  box.SetEnabled(false);
  EXPECT_FALSE(physics().Raycast({0, 0}, {1, 0}, 10, ground));
  box.SetEnabled(true);
  EXPECT_TRUE(physics().Raycast({0, 0}, {1, 0}, 10, ground));
  // The object is switched off while the collider itself stays enabled; either switch alone must
  // hide it.
  box.gameObject().SetActive(false);
  EXPECT_FALSE(physics().OverlapPoint({5, 0}, ground));
  box.gameObject().SetActive(true);
  EXPECT_EQ(physics().OverlapPoint({5, 0}, ground), &box);
}

TEST_F(QueriesTest, LayerChangesTakeEffect) {
  BoxCollider2D& box = Box("Box", {5, 0}, {2, 2}, "Enemy");
  EXPECT_FALSE(physics().Raycast({0, 0}, {1, 0}, 10, Mask({"Ground"})));
  box.gameObject().SetLayer(Layer("Ground"));
  // Joining a layer is checked only after a frame, unlike leaving one below.
  Frames(1);
  EXPECT_TRUE(physics().Raycast({0, 0}, {1, 0}, 10, Mask({"Ground"})));
  // Leaving a layer counts at once, before any step.
  box.gameObject().SetLayer(Layer("Enemy"));
  EXPECT_FALSE(physics().Raycast({0, 0}, {1, 0}, 10, Mask({"Ground"})));
}

// The colliders are created out of distance order, and one on another layer stands in the ray's
// path, so both sorting and filtering are exercised.
TEST_F(QueriesTest, RaycastAllListsEachColliderOnceNearestFirst) {
  BoxCollider2D& far = Box("Far", {8, 0}, {1, 1});
  CircleCollider2D& near = Circle("Near", {3, 0}, 0.5f);
  BoxCollider2D& inside = Box("Inside", {0, 0}, {1, 1});
  Box("Other layer", {5, 0}, {1, 1}, "Enemy");
  std::array<RaycastHit2D, 8> hits;
  const int n = physics().RaycastAll({0, 0}, {1, 0}, 20, Mask({"Ground"}), hits);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(hits[0].collider, &inside);
  EXPECT_FLOAT_EQ(hits[0].distance, 0.0f);
  EXPECT_EQ(hits[1].collider, &near);
  EXPECT_FLOAT_EQ(hits[1].distance, 2.5f);
  EXPECT_EQ(hits[2].collider, &far);
  EXPECT_FLOAT_EQ(hits[2].distance, 7.5f);
  // A short buffer keeps the nearest.
  std::array<RaycastHit2D, 2> two;
  // The return value is the number written, not the number of colliders crossed. "Far" was created
  // first yet is the one dropped, so a buffer filled in creation order would fail here.
  EXPECT_EQ(physics().RaycastAll({0, 0}, {1, 0}, 20, Mask({"Ground"}), two), 2);
  EXPECT_EQ(two[1].collider, &near);
}

TEST_F(QueriesTest, OverlapCircleAllListsCollidersInCreationOrder) {
  // Created right to left, so tree or distance order would differ from creation order.
  std::vector<Collider*> made;
  for (int i = 0; i < 6; ++i) made.push_back(&Box("B" + std::to_string(i), {3.0f - i, 0}, {0.5f, 0.5f}));
  Box("Enemy", {0, 0}, {0.5f, 0.5f}, "Enemy");
  std::array<Collider*, 8> found;
  // The circle covers x -1.5 to 2.5. B0 starts at 2.75 and B5 ends at -1.75, so both miss by 0.25,
  // and the box on the Enemy layer is filtered out.
  ASSERT_EQ(physics().OverlapCircleAll({0.5f, 0}, 2.0f, Mask({"Ground"}), found), 4);
  // B1..B4 lie within reach (centres at x 2, 1, 0, -1).
  EXPECT_EQ(found[0], made[1]);
  EXPECT_EQ(found[1], made[2]);
  EXPECT_EQ(found[2], made[3]);
  EXPECT_EQ(found[3], made[4]);
  // The single-result form returns the first created, not the closest: B2 and B3 are both nearer
  // to the centre than B1.
  EXPECT_EQ(physics().OverlapCircle({0.5f, 0}, 2.0f, Mask({"Ground"})), made[1]);
  // A zero-length cast into open space finds nothing.
  EXPECT_EQ(physics().OverlapCircle({0, 10}, 0.5f, Mask({"Ground"})), nullptr);
}

TEST_F(QueriesTest, OverlapsCountTouchingButNoGap) {
  // A 45-degree wedge and a box: contact is exact on flat and slanted faces alike.
  Box("Block", {0, 0}, {2, 2});
  GameObject& wedgeObject = Object("Wedge", {10, 0}, "Ground");
  auto& wedge = wedgeObject.AddComponent<PolygonCollider2D>();
  // Points are relative to the object, so in the world the slope runs from (10, 0) to (12, 2). The
  // last case puts a box corner 0.0035355 left of and above (11, 1), which is 0.005 measured
  // square to the slope.
  wedge.points = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
  wedge.Refresh();
  const LayerMask ground = Mask({"Ground"});
  struct Case {
    const char* what;
    Vec2 center, size;
    float angle;
    bool touches;
  };
  const Case cases[] = {
      {"overlapping", {1.2f, 0}, {1, 1}, 0, true},
      {"touching the side", {1.5f, 0}, {1, 1}, 0, true},
      {"0.005 away", {1.505f, 0}, {1, 1}, 0, false},
      {"touching the top with a corner when turned", {0, 1.0f + 0.70710678f}, {1, 1}, 45, true},
      {"0.005 above the wedge's slope", {11.0f - 0.5f - 0.0035355f, 1.0f + 0.5f + 0.0035355f}, {1, 1}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(physics().OverlapBox(c.center, c.size, c.angle, ground) != nullptr, c.touches);
  }
  // The circle's leftmost point is 3.5 - 2.5 = 1, exactly on the block's side; shifting it by
  // 0.005 must lose the contact.
  EXPECT_EQ(physics().OverlapCircle({3.5f, 0}, 2.5f, ground) != nullptr, true);
  EXPECT_EQ(physics().OverlapCircle({3.505f, 0}, 2.5f, ground) != nullptr, false);
}

TEST_F(QueriesTest, QueriesAllocateNothing) {
  Box("Wall", {5, 0}, {2, 2});
  Circle("Ball", {0, 5}, 1);
  std::array<RaycastHit2D, 4> hits;
  std::array<Collider*, 4> found;
  const LayerMask ground = Mask({"Ground"});
  // Warm the scratch buffers once.
  physics().RaycastAll({0, 0}, {1, 0}, 10, ground, hits);
  physics().OverlapCircleAll({0, 0}, 10, ground, found);
  // Counting starts here, after the scene is built and the buffers are warm. Raycast, OverlapBox
  // and OverlapPoint get no warm-up call of their own, so an allocation on their first use would
  // be counted.
  testing_support::CountAllocations count;
  for (int i = 0; i < 100; ++i) {
    physics().Raycast({0, 0}, {1, 0}, 10, ground);
    physics().RaycastAll({0, 0}, {1, 0}, 10, ground, hits);
    physics().OverlapCircleAll({0, 0}, 10, ground, found);
    physics().OverlapBox({0, 0}, {20, 20}, 30, ground);
    physics().OverlapPoint({5, 0}, ground);
  }
  EXPECT_EQ(count.Count(), 0);
}

}  // namespace
}  // namespace engine::testing
