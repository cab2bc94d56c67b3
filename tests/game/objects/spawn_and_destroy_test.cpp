// Popping items and effects that remove themselves.

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/objects/auto_destroy.h"
#include "game/objects/spawn_item.h"
#include "tests/game/motion/motion_fixture.h"

namespace game::testing {
namespace {

// Checks timed removal and the pop of an item under gravity by advancing the motion scene frame by
// frame. Popper supplies the floor and the item, and the tests follow the item's height or hold an
// ObjectRef that turns null on removal. The random range behind the launch force is also tested
// alone.
class SpawnAndDestroyTest : public MotionFixture {
 protected:
  // A popping item with its foot at foot over a floor whose top is y = 0; tweak runs before its start.
  SpawnItem& Popper(Vec2 foot, const std::function<void(SpawnItem&)>& tweak = {}) {
    Block("Floor", {-5, -1}, {5, 0});
    // The box is 0.5 high and centred 0.25 above the foot, which is why the tests subtract 0.25
    // from the position to get the foot's height.
    engine::BoxCollider2D& box = Box("Item", foot + Vec2{0, 0.25f}, {0.5f, 0.5f}, "Player");
    auto& c = box.gameObject().AddComponent<Controller2D>();
    c.collisionMask = Mask({"Ground"});
    auto& item = box.gameObject().AddComponent<SpawnItem>();
    if (tweak) tweak(item);
    return item;
  }
};

TEST_F(SpawnAndDestroyTest, AutoDestroyRemovesItsObjectAfterItsTime) {
  scene.BeginBatch();
  engine::GameObject& effect = scene.CreateObject("Sparkle");
  // Set inside the batch so that the component starts with 0.5 s, not with its default.
  effect.AddComponent<AutoDestroy>().destroyAfterTime = 0.5f;
  scene.EndBatch();
  const engine::ObjectRef ref = effect.Ref();
  // At 60 frames a second 0.5 s is 30 frames; checking at 29 and 31 leaves one frame of slack on
  // either side.
  Frames(29);
  EXPECT_TRUE(ref.Get() != nullptr) << "still there just before its time";
  Frames(2);
  EXPECT_TRUE(ref.Get() == nullptr);
}

TEST_F(SpawnAndDestroyTest, PopsUpFallsBackAndRestsOnTheGround) {
  SpawnItem& item = Popper({0, 0});
  engine::Transform& t = item.transform();
  float highest = 0.0f;
  // The flight lasts about 2 * 9 / 35 = 0.51 s, so after 90 frames the item has long landed.
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    highest = std::max(highest, t.Position().y - 0.25f);
  }
  // Launched at 9 against 35: the apex is 9^2 / (2 * 35) = 1.157 above the start.
  EXPECT_NEAR(highest, 81.0f / 70.0f, 0.1f);
  EXPECT_NEAR(t.Position().y - 0.25f, 0.0f, 0.02f) << "rests on the floor";
  EXPECT_NEAR(t.Position().x, 0.0f, 1e-5f) << "straight up and down";
  Frames(600);
  EXPECT_FALSE(item.gameObject().IsDestroying()) << "timeToLive 0 keeps it in the level";
}

TEST_F(SpawnAndDestroyTest, TimeToLiveRemovesTheItem) {
  SpawnItem& item = Popper({0, 0}, [](SpawnItem& s) { s.timeToLive = 1.0f; });
  const engine::ObjectRef ref = item.gameObject().Ref();
  Frames(59);
  EXPECT_TRUE(ref.Get() != nullptr);
  Frames(3);
  EXPECT_TRUE(ref.Get() == nullptr);
}

TEST(RandomRangeOrdered, ReversedEndsDrawFromTheSameRange) {
  // Equal seeds give both generators the same sequence, so the draws can be compared exactly.
  engine::Random forward(7);
  engine::Random reversed(7);
  for (int i = 0; i < 100; ++i) {
    const float a = forward.RangeOrdered(9.0f, 12.0f);
    const float b = reversed.RangeOrdered(12.0f, 9.0f);
    EXPECT_EQ(a, b);
    EXPECT_GE(b, 9.0f);
    EXPECT_LE(b, 12.0f);
  }
}

TEST_F(SpawnAndDestroyTest, ReversedForceRangeLaunchesWithinIt) {
  SpawnItem& item = Popper({0, 0}, [](SpawnItem& s) {
    s.minForce = 12.0f;
    s.maxForce = 10.0f;
  });
  float highest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    highest = std::max(highest, item.transform().Position().y - 0.25f);
  }
  // The apex is force^2 / 70: 1.43 for a force of 10 and 2.06 for 12, each widened by 0.1 for the
  // frame steps.
  EXPECT_GT(highest, 100.0f / 70.0f - 0.1f);
  EXPECT_LT(highest, 144.0f / 70.0f + 0.1f);
}

}  // namespace
}  // namespace game::testing
