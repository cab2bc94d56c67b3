// Nothing non-finite reaches Box2D: each way in refuses it with a log line and keeps the last good
// value, and the world goes on stepping.

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/log.h"
#include "engine/physics/rigidbody_2d.h"
#include "tests/physics/physics_fixture.h"

namespace engine::testing {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");

// One way of handing a non-finite number to the engine. The test adds refused to "refused a
// non-finite " and looks for the result in the log.
struct BadValue {
  const char* name;
  const char* refused;  // the log names what was refused
  std::function<void(BoxCollider2D& box, Rigidbody2D& body)> apply;
};

// The refused text follows the value that gets checked, not the setter: a NaN rotation is reported
// under position, and an infinite scale under the shape bounds it leads to.
const BadValue kBadValues[] = {
    {"InfinitePosition", "position", [](BoxCollider2D& box, Rigidbody2D&) { box.transform().SetPosition({kInf, 0, 0}); }},
    {"NaNRotation", "position", [](BoxCollider2D& box, Rigidbody2D&) { box.transform().SetRotation(kNaN); }},
    {"InfiniteScale", "shape bounds", [](BoxCollider2D& box, Rigidbody2D&) { box.transform().SetLocalScale({kInf, 1, 1}); }},
    {"NaNVelocity", "velocity", [](BoxCollider2D&, Rigidbody2D& body) { body.velocity = {kNaN, 0}; }},
    {"InfiniteAngularVelocity", "angular velocity", [](BoxCollider2D&, Rigidbody2D& body) { body.angularVelocity = kInf; }},
    {"InfiniteForce", "force", [](BoxCollider2D&, Rigidbody2D& body) { body.AddForce({0, kInf}); }},
    {"NaNMass", "mass", [](BoxCollider2D&, Rigidbody2D& body) { body.mass = kNaN; }},
    {"NaNGravityScale", "gravity scale", [](BoxCollider2D&, Rigidbody2D& body) { body.gravityScale = kNaN; }},
};

class NonFiniteTest : public PhysicsFixture, public ::testing::WithParamInterface<BadValue> {};

TEST_P(NonFiniteTest, IsRefusedWithALogLineAndTheWorldGoesOn) {
  // The floor is on Ground by default and the crate on Default, so the ray below can hit only the
  // floor, whose top is at -0.5.
  Box("Floor", {0, -1}, {20, 1});
  BoxCollider2D& box = Box("Crate", {0, 2}, {1, 1}, "Default");
  auto& body = box.gameObject().AddComponent<Rigidbody2D>();
  // Steps with good values first, so there is a sound state to fall back on.
  Frames(5);
  LogCapture log;
  GetParam().apply(box, body);
  // Fields such as velocity and mass are plainly assigned, so their refusal can show only once the
  // world steps.
  Frames(30);
  EXPECT_TRUE(log.HasPart(std::string("refused a non-finite ") + GetParam().refused))
      << (log.Lines().empty() ? "nothing logged" : log.Lines().front());
  EXPECT_TRUE(std::isfinite(body.velocity.x) && std::isfinite(body.velocity.y));
  EXPECT_TRUE(physics().Raycast({0, 10}, {0, -1}, 20, Mask({"Ground"})));
  // The same ray hits from x = 0; with a NaN origin it must report no hit.
  EXPECT_FALSE(physics().Raycast({kNaN, 10}, {0, -1}, 20, Mask({"Ground"})));
}

// Names each case after its row instead of its index; gtest needs these names to be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(Table, NonFiniteTest, ::testing::ValuesIn(kBadValues),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing
