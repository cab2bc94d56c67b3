// World placement read through parent chains: the kept world values must follow every change of
// the object, of any parent, and of the chain itself.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine
