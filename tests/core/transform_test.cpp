// World placement read through parent chains: the kept world values must follow every change of
// the object, of any parent, and of the chain itself.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, WorldValuesFollowChangesAnywhereUpTheChain) {
  Scene scene("T");
  GameObject& root = scene.CreateObject("Root");
  GameObject& mid = scene.CreateObject("Mid", &root);
  GameObject& leaf = scene.CreateObject("Leaf", &mid);
  mid.transform().SetLocalPosition({1, 0, 0});
  leaf.transform().SetLocalPosition({0, 2, 0});
  // Read once, so every level keeps its values.
  ExpectNear(leaf.transform().Position(), {1, 2, 0});
  const auto v0 = leaf.transform().Version();

  root.transform().SetLocalPosition({10, 0, 0});
  ExpectNear(leaf.transform().Position(), {11, 2, 0});
  EXPECT_GT(leaf.transform().Version(), v0);

  root.transform().SetLocalRotation(90);
  EXPECT_FLOAT_EQ(leaf.transform().Rotation(), 90);
  ExpectNear(leaf.transform().Position(), {8, 1, 0});

  mid.transform().SetLocalScale({2, 3, 1});
  EXPECT_FLOAT_EQ(leaf.transform().LossyScale().y, 3);
  ExpectNear(leaf.transform().Position(), {4, 1, 0});
}

// Physics and layout take an unchanged version for "has not moved": a version must never come
// back to a value it had, whatever mix of own moves, parents' moves and re-parentings led there.
TEST(TransformTest, VersionNeverRepeatsAcrossReparenting) {
  Scene scene("T");
  GameObject& a = scene.CreateObject("A");
  GameObject& b = scene.CreateObject("B");
  GameObject& child = scene.CreateObject("Child", &a);
  for (int i = 0; i < 4; ++i) a.transform().SetLocalPosition({static_cast<float>(i), 0, 0});
  b.transform().SetLocalPosition({0, 1, 0});
  std::vector<std::uint64_t> seen{child.transform().Version()};
  auto expectNew = [&](const char* step) {
    const std::uint64_t v = child.transform().Version();
    for (std::uint64_t old : seen) EXPECT_NE(v, old) << step;
    seen.push_back(v);
  };
  child.transform().SetParent(&b, false);
  expectNew("re-parented under B");
  for (int i = 0; i < 4; ++i) {
    b.transform().SetLocalPosition({0, static_cast<float>(i + 2), 0});
    expectNew("B moved");
  }
  child.transform().SetParent(&a, false);
  expectNew("back under A");
  a.transform().SetLocalRotation(0);
  expectNew("A turned");
}

TEST(TransformTest, ReparentedObjectsFollowTheirNewParent) {
  Scene scene("T");
  GameObject& a = scene.CreateObject("A");
  GameObject& b = scene.CreateObject("B");
  GameObject& child = scene.CreateObject("Child", &a);
  GameObject& grandchild = scene.CreateObject("Grandchild", &child);
  b.transform().SetPosition({5, 0, 0});
  grandchild.transform().SetLocalPosition({0, 1, 0});
  ExpectNear(grandchild.transform().Position(), {0, 1, 0});

  child.transform().SetParent(&b, false);
  ExpectNear(grandchild.transform().Position(), {5, 1, 0});
  // Moves of the new parent reach the whole subtree; the old parent's no longer do.
  b.transform().SetPosition({7, 0, 0});
  a.transform().SetPosition({-100, 0, 0});
  ExpectNear(grandchild.transform().Position(), {7, 1, 0});

  child.transform().SetParent(nullptr, true);
  b.transform().SetPosition({0, 0, 0});
  ExpectNear(grandchild.transform().Position(), {7, 1, 0});
}

TEST(TransformTest, ChildrenFollowTheirParentAfterSiblingsLeave) {
  // More children than the parent tracks one by one, and siblings leaving from the front, the
  // middle and beyond the tracked ones, so that the others move down the list.
  Scene scene("T");
  GameObject& parent = scene.CreateObject("P");
  GameObject& elsewhere = scene.CreateObject("E");
  std::vector<GameObject*> children;
  for (int i = 0; i < 60; ++i) {
    children.push_back(&scene.CreateObject("C", &parent));
    children.back()->transform().SetLocalPosition({0, static_cast<float>(i), 0});
  }
  for (std::size_t round = 0; round < 3; ++round) {
    // Only every third keeps its values, so that which child keeps what matters.
    for (std::size_t i = round; i < children.size(); i += 3) children[i]->transform().Position();
    for (int leaving : {35, 10, 0}) {
      children[static_cast<std::size_t>(leaving)]->transform().SetParent(&elsewhere, false);
    }
    scene.Destroy(*children[20]);
    scene.Step(1.0f / 60);
    for (int leaving : {35, 20, 10, 0}) children.erase(children.begin() + leaving);
    const float x = static_cast<float>(round + 1);
    parent.transform().SetPosition({x, 0, 0});
    for (const GameObject* c : children) {
      EXPECT_EQ(c->transform().Position().x, x);
      EXPECT_EQ(c->transform().Position().y, c->transform().LocalPosition().y);
    }
  }
}

