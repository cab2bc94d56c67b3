#include <gtest/gtest.h>

#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody_2d.h"
#include "tests/physics/physics_fixture.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

class TriggersTest : public PhysicsFixture {
 protected:
  TriggerLog& LogOn(Collider& c) { return c.gameObject().AddComponent<TriggerLog>(); }
};

// Every pair the game needs, each moving into contact and out again by its own means.
TEST_F(TriggersTest, EveryKindOfPairReportsEnterStayExitToBothObjects) {
  enum class Mover { Transform, RigidBody };
  struct Case {
    const char* what;
    bool aTrigger;
    const char* aLayer;
    bool bTrigger;
    const char* bLayer;
    bool bFromTiles;  // b is a wall or ladder of the tile map
    Mover mover;
  };
  const Case cases[] = {
      {"trigger area, character moved by its transform", true, "Trigger", false, "Player", false, Mover::Transform},
      {"ladder tiles, character moved by its transform", false, "Player", true, "Trigger", true, Mover::Transform},
      {"shot moved by its transform, wall tiles", true, "Projectile", false, "Ground", true, Mover::Transform},
      {"shot moved by its transform, enemy", true, "Projectile", false, "Enemy", false, Mover::Transform},
      {"shot moved by its transform, player", true, "Projectile", false, "Player", false, Mover::Transform},
      {"falling rigid body, trigger area", false, "Item", true, "Trigger", false, Mover::RigidBody},
      {"falling rigid trigger, wall tiles", true, "Item", false, "Ground", true, Mover::RigidBody},
      {"falling rigid trigger, enemy", true, "Item", false, "Enemy", false, Mover::RigidBody},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case far from the others; b is a 1 x 1 box (or tile) centred at (x, 0).
    x += 10.0f;
    Collider* b = nullptr;
    if (c.bFromTiles) {
      Tiles({c.bTrigger ? "H" : "#"}, {x - 0.5f, -0.5f});
      Frames(1);
      b = physics().OverlapPoint({x, 0}, ~LayerMask{0});
      ASSERT_NE(b, nullptr);
    } else {
      b = &Box("B", {x, 0}, {1, 1}, c.bLayer, c.bTrigger);
    }
    TriggerLog& logB = LogOn(*b);
    // a starts above b and moves down through it.
    BoxCollider2D& a = Box("A", {x, 3}, {1, 1}, c.aLayer, c.aTrigger);
    TriggerLog& logA = LogOn(a);
    const std::string bName = b->gameObject().name();
    if (c.mover == Mover::RigidBody) {
      auto& rb = a.gameObject().AddComponent<Rigidbody2D>();
      rb.gravityScale = 0.0f;
      rb.velocity = {0, -6};
    }
    Lines seenA;
    Lines seenB;
    for (int frame = 0; frame < 90; ++frame) {
      if (c.mover == Mover::Transform) a.transform().Translate({0, -0.1f, 0});
      Frames(1);
      for (auto& l : logA.Take()) seenA.push_back(l);
      for (auto& l : logB.Take()) seenB.push_back(l);
    }
    ASSERT_GE(seenA.size(), 3u);
    EXPECT_EQ(seenA.front(), "Enter " + bName);
    EXPECT_EQ(seenA.back(), "Exit " + bName);
    for (std::size_t i = 1; i + 1 < seenA.size(); ++i) EXPECT_EQ(seenA[i], "Stay " + bName);
    ASSERT_EQ(seenB.size(), seenA.size());
    EXPECT_EQ(seenB.front(), "Enter A");
    EXPECT_EQ(seenB.back(), "Exit A");
    a.gameObject().SetActive(false);
  }
}

// Objects whose components all ignore a kind of report are passed over once that is known; a
// component that takes them, added later, still hears every one from its first frame on, and a
// taker beside one that ignores them keeps hearing them.
TEST_F(TriggersTest, ATakerAddedWhereReportsWereIgnoredHearsThemAll) {
  BoxCollider2D& zone = Box("Zone", {0, 0}, {4, 4}, "Trigger", true);
  BoxCollider2D& walker = Box("Walker", {0, 0}, {1, 1}, "Player");
  Frames(3);  // both objects learn that their only component (a collider) ignores every report
  TriggerLog& onWalker = LogOn(walker);
  Frames(1);
  EXPECT_EQ(onWalker.Take(), Lines{"Stay Zone"});
  TriggerLog& onZone = LogOn(zone);
  Frames(2);
  EXPECT_EQ(onZone.Take(), (Lines{"Stay Walker", "Stay Walker"}));
  EXPECT_EQ(onWalker.Take(), (Lines{"Stay Zone", "Stay Zone"}));
  walker.transform().SetPosition({10, 0, 0});
  Frames(1);
  EXPECT_EQ(onZone.Take(), Lines{"Exit Walker"});
  EXPECT_EQ(onWalker.Take(), Lines{"Exit Zone"});
  walker.transform().SetPosition({0, 0, 0});
  Frames(1);
  EXPECT_EQ(onWalker.Take(), Lines{"Enter Zone"});
}

