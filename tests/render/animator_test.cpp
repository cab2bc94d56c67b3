/*
 * Drives a sprite animator through a small state graph and checks which state, frame and messages
 * come out, then checks how bad controller JSON is reported. The graph is parsed once and
 * installed under a name, and each fixture builds its own scene around one object that carries the
 * sprite, a message recorder and the animator. Tests set parameters, step the scene by fixed ticks
 * and read the result back. Parameters act on the state at the next step, so a test has to step
 * before it looks. The tests at the end work without the fixture, on the parser alone or on an
 * animator whose controller is missing.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/animation_controller.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60;

// A small player-like graph: 10 fps everywhere, so one frame lasts 6 steps.
const char* kController = R"({
  "parameters": {"speed": 0, "isGrounded": true, "hurt": "trigger", "attack": "trigger", "dead": "trigger"},
  "default": "idle",
  "states": [
    {"name": "idle", "frames": ["player_idle_0", "player_idle_1"], "fps": 10},
    {"name": "run", "frames": ["player_run_0", "player_run_1", "player_run_2"], "fps": 10},
    {"name": "jump", "frames": ["player_jump"], "fps": 10},
    {"name": "hurt", "frames": ["player_hurt"], "fps": 10, "loop": false},
    {"name": "melee", "frames": ["player_melee_0", "player_melee_1", "player_melee_2"], "fps": 10, "loop": false,
     "events": [{"frame": 1, "message": "CheckEnemy"}]},
    {"name": "dead", "frames": ["player_dead"], "fps": 10, "loop": false}
  ],
  "transitions": [
    {"from": "*", "to": "dead", "when": ["dead"]},
    {"from": "*", "to": "hurt", "when": ["hurt"]},
    {"from": ["idle", "run"], "to": "melee", "when": ["attack"]},
    {"from": "idle", "to": "run", "when": ["speed > 0.1", "isGrounded"]},
    {"from": "run", "to": "idle", "when": ["speed < 0.1"]},
    {"from": ["idle", "run"], "to": "jump", "when": ["!isGrounded"]},
    {"from": "jump", "to": "idle", "when": ["isGrounded"]},
    {"from": "hurt", "to": "idle", "exitTime": 1},
    {"from": "melee", "to": "idle", "exitTime": 1}
  ]
})";

// Sits on the same object as the animator and keeps the names it is sent in order of arrival, so a
// test can check both how often an event fired and which one it was.
class MessageCounter final : public Component {
 public:
  static constexpr std::string_view kTypeName = "MessageCounter";
  std::vector<std::string> messages;
  bool HandleMessage(std::string_view name) override {
    // Builds a string of its own from the view, so the record does not depend on the sender's text
    // staying alive.
    messages.emplace_back(name);
    return true;
  }
};

class AnimatorTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. The controller has to be installed by then,
  // because the fixture's constructor asks for it by name.
  static void SetUpTestSuite() {
    std::vector<std::string> errors;
    auto c = AnimationController::FromJson(nlohmann::json::parse(kController), "test", errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    AnimationController::Install("test_player", std::move(c));
  }
  // The object owns the components and lives in the scene, a member of the fixture, so the raw
  // pointers kept here hold for the whole test.
  AnimatorTest() {
    GameObject& o = scene.CreateObject("Player");
    sprite = &o.AddComponent<SpriteRenderer>();
    messages = &o.AddComponent<MessageCounter>();
    anim = &o.AddComponent<Animator>();
    anim->SetController("test_player");
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) scene.Step(kDt);
  }
  Scene scene{"Test"};
  SpriteRenderer* sprite = nullptr;
  MessageCounter* messages = nullptr;
  Animator* anim = nullptr;
};

// The time does not wrap when the state loops: two frames at 10 fps last 0.2 s, so after 12 steps
// the first frame is back while the normalized time reads 1, not 0.
TEST_F(AnimatorTest, PlaysFramesAtTheStateSpeedAndLoops) {
  Steps(1);
  EXPECT_EQ(anim->CurrentState(), "idle");
  EXPECT_EQ(sprite->sprite.name, "player_idle_0");
  Steps(5);  // 6 steps = 0.1 s
  EXPECT_EQ(sprite->sprite.name, "player_idle_1");
  Steps(6);
  EXPECT_EQ(sprite->sprite.name, "player_idle_0");
  EXPECT_NEAR(anim->NormalizedTime(), 1.0f, 1e-4);
}

// Goes round idle, run, jump and idle, with one step for each change. Running needs both the speed
// and the ground, while landing needs only the ground, so the jump ends in idle whatever the speed
// is.
TEST_F(AnimatorTest, FloatAndBoolConditions) {
  anim->SetFloat("speed", 3);
  Steps(1);
  EXPECT_EQ(anim->CurrentState(), "run");
  EXPECT_EQ(sprite->sprite.name, "player_run_0");
  anim->SetBool("isGrounded", false);
  Steps(1);
  EXPECT_EQ(anim->CurrentState(), "jump");
  anim->SetBool("isGrounded", true);
  // Set before landing, so that the step after it finds no reason to go from idle to run.
  anim->SetFloat("speed", 0);
  Steps(1);
  EXPECT_EQ(anim->CurrentState(), "idle");
  Steps(1);
  EXPECT_EQ(anim->CurrentState(), "idle");  // speed 0 is not above 0.1
  EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 0);
  EXPECT_TRUE(anim->GetBool("isGrounded"));
}

TEST_F(AnimatorTest, TriggersFromAnyStateAreConsumedOnceAndWaitUntilUsable) {
  anim->SetTrigger("hurt");
  Steps(1);
  EXPECT_EQ(anim->CurrentState(), "hurt");
  EXPECT_FALSE(anim->GetTrigger("hurt"));
  // The hurt state does not loop and leaves when played to the end (0.1 s).
  Steps(5);
  EXPECT_EQ(anim->CurrentState(), "hurt");
  // Hurt was entered at time 0 and its single frame ends 6 steps later. Five have passed, so two
  // more go beyond the end, with one to spare for rounding.
  Steps(2);
  EXPECT_EQ(anim->CurrentState(), "idle");
  // A trigger that no transition of the current state tests waits for one that does.
  anim->SetBool("isGrounded", false);
  Steps(1);
  ASSERT_EQ(anim->CurrentState(), "jump");
  anim->SetTrigger("attack");
  Steps(10);
  EXPECT_EQ(anim->CurrentState(), "jump");
  EXPECT_TRUE(anim->GetTrigger("attack"));
  anim->SetBool("isGrounded", true);
  // Two steps, because there are two transitions to take: landing leads from jump to idle, and
  // only idle has the one that uses up the waiting attack.
  Steps(2);
  EXPECT_EQ(anim->CurrentState(), "melee");
  EXPECT_FALSE(anim->GetTrigger("attack"));
}

// The "*" transition would also match while the object is already dead. Entering again would put
// the time back to 0, so a time above 0 after the second trigger shows that the state kept
// running.
TEST_F(AnimatorTest, AnyStateDoesNotRestartTheStateItLeadsTo) {
  anim->SetTrigger("dead");
  Steps(3);
  EXPECT_EQ(anim->CurrentState(), "dead");
  anim->SetTrigger("dead");
  Steps(1);
  EXPECT_GT(anim->NormalizedTime(), 0.0f);  // not re-entered
}

TEST_F(AnimatorTest, EventsFireOnceAtTheirFrame) {
  anim->SetTrigger("attack");
  Steps(1);
  ASSERT_EQ(anim->CurrentState(), "melee");
  // The step that enters a state leaves its time at 0. These five bring it to 5/60 s, just short
  // of frame 1 at 6/60 s.
  Steps(5);
  EXPECT_TRUE(messages->messages.empty());
  Steps(1);  // 0.1 s into the state: frame 1
  EXPECT_EQ(messages->messages, std::vector<std::string>{"CheckEnemy"});
  // Melee lasts 3 frames or 18 steps, so 30 more run past its end and back into idle. The count
  // must still be one by then.
  Steps(30);
  EXPECT_EQ(messages->messages.size(), 1u);
  EXPECT_EQ(anim->CurrentState(), "idle");
}

// The step of 0.35 s is longer than the whole 0.3 s of melee, so frame 1 is never the one on show
// when a step ends. The event has to come from the stretch of time passed over, not from the
// current frame.
TEST_F(AnimatorTest, EventsOfSkippedFramesStillFire) {
  anim->SetTrigger("attack");
  Steps(1);
  scene.Step(0.35f);  // past frame 1 in one step
  EXPECT_EQ(messages->messages.size(), 1u);
}

// Thirty steps would be enough to change both frame and state if the animator still ran. The speed
// set meanwhile is kept, and the first step after switching on acts on it.
TEST_F(AnimatorTest, SwitchedOffFreezesAndResumes) {
  Steps(3);
  anim->SetEnabled(false);
  anim->SetFloat("speed", 5);  // parameters still take values
  Steps(30);
  EXPECT_EQ(anim->CurrentState(), "idle");
  EXPECT_EQ(sprite->sprite.name, "player_idle_0");
  anim->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(anim->CurrentState(), "run");
}

TEST_F(AnimatorTest, TimeScaleZeroFreezes) {
  Steps(2);
  scene.time().timeScale = 0;
  Steps(60);
  EXPECT_EQ(sprite->sprite.name, "player_idle_0");
}

// No step runs between switching off and the checks: the state and the parameters go back to the
// controller's defaults through the change of activity itself.
TEST_F(AnimatorTest, DeactivatingTheObjectRewindsIt) {
  anim->SetFloat("speed", 5);
  Steps(1);
  ASSERT_EQ(anim->CurrentState(), "run");
  anim->gameObject().SetActive(false);
  anim->gameObject().SetActive(true);
  EXPECT_EQ(anim->CurrentState(), "idle");
  EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 0);
}

TEST_F(AnimatorTest, UnknownNamesAreIgnoredSilently) {
  LogCapture log;
  anim->SetFloat("nope", 1);
  anim->SetBool("nope", true);
  anim->SetTrigger("nope");
  // The name exists, but as a float. Had the value been taken as 1, the steps below would lead to
  // run.
  anim->SetBool("speed", true);  // wrong kind
  Steps(2);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(anim->GetBool("nope"));
  EXPECT_EQ(anim->CurrentState(), "idle");
  anim->Play("nowhere");
  EXPECT_TRUE(log.HasPart("nowhere"));
  // Unlike a transition, Play takes effect at once: state and sprite have changed before another
  // step runs.
  anim->Play("run");
  EXPECT_EQ(anim->CurrentState(), "run");
  EXPECT_EQ(sprite->sprite.name, "player_run_0");
}

// One Param is used with two controllers in turn, so what it finds for its name under one must not
// be reused under the other. A stale result would write to the wrong parameter or to one of
// another kind.
TEST_F(AnimatorTest, ParamsSetByAKeptNameFollowTheController) {
  // A second controller keeps "speed" at another index, "isGrounded" as a float.
  std::vector<std::string> errors;
  auto other = AnimationController::FromJson(nlohmann::json::parse(R"({
    "parameters": {"isGrounded": 0, "speed": 0},
    "default": "idle", "states": [{"name": "idle", "frames": ["player_idle_0"]}], "transitions": []})"),
                                             "other", errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  AnimationController::Install("test_other", std::move(other));
  Animator::Param speed{"speed"};
  Animator::Param grounded{"isGrounded"};
  Animator::Param unknown{"nope"};
  anim->SetFloat(speed, 2);
  anim->SetBool(grounded, false);
  anim->SetBool(unknown, true);
  EXPECT_EQ(anim->GetFloat("speed"), 2);
  EXPECT_FALSE(anim->GetBool("isGrounded"));
  // The same names on an animator with the other controller, then on this one given it too.
  Animator& second = scene.CreateObject("Second").AddComponent<Animator>();
  second.SetController("test_other");
  second.SetFloat(speed, 3);
  second.SetBool(grounded, true);  // a float there: ignored
  EXPECT_EQ(second.GetFloat("speed"), 3);
  EXPECT_EQ(second.GetFloat("isGrounded"), 0);
  // The animator has already used these Params with its first controller, so they must be looked
  // up anew after the swap on the same animator as well.
  anim->SetController("test_other");
  anim->SetFloat(speed, 4);
  EXPECT_EQ(anim->GetFloat("speed"), 4);
  EXPECT_EQ(anim->GetFloat("isGrounded"), 0);
}

// Each text holds one mistake to be found, and the expected string is a part of the first error,
// starting with the path to the faulty value. For example, a state with one frame has only frame
// 0, so an event at frame 3 is reported under that event's own path. A text with errors gives no
// controller at all.
TEST(AnimationControllerTest, ErrorsNameTheJsonPath) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"({"states": []})", "f/states: expected a non-empty list"},
      {R"({"states": [{"name": "a", "frames": ["nope"]}]})", "f/states/0/frames/0: no sprite frame"},
      {R"({"states": [{"name": "a", "frames": ["coin_0"], "fps": -1}]})", "f/states/0/fps"},
      {R"({"states": [{"name": "a", "frames": ["coin_0"], "events": [{"frame": 3, "message": "X"}]}]})",
       "f/states/0/events/0/frame"},
      {R"({"states": [{"name": "a", "frames": ["coin_0"]}], "transitions": [{"from": "a", "to": "b", "when": []}]})",
       "f/transitions/0/to: no state"},
      {R"({"parameters": {"s": 0}, "states": [{"name": "a", "frames": ["coin_0"]}],
           "transitions": [{"from": "*", "to": "a", "when": ["s"]}]})",
       "f/transitions/0/when/0: the float parameter 's' needs"},
      {R"({"parameters": {"t": "trigger"}, "states": [{"name": "a", "frames": ["coin_0"]}],
           "transitions": [{"from": "*", "to": "a", "when": ["t > x"]}]})",
       "f/transitions/0/when/0: 't' is not a float"},
      {R"({"states": [{"name": "a", "frames": ["coin_0"]}], "transitions": [{"from": "a", "to": "a"}]})",
       "f/transitions/0: a transition needs a condition or an exitTime"},
      {R"({"parameters": {"b": "yes"}, "states": [{"name": "a", "frames": ["coin_0"]}]})", "f/parameters/b"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    auto controller = AnimationController::FromJson(nlohmann::json::parse(c.json), "f", errors);
    EXPECT_EQ(controller, nullptr) << c.json;
    ASSERT_FALSE(errors.empty()) << c.json;
    EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
  }
}

TEST(AnimationControllerTest, MissingControllerIsLoggedOnceAndDrawsNoFrame) {
  LogCapture log;
  Scene scene("Test");
  GameObject& o = scene.CreateObject("Thing");
  auto& sprite = o.AddComponent<SpriteRenderer>();
  auto& anim = o.AddComponent<Animator>();
  anim.SetController("does_not_exist");
  EXPECT_NE(anim.Validate(), "");
  anim.SetBool("x", true);
  // Several steps, so that a message repeated per step would show up as more than one line.
  for (int i = 0; i < 3; ++i) scene.Step(kDt);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(sprite.sprite.name, "");
}

}  // namespace
}  // namespace engine
