// The player landing on a spring launches from its pushHeight and makes the spring bounce.

#include <gtest/gtest.h>

#include "game/objects/spring.h"
#include "tests/game/player/player_scene.h"

namespace game::player_test {
namespace {

class SpringTest : public PlayerScene {
 protected:
  // A 1 x 0.5 spring on the floor at x = 4, the player dropped onto it from above.
  Spring& BuildOverSpring(float pushHeight) {
    Spring* spring = nullptr;
    Build({"          ", "          ", "          ", "##########"}, {4.0f, 3.0f}, [&](Player&) {
      engine::GameObject& o = scene_->CreateObject("Spring");
      o.SetLayer(engine::Layers::NameToLayer("Ground"));
      o.transform().SetPosition({4.0f, 1.0f, 0.0f});
      auto& box = o.AddComponent<engine::BoxCollider2D>();
      box.size = {1.0f, 0.5f};
      box.offset = {0.0f, 0.25f};
      o.AddComponent<engine::SpriteRenderer>().sprite.name = "spring_0";
      springAnim_ = &o.AddComponent<engine::Animator>();
      springAnim_->SetController("spring");
      spring = &o.AddComponent<Spring>();
      spring->pushHeight = pushHeight;
      spring->soundEffect.name = "spring";
    });
    return *spring;
  }
  // Steps until the spring has been pushed (at most 2 s); the player's vertical speed right after.
  float LaunchSpeed() {
    for (int i = 0; i < 120; ++i) {
      Step();
      if (Plays("spring") > 0) return player_->velocity.y;
    }
    ADD_FAILURE() << "never launched";
    return 0.0f;
  }
  engine::Animator* springAnim_ = nullptr;
};

TEST_F(SpringTest, LaunchSpeedComesFromPushHeightAndTheJumpTime) {
  struct Case {
    float pushHeight;
    float expected;  // 2 x pushHeight / timeToJumpApex (0.4 s)
  };
  for (const Case& c : {Case{5.0f, 25.0f}, Case{2.0f, 10.0f}, Case{0.0f, 0.0f}}) {
    BuildOverSpring(c.pushHeight);
    EXPECT_FLOAT_EQ(LaunchSpeed(), c.expected) << c.pushHeight;
    EXPECT_EQ(Plays("spring"), 1) << "Push runs even for pushHeight " << c.pushHeight;
    Step();
    EXPECT_TRUE(springAnim_->IsInState("jump")) << c.pushHeight;
    audio_->Clear();
  }
}

TEST_F(SpringTest, ALaunchRisesHighAboveAJump) {
  BuildOverSpring(5.0f);
  LaunchSpeed();
  const float start = Feet();
  float highest = start;
  for (int i = 0; i < 90; ++i) {
    Step();
    highest = std::max(highest, Feet());
  }
  // 25 up against the player's gravity of 2 x 3 / 0.4^2 = 37.5: about 8.3 units.
  EXPECT_NEAR(highest - start, 25.0f * 25.0f / (2.0f * 37.5f), 0.5f);
}

}  // namespace
}  // namespace game::player_test