// On its enter, gives another object a log of trigger reports.
class LogGiver final : public Component {
 public:
  static constexpr std::string_view kTypeName = "LogGiver";
  GameObject* to = nullptr;
  TriggerLog* given = nullptr;
  void OnTriggerEnter(Collider&) override {
    if (given == nullptr) given = &to->AddComponent<TriggerLog>();
  }
};

// A stay that nobody took when the step began still reaches a taker added by an earlier report of
// the same step.
TEST_F(TriggersTest, AStayNobodyTookReachesATakerAddedEarlierInTheStep) {
  BoxCollider2D& gate = Box("Gate", {20, 0}, {4, 4}, "Trigger", true);  // made first: its pairs report first
  Box("Zone", {0, 0}, {4, 4}, "Trigger", true);
  BoxCollider2D& walker = Box("Walker", {0, 0}, {1, 1}, "Player");
  LogGiver& giver = gate.gameObject().AddComponent<LogGiver>();
  giver.to = &walker.gameObject();
  Frames(3);  // the zone and the walker learn that they take no stays
  Box("Runner", {20, 0}, {1, 1}, "Player");
  Frames(1);
  ASSERT_NE(giver.given, nullptr);
  EXPECT_EQ(giver.given->Take(), Lines{"Stay Zone"});
  Frames(1);
  EXPECT_EQ(giver.given->Take(), Lines{"Stay Zone"});
}

TEST_F(TriggersTest, StaysComeOncePerPhysicsStepAndNotAtTimeScaleZero) {
  BoxCollider2D& zone = Box("Zone", {0, 0}, {4, 4}, "Trigger", true);
  Box("Walker", {0, 0}, {1, 1}, "Player");
  TriggerLog& log = LogOn(zone);
  Frames(1);
  EXPECT_EQ(log.Take(), Lines{"Enter Walker"});
  Frames(1, 2 * kFrame);  // a long frame runs two steps
  EXPECT_EQ(log.Take(), (Lines{"Stay Walker", "Stay Walker"}));
  EXPECT_EQ(physics().StepCount(), 3);
  scene.time().timeScale = 0.0f;
  Frames(10);
  EXPECT_TRUE(log.Take().empty());
  EXPECT_EQ(physics().StepCount(), 3);
  scene.time().timeScale = 1.0f;
  Frames(1, kFrame / 2);  // half a step: nothing yet
  EXPECT_TRUE(log.Take().empty());
  Frames(1, kFrame / 2);
  EXPECT_EQ(log.Take(), Lines{"Stay Walker"});
}

TEST_F(TriggersTest, LeavingTheWorldEndsContactsAtOnce) {
  BoxCollider2D& zone = Box("Zone", {0, 0}, {4, 4}, "Trigger", true);
  BoxCollider2D& walker = Box("Walker", {0, 0}, {1, 1}, "Player");
  TriggerLog& zoneLog = LogOn(zone);
  TriggerLog& walkerLog = LogOn(walker);
  Frames(1);
  zoneLog.Take();
  walkerLog.Take();
  // A disabled collider: both objects are still active and hear the exit, before any step.
  walker.SetEnabled(false);
  EXPECT_EQ(zoneLog.Take(), Lines{"Exit Walker"});
  EXPECT_EQ(walkerLog.Take(), Lines{"Exit Zone"});
  Frames(1);
  EXPECT_TRUE(zoneLog.Take().empty());
  walker.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(zoneLog.Take(), Lines{"Enter Walker"});
  walkerLog.Take();
  // A deactivated object: only the other side hears it.
  walker.gameObject().SetActive(false);
  EXPECT_EQ(zoneLog.Take(), Lines{"Exit Walker"});
  EXPECT_TRUE(walkerLog.Take().empty());
  walker.gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(zoneLog.Take(), Lines{"Enter Walker"});
  // A destroyed object: the other side hears the exit at the end of the frame.
  scene.Destroy(walker.gameObject());
  Frames(1);
  EXPECT_EQ(zoneLog.Take(), (Lines{"Stay Walker", "Exit Walker"}));
  Frames(1);
  EXPECT_TRUE(zoneLog.Take().empty());
}

