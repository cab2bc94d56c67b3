// The controllers the game ships, checked against what the game's behaviours set.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/animation_controller.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60;

// Load is given the bare file name, so a file x.json is loaded as "x". Checking with EXPECT rather
// than ASSERT lets one run report the error text of several broken controllers.
TEST(ShippedAnimationsTest, EveryControllerLoads) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(GAME_ASSET_DIR) + "/animations")) {
    if (entry.path().extension() != ".json") continue;
    std::string error;
    EXPECT_NE(AnimationController::Load(entry.path().stem().string(), &error), nullptr) << error;
    ++count;
  }
  // Without a lower bound the test would pass on an empty folder, where the loop checks nothing.
  EXPECT_GE(count, 5);
}

// Keeps the messages sent to its object in the order they arrive. The tests compare the whole
// list, so a repeated or unexpected message fails them just as a lost one does.
class Recorder final : public Component {
 public:
  static constexpr std::string_view kTypeName = "Recorder";
  std::vector<std::string> messages;
  bool HandleMessage(std::string_view name) override {
    messages.emplace_back(name);
    return true;
  }
};

// A scene with one animated object. The pointers are borrowed from components of that object, so
// they are good only as long as the rig and its scene live.
struct Rig {
  explicit Rig(const char* controller) {
    GameObject& o = scene.CreateObject("Thing");
    sprite = &o.AddComponent<SpriteRenderer>();
    recorder = &o.AddComponent<Recorder>();
    anim = &o.AddComponent<Animator>();
    anim->SetController(controller);
  }
  // Time moves in fixed steps of 1/60 s: 30 steps are half a second of animation, 60 a full
  // second.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) scene.Step(kDt);
  }
  Scene scene{"Test"};
  SpriteRenderer* sprite;
  Recorder* recorder;
  Animator* anim;
};

// One line of the player's life: set some parameters, step, expect a state.
struct PlayerStep {
  std::function<void(Animator&)> set;
  // Frames to run after set and before the check; states passed through on the way are not looked
  // at.
  int steps;
  const char* state;
};

// The rows share one rig, so parameters carry over and the order matters. The speed of 4 set in
// the second row is still there after the landing, which is why that row expects "run" and not
// "idle".
TEST(ShippedAnimationsTest, PlayerFollowsItsParameters) {
  Rig rig("player");
  const PlayerStep steps[] = {
      {[](Animator&) {}, 1, "idle"},
      {[](Animator& a) { a.SetFloat("speed", 4); }, 1, "run"},
      {[](Animator& a) { a.SetBool("running", true); }, 1, "sprint"},
      {[](Animator& a) { a.SetBool("isGrounded", false); a.SetFloat("height_speed", 8); }, 1, "jump"},
      {[](Animator& a) { a.SetFloat("height_speed", -2); }, 1, "fall"},
      {[](Animator& a) { a.SetBool("isWall", true); }, 1, "wallslide"},
      {[](Animator& a) { a.SetBool("isWall", false); a.SetBool("isGrounded", true); a.SetBool("running", false); }, 2, "run"},
      {[](Animator& a) { a.SetTrigger("melee_attack"); }, 1, "melee"},
      {[](Animator&) {}, 30, "run"},
      {[](Animator& a) { a.SetBool("isInWater", true); }, 1, "swim"},
      {[](Animator& a) { a.SetTrigger("hurt"); }, 1, "hurt"},
      {[](Animator&) {}, 30, "swim"},
      {[](Animator& a) { a.SetBool("isInWater", false); a.SetBool("isClimbLadder", true); }, 1, "climb"},
      {[](Animator& a) { a.SetBool("isClimbLadder", false); a.SetFloat("speed", 0); }, 2, "idle"},
      {[](Animator& a) { a.SetTrigger("hurt"); a.SetTrigger("dead"); }, 1, "dead"},
      {[](Animator& a) { a.SetBool("isInWater", true); }, 30, "dead"},
      {[](Animator& a) { a.SetBool("isInWater", false); a.SetTrigger("reset"); }, 1, "idle"},
      {[](Animator&) {}, 30, "idle"},  // the hurt fired with the death does not replay
      {[](Animator& a) { a.SetTrigger("finish"); }, 1, "finish"},
  };
  int line = 0;
  for (const PlayerStep& s : steps) {
    s.set(*rig.anim);
    rig.Steps(s.steps);
    EXPECT_EQ(rig.anim->CurrentState(), s.state) << "line " << line;
    ++line;
  }
  // The one melee strike landed at its hit frame.
  EXPECT_EQ(rig.recorder->messages, std::vector<std::string>{"CheckEnemy"});
}

TEST(ShippedAnimationsTest, FramesOfThePlayerComeFromItsSheet) {
  Rig rig("player");
  // One step has to pass before the sprite carries a frame name.
  rig.Steps(1);
  EXPECT_EQ(rig.sprite->sprite.name, "player_idle_0");
  rig.anim->SetFloat("speed", 3);
  rig.Steps(1);
  EXPECT_EQ(rig.sprite->sprite.name, "player_run_0");
}

TEST(ShippedAnimationsTest, BossesAndFlamesCallTheirOperations) {
  Rig boss("boss2");
  boss.anim->SetTrigger("Attack");
  boss.Steps(60);
  EXPECT_EQ(boss.recorder->messages, std::vector<std::string>{"ThrowStone"});
  EXPECT_EQ(boss.anim->CurrentState(), "idle");

  Rig flame("flame");
  flame.anim->SetTrigger("fire");
  // Nothing may be sent in the first 30 frames; by frame 90, or 1.5 s, "Stopped" must have come
  // exactly once.
  flame.Steps(30);
  EXPECT_TRUE(flame.recorder->messages.empty());  // still burning
  flame.Steps(60);
  EXPECT_EQ(flame.recorder->messages, std::vector<std::string>{"Stopped"});
}

}  // namespace
}  // namespace engine
