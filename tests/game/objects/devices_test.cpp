// Teleporters, walking items, swinging obstacles, path movers and spinners.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/physics/box_collider_2d.h"
#include "game/motion/controller_2d.h"
#include "game/objects/auto_rotate.h"
#include "game/objects/moving_item.h"
#include "game/objects/obstacle_rotate.h"
#include "game/objects/simple_pathed_moving.h"
#include "game/objects/teleport.h"
#include "game/objects/teleport_point.h"
#include "tests/game/flow/level_fixture.h"

namespace game::testing {
namespace {

using engine::Vec3;

// Adds solid ground and walking items to the level's scene. The tests call these helpers inside
// BuildLevel's callback, so the objects exist before the level is stepped.
class DevicesTest : public LevelFixture {
 protected:
  // Takes corners and converts them to the centre and size that the box needs: (0, -1) to (10, 0)
  // becomes a 10 x 1 box centred at (5, -0.5).
  engine::GameObject& Solid(const std::string& name, engine::Vec2 min, engine::Vec2 max) {
    engine::GameObject& o = scene_->CreateObject(name);
    o.SetLayer(engine::Layers::NameToLayer("Ground"));
    o.transform().SetPosition({(min.x + max.x) / 2, (min.y + max.y) / 2, 0});
    o.AddComponent<engine::BoxCollider2D>().size = max - min;
    return o;
  }
  // A walking item, a 0.5 box with its foot at foot.
  MovingItem& Walker(engine::Vec2 foot) {
    engine::GameObject& o = scene_->CreateObject("Walker");
    o.SetLayer(engine::Layers::NameToLayer("Item"));
    o.transform().SetPosition({foot.x, foot.y + 0.25f, 0});
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    box.size = {0.5f, 0.5f};
    // As a trigger the box does not block anything; the item is held by floors and walls through
    // the Controller2D, whose mask is Ground.
    box.isTrigger = true;
    o.AddComponent<Controller2D>().collisionMask = engine::Layers::Mask({"Ground"});
    auto& item = o.AddComponent<MovingItem>();
    item.soundCollected = Clip("collected");
    return item;
  }
  float X(const engine::Component& c) const { return c.transform().Position().x; }
};

// Covers both directions and both states of play. The player is placed by hand, so pads react to
// where it stands, not to how it got there.
TEST_F(DevicesTest, APadSendsThePlayerToTheOtherEndOnlyWhileInPlay) {
  engine::GameObject* pad1 = nullptr;
  engine::GameObject* pad2 = nullptr;
  BuildLevel([&] {
    engine::GameObject& teleporter = scene_->CreateObject("Teleporter");
    auto& teleport = teleporter.AddComponent<Teleport>();
    teleport.sound = Clip("teleport");
    for (auto [pad, at] : {std::pair{&pad1, Vec3{8, 1, 0}}, std::pair{&pad2, Vec3{20, 5, 0}}}) {
      *pad = &scene_->CreateObject("Pad");
      (*pad)->SetLayer(engine::Layers::NameToLayer("Trigger"));
      (*pad)->transform().SetPosition(at);
      auto& box = (*pad)->AddComponent<engine::BoxCollider2D>();
      box.isTrigger = true;
      box.size = {1, 1.5f};
      (*pad)->AddComponent<TeleportPoint>().Teleport = &teleporter;
    }
    // The ends can be filled in only after the loop, once both pads exist.
    teleport.position1 = pad1;
    teleport.position2 = pad2;
  });
  // Not in play yet: stepping on a pad does nothing.
  Step();
  playerObject_->transform().SetPosition({8, 1, 0});
  StepSeconds(3.0f);
  EXPECT_EQ(Plays("teleport"), 0);
  EXPECT_FLOAT_EQ(playerObject_->transform().Position().x, 8.0f);

  // In play: position1 leads to position2, and arriving there (still fading in) sends nobody back.
  playerObject_->transform().SetPosition({2, 1, 0});
  StepSeconds(1.0f);
  ASSERT_TRUE(player_->isPlaying);
  struct Leg {
    Vec3 from, to;
  };
  // The second leg starts on the pad where the first one ended, so both directions are covered.
  for (const Leg& leg : {Leg{{8, 1, 0}, {20, 5, 0}}, Leg{{20, 5, 0}, {8, 1, 0}}}) {
    // Steps once away from both pads, so that placing the player on leg.from is a fresh arrival
    // even when it already stood there.
    playerObject_->transform().SetPosition({2, 1, 0});
    Step();
    const int plays = Plays("teleport");
    playerObject_->transform().SetPosition(leg.from);
    Step();
    EXPECT_EQ(Plays("teleport"), plays + 1);
    EXPECT_FALSE(player_->isPlaying) << "out of play while it fades";
    // 20 fade steps of 0.06 s, each a whole number of frames.
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(playerObject_->transform().Position().x, leg.from.x) << "still fading out";
    // At 60 frames a second a 0.06 s step takes 3.6 frames, rounded up to 4, so 20 steps last 80
    // frames or about 1.33 s. That is why the player is still in place at 1.1 s and moved by 1.4
    // s.
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(playerObject_->transform().Position().x, leg.to.x);
    EXPECT_FLOAT_EQ(playerObject_->transform().Position().y, leg.to.y) << "its centre on the pad";
    // Must outlast the fade back in, after which a pad that still held the player could send it
    // back.
    StepSeconds(1.6f);
    EXPECT_TRUE(player_->isPlaying);
    EXPECT_EQ(Plays("teleport"), plays + 1) << "no bounce back from the arrival pad";
    EXPECT_FLOAT_EQ(playerObject_->transform().Position().x, leg.to.x);
  }
}

// Each case builds a level of its own: a wall at 6, a ledge at 10, and the same ledge with an item
// that may fall.
TEST_F(DevicesTest, AWalkingItemTurnsAtWallsAndLedgesUnlessItMayFall) {
  struct Case {
    bool wall;
    bool canBeFallDown;
    bool fallsOff;
  };
  for (const Case& c : {Case{true, false, false}, Case{false, false, false}, Case{false, true, true}}) {
    MovingItem* item = nullptr;
    BuildLevel([&] {
      Solid("Floor", {0, -1}, {10, 0});
      if (c.wall) Solid("Wall", {6, 0}, {7, 3});
      // Both starts leave 2 units between the item's centre and the wall or ledge, so it gets
      // there and back within the 120 steps.
      item = &Walker({c.wall ? 4.0f : 8.0f, 0});
      item->canBeFallDown = c.canBeFallDown;
    });
    StartLevel();
    float rightmost = X(*item);
    for (int i = 0; i < 120; ++i) {
      Step();
      // Keeps the furthest point, since by the end the item has turned and its position no longer
      // tells where.
      rightmost = std::max(rightmost, X(*item));
    }
    // Where its centre is when its leading side reaches the wall; a ledge turns it a little
    // past the edge, when the probe under its leading corner finds nothing.
    const float edge = c.wall ? 5.75f : 10.25f;
    if (c.fallsOff) {
      EXPECT_LT(item->transform().Position().y, -2.0f) << "walked off the ledge and fell";
    } else {
      // Together with the next check this gives a band for the turn: 5.35 to 5.76 at the wall,
      // where 5.75 is the face less half the box, and 9.85 to 10.26 at the ledge.
      EXPECT_LE(rightmost, edge + 0.01f) << "wall " << c.wall;
      EXPECT_GT(rightmost, edge - 0.4f) << "wall " << c.wall;
      EXPECT_LT(X(*item), rightmost - 1.0f) << "walking back";
      // The direction an item faces is carried by the sign of its x scale.
      EXPECT_LT(item->transform().LocalScale().x, 0.0f) << "turned to face left";
    }
  }
}

TEST_F(DevicesTest, AWalkingItemStandsStillSidewaysWhileThePlayerIsNotInPlay) {
  MovingItem* item = nullptr;
  BuildLevel([&] {
    Solid("Floor", {0, -1}, {10, 0});
    Solid("Wall", {5, 0}, {6, 3});
    item = &Walker({4, 0});
  });
  // Steps without StartLevel, so the player stays out of play for the whole second.
  Step(60);
  ASSERT_FALSE(player_->isPlaying);
  EXPECT_FLOAT_EQ(X(*item), 4.0f);
  EXPECT_GT(item->transform().LocalScale().x, 0.0f) << "keeps its direction against the wall";
  EXPECT_NEAR(item->transform().Position().y, 0.25f, 0.02f) << "gravity still applies";
}

// One item is taken during play; the second stays in the scene, so that tearing the level down
// destroys an item too.
TEST_F(DevicesTest, AWalkingItemSoundsWhenTakenInPlayButNotWhenTheLevelEnds) {
  MovingItem* taken = nullptr;
  BuildLevel([&] {
    Solid("Floor", {0, -1}, {10, 0});
    taken = &Walker({4, 0});
    Walker({8, 0});
  });
  StartLevel();
  scene_->Destroy(taken->gameObject());
  // The sound is counted after a step, which lets the destruction go through.
  Step();
  EXPECT_EQ(Plays("collected"), 1);
  const std::size_t before = audio_->Recorded().size();
  // Ends the scene while audio_ lives on to be read. References to objects of the level, such as
  // taken, are invalid from here on.
  scene_.reset();
  EXPECT_EQ(audio_->Recorded().size(), before) << "leaving the level plays nothing";
}

// Path movers and spinners need no level around them.
class MoverTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::Scene> scene_ = std::make_unique<engine::Scene>("Movers");
  // Replaces the scene and destroys the old one, so a mover obtained earlier must not be used
  // afterwards.
  void NewScene() { scene_ = std::make_unique<engine::Scene>("Movers"); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene_->Step(kDt);
  }
  // The mover stands at (10, 10) and its waypoints are relative to that, so {2, 0, 0} lies at (12,
  // 10). Its fields are filled inside the batch, so it is complete by the time the batch closes.
  SimplePathedMoving& Mover(std::vector<Vec3> waypoints, bool cyclic, float speed = 2.0f) {
    scene_->BeginBatch();
    engine::GameObject& o = scene_->CreateObject("Mover");
    o.transform().SetPosition({10, 10, 0});
    auto& m = o.AddComponent<SimplePathedMoving>();
    m.localWaypoints = std::move(waypoints);
    m.cyclic = cyclic;
    m.speed = speed;
    m.waitTime = 0.5f;
    scene_->EndBatch();
    return m;
  }
  // The waypoints (by their letter) the mover stops at, in order, over seconds.
  std::string Stops(const SimplePathedMoving& m, const std::vector<Vec3>& local, float seconds) {
    std::string stops = "A";  // where it starts
    Vec3 last = m.transform().Position();
    for (int i = 0; i < std::lround(seconds * 60.0f); ++i) {
      Frames(1);
      const Vec3 at = m.transform().Position();
      for (std::size_t w = 0; w < local.size(); ++w) {
        const Vec3 p = local[w] + Vec3{10, 10, 0};
        // Counts an arrival: near the point now, but not one frame earlier. Waiting there adds no
        // second letter. Index 0 is 'A', 1 is 'B' and so on.
        if (engine::Distance(at, p) < 1e-3f && engine::Distance(last, p) > 1e-3f) stops += char('A' + w);
      }
      last = at;
    }
    return stops;
  }
};

TEST_F(MoverTest, PathsRunBackAndForthOrLoopWaitingAtEachPoint) {
  const std::vector<Vec3> abc = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
  struct Case {
    bool cyclic;
    const char* stops;
  };
  // Legs of 1 s (the loop's closing leg about 1.4 s) and 0.5 s waits.
  for (const Case& c : {Case{false, "ABCBAB"}, Case{true, "ABCABC"}}) {
    NewScene();
    SimplePathedMoving& m = Mover(abc, c.cyclic);
    // Back and forth, arrivals come at 1.0, 2.5, 4.0, 5.5 and 7.0 s, with the next at 8.5. In the
    // loop they come at about 1.0, 2.5, 4.4, 5.9 and 7.4 s. So 7.9 s takes in five stops either
    // way.
    EXPECT_EQ(Stops(m, abc, 7.9f), c.stops) << "cyclic " << c.cyclic;
  }
}

TEST_F(MoverTest, AWaitHoldsTheMoverAtAWaypoint) {
  SimplePathedMoving& m = Mover({{0, 0, 0}, {2, 0, 0}}, false);
  Frames(60);  // exactly 1 s: at B
  EXPECT_NEAR(m.transform().Position().x, 12.0f, 1e-3f);
  // Frame 85 is still inside the wait, which runs from frame 60 to 90; the 15 frames after it
  // reach 10 frames into the way back.
  Frames(25);
  EXPECT_NEAR(m.transform().Position().x, 12.0f, 1e-3f) << "waiting";
  Frames(15);
  EXPECT_LT(m.transform().Position().x, 12.0f) << "on its way back";
}

// A single point, two equal points in a row and a speed of zero all leave nothing to run. The
// mover still goes to its first waypoint, (13, 11), and does not stay at (10, 10).
TEST_F(MoverTest, APathItCannotRunOrSpeedZeroLeavesItAtItsFirstPoint) {
  const std::vector<std::vector<Vec3>> paths = {
      {{3, 1, 0}},
      {{3, 1, 0}, {3, 1, 0}, {5, 1, 0}},
      {{3, 1, 0}, {5, 1, 0}},  // with speed 0
  };
  for (std::size_t i = 0; i < paths.size(); ++i) {
    NewScene();
    SimplePathedMoving& m = Mover(paths[i], false, i == 2 ? 0.0f : 2.0f);
    for (int f = 0; f < 120; ++f) {
      Frames(1);
      const Vec3 at = m.transform().Position();
      // Checked on every frame, since dividing by a leg of no length or by no speed would yield a
      // position that is not a number.
      ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << i;
      ASSERT_NEAR(at.x, 13.0f, 1e-4f) << "path " << i << " frame " << f;
      ASSERT_NEAR(at.y, 11.0f, 1e-4f) << "path " << i << " frame " << f;
    }
  }
}

// Were the steps taken along the object's own turning axes, the mover would leave the line y = 10;
// a full turn per second would make that show quickly.
TEST_F(MoverTest, ASpinningMoverKeepsToItsPath) {
  SimplePathedMoving& m = Mover({{0, 0, 0}, {4, 0, 0}}, false, 4.0f);
  m.gameObject().AddComponent<AutoRotate>().speed = 360.0f;
  float maxOff = 0.0f;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    maxOff = std::max(maxOff, std::fabs(m.transform().Position().y - 10.0f));
  }
  EXPECT_LT(maxOff, 1e-4f);
  // Shows that it really travelled: at 2 s it has reached 14, waited, and is halfway back at about
  // 12.
  EXPECT_GT(m.transform().Position().x, 10.5f);
}