// A behaviour that switches its own object off when something enters.
class SwitchOffOnEnter final : public Component {
 public:
  static constexpr std::string_view kTypeName = "SwitchOffOnEnter";
  void OnTriggerEnter(Collider&) override { gameObject().SetActive(false); }
};

TEST_F(TriggersTest, ACollectedPickupReportsNoMoreAndIsOwedOneExit) {
  BoxCollider2D& pickup = Box("Pickup", {0, 0}, {1, 1}, "Item", true);
  pickup.gameObject().AddComponent<SwitchOffOnEnter>();
  BoxCollider2D& player = Box("Player", {0, 0}, {1, 1}, "Player");
  TriggerLog& log = LogOn(player);
  Frames(3);
  EXPECT_EQ(log.Take(), (Lines{"Enter Pickup", "Exit Pickup"}));
}

TEST_F(TriggersTest, ContactDistanceAgreesWithRays) {
  // A ladder tile spanning x 0..1, and boxes whose right edge is at 0 (touching) or 0.005 short of
  // it: rays from inside the box to its edge, the box overlap test and the trigger reports must all
  // say the same, although Box2D's own overlap test counts the gap as touching.
  Tiles({"H"});
  for (float gap : {0.0f, 0.005f}) {
    SCOPED_TRACE(gap);
    const Vec2 center{-0.5f - gap, 0.5f};
    BoxCollider2D& box = Box("Climber", center, {1, 1}, "Player");
    TriggerLog& log = LogOn(box);
    Frames(1);
    const bool touching = gap == 0.0f;
    const LayerMask triggers = Mask({"Trigger"});
    const float toEdge = 0.5f;
    EXPECT_EQ(static_cast<bool>(physics().Raycast(center, {1, 0}, toEdge, triggers)), touching);
    EXPECT_EQ(physics().OverlapBox(center, {1, 1}, 0, triggers) != nullptr, touching);
    EXPECT_EQ(log.Take().size(), touching ? 1u : 0u);
    b2PolygonShape a, b;
    a.SetAsBox(0.5f, 0.5f, {center.x, center.y}, 0);
    b.SetAsBox(0.5f, 0.5f, {0.5f, 0.5f}, 0);
    const b2Transform identity(b2Vec2_zero, b2Rot(0));
    EXPECT_TRUE(b2TestOverlap(&a, 0, &b, 0, identity, identity)) << "Box2D's own test counts both";
    box.gameObject().SetActive(false);
  }
}

TEST_F(TriggersTest, ContactsFarFromTheOriginHoldSteady) {
  // A box walking along the floor it stands on, past a post of its own height: floats are 1.5e-5
  // apart at x = 145 and 6e-5 at x = 1000, yet the contacts must not flicker as the walker's
  // position rounds, nor the post's edges, level with the walker's, hide it.
  for (float x : {3.0f, 145.0f, 1000.0f}) {
    SCOPED_TRACE(x);
    BoxCollider2D& floor = Box("Floor", {x, -0.5f}, {40, 1});
    BoxCollider2D& post = Box("Post", {x + 1.0f, 0.55f}, {0.8f, 1.1f}, "Item");
    BoxCollider2D& walker = Box("Walker", {x - 1.0f, 0.55f}, {0.8f, 1.1f}, "Enemy", true);
    TriggerLog& log = LogOn(walker);
    Vec3 at = walker.transform().Position();
    for (int i = 0; i < 120; ++i) {
      at.x += 0.0333f;
      walker.transform().SetPosition(at);
      Frames(1);
    }
    Lines changes;
    for (const std::string& line : log.Take()) {
      if (line.rfind("Stay", 0) != 0) changes.push_back(line);
    }
    EXPECT_EQ(changes, (Lines{"Enter Floor", "Enter Post", "Exit Post"}));
    for (BoxCollider2D* c : {&floor, &post, &walker}) c->gameObject().SetActive(false);
  }
}

TEST_F(TriggersTest, IgnoredLayerPairsReportNothing) {
  BoxCollider2D& zone = Box("Zone", {0, 0}, {4, 4}, "Trigger", true);
  Box("Walker", {0, 0}, {1, 1}, "Player");
  TriggerLog& log = LogOn(zone);
  physics().IgnoreLayerCollision(Layer("Trigger"), Layer("Player"));
  Frames(2);
  EXPECT_TRUE(log.Take().empty());
  physics().IgnoreLayerCollision(Layer("Trigger"), Layer("Player"), false);
  Frames(1);
  EXPECT_EQ(log.Take(), Lines{"Enter Walker"});
}

}  // namespace
}  // namespace engine::testing