// A move keeps the world rotation and scale below it; a turn or a scaling must still reach them,
// also many children down (past the ones the parent tracks one by one) and after a move kept them.
TEST(TransformTest, KeptRotationAndScaleFollowTurnsAndScalingsAfterMoves) {
  Scene scene("T");
  GameObject& root = scene.CreateObject("Root");
  std::vector<GameObject*> leaves;
  for (int i = 0; i < 40; ++i) {
    GameObject& mid = scene.CreateObject("Mid", &root);
    leaves.push_back(&scene.CreateObject("Leaf", &mid));
    leaves.back()->transform().SetLocalPosition({1, 0, 0});
  }
  struct Change {
    const char* what;
    void (*apply)(Transform&);
    float rotation;
    float scaleX;
  };
  const Change changes[] = {
      {"moved", [](Transform& t) { t.SetLocalPosition({5, 0, 0}); }, 0, 1},
      {"turned", [](Transform& t) { t.SetLocalRotation(90); }, 90, 1},
      {"moved again", [](Transform& t) { t.SetLocalPosition({0, 5, 0}); }, 90, 1},
      {"scaled", [](Transform& t) { t.SetLocalScale({2, 2, 1}); }, 90, 2},
      {"moved once more", [](Transform& t) { t.SetLocalPosition({1, 1, 0}); }, 90, 2},
      {"turned back", [](Transform& t) { t.SetLocalRotation(0); }, 0, 2},
  };
  for (const Change& c : changes) {
    // Every leaf keeps all its values before the change.
    for (const GameObject* leaf : leaves) {
      leaf->transform().Position();
      leaf->transform().Rotation();
      leaf->transform().LossyScale();
    }
    c.apply(root.transform());
    for (const GameObject* leaf : leaves) {
      const Transform& t = leaf->transform();
      EXPECT_EQ(t.Rotation(), c.rotation) << c.what;
      EXPECT_EQ(t.LossyScale().x, c.scaleX) << c.what;
      ExpectNear(t.Position(), root.transform().TransformPoint({1, 0, 0}));
    }
  }
}

// The leaving-screen test reads sprites through ReadWorld, which keeps nothing: it must give the
// very bits of the kept reads, whether the object keeps values or not, after any change up the chain.
TEST(TransformTest, ReadWorldGivesTheBitsOfTheKeptReads) {
  Scene scene("T");
  GameObject& root = scene.CreateObject("Root");
  GameObject& mid = scene.CreateObject("Mid", &root);
  GameObject& leaf = scene.CreateObject("Leaf", &mid);
  mid.transform().SetLocalPosition({1.3f, -0.7f, 0});
  leaf.transform().SetLocalPosition({0.1f, -0.55f, 0});
  leaf.transform().SetLocalRotation(-12.5f);
  const std::vector<void (*)(Transform&)> changes = {
      [](Transform& t) { t.SetLocalPosition({3.7f, 1.1f, 0}); },
      [](Transform& t) { t.SetLocalRotation(33.3f); },
      [](Transform& t) { t.SetLocalScale({-1.5f, 0.75f, 1}); },
      [](Transform& t) { t.SetLocalPosition({-2.9f, 8.01f, 0}); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    changes[i](root.transform());
    // Read first without keeping, then kept, then again with the values kept.
    const Transform& t = leaf.transform();
    const Transform::World unkept = t.ReadWorld();
    const Vec3 position = t.Position();
    const float rotation = t.Rotation();
    const Vec3 scale = t.LossyScale();
    const Transform::World kept = t.ReadWorld();
    for (const Transform::World& w : {unkept, kept}) {
      EXPECT_EQ(w.position.x, position.x) << i;
      EXPECT_EQ(w.position.y, position.y) << i;
      EXPECT_EQ(w.rotation, rotation) << i;
      EXPECT_EQ(w.scale.x, scale.x) << i;
      EXPECT_EQ(w.scale.y, scale.y) << i;
    }
  }
}

}  // namespace
}  // namespace engine