TEST_F(MoverTest, AnObstacleSwingsBetweenItsEndsTurningShortOfThem) {
  engine::GameObject& o = scene_->CreateObject("Swing");
  o.AddComponent<ObstacleRotate>();
  std::vector<float> turns;
  float previous = 0.0f, direction = 1.0f;
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    float a = o.transform().Rotation();
    // Maps angles above 180 to negative ones, so 350 becomes -10 and crossing zero does not look
    // like a jump of a whole turn.
    if (a > 180.0f) a -= 360.0f;
    const float step = a - previous;
    // A step against the current direction marks a turn, and the angle before it is the furthest
    // one reached. A zero step counts as neither.
    if (step * direction < 0.0f) {
      turns.push_back(previous);
      direction = -direction;
    }
    previous = a;
  }
  // Four turns visit both ends twice.
  ASSERT_GE(turns.size(), 4u);
  for (std::size_t i = 0; i < turns.size(); ++i) {
    // The first swing is taken to go towards positive angles, so even turns belong to 60 and odd
    // ones to -60.
    const float end = i % 2 == 0 ? 60.0f : -60.0f;
    // With the next check, a turn must be more than 0.5 and less than 2 degrees from its end: 59
    // passes, 57 and 59.8 do not.
    EXPECT_LT(std::fabs(turns[i] - end), 2.0f) << "turn " << i << " at " << turns[i];
    EXPECT_GT(std::fabs(turns[i] - end), 0.5f) << "turns before it reaches the end";
  }
}

TEST_F(MoverTest, AutoRotateSpinsAtItsSpeed) {
  engine::GameObject& o = scene_->CreateObject("Saw");
  o.AddComponent<AutoRotate>().speed = 90.0f;
  Frames(60);
  // 60 frames make one second, hence 90 degrees; the tolerance covers rounding summed over the
  // frames.
  EXPECT_NEAR(o.transform().Rotation(), 90.0f, 1e-3f);
}

}  // namespace
}  // namespace game::testing
