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

}  // namespace
}  // namespace engine
