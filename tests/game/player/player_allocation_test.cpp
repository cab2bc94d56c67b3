// The player's frames allocate nothing once warm: running, jumping, wall jumps, sprint, slide,
// jetpack and hanging, with its animator and sounds.

#include <gtest/gtest.h>

#include "tests/game/player/player_scene.h"
#include "tests/support/allocation_counter.h"

namespace game::player_test {
namespace {

using engine::Key;

// Plays nothing and keeps no record, so only the game's own allocations are counted.
class SilentAudio final : public engine::AudioBackend {
 public:
  engine::VoiceId Play(const engine::PlayRequest&) override { return NewVoiceId(); }
  void Stop(engine::VoiceId) override {}
  void SetVolume(engine::VoiceId, float) override {}
  bool IsPlaying(engine::VoiceId) const override { return false; }
  void StopAll() override {}
};

using PlayerAllocationTest = PlayerScene;

TEST_F(PlayerAllocationTest, SteadyFramesAllocateNothing) {
  engine::SetAudioBackend(std::make_unique<SilentAudio>());
  audio_ = nullptr;
  extraLegend_ = {"O solid tag=ClimbOnTop layer=Ground"};
  Player& p = Build(
      {
          "#                            #",
          "#                            #",
          "#                            #",
          "#                            #",
          "#         OOOOOOOO           #",
          "#                            #",
          "#                            #",
          "#                            #",
          "##############################",
      },
      {5, 1 + kHalfHeight}, [](Player& p) {
        p.AutoRun = true;
        p.allowSlideWall = true;
        p.allowClimbOnTop = true;
        p.allowAutoRecharge = true;
      });
  // A fixed pattern of presses: jumps (wall jumps at the walls), slides, jetpack bursts.
  int walls = 0, hangs = 0, flights = 0, slides = 0;
  auto play = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      walls += p.wallSliding;
      hangs += p.isClimbOnTop;
      flights += p.isUsingJetpack;
      slides += p.isSliding;
      const int t = i % 240;
      if (t == 10 || t == 40 || t == 130) Press(Key::Space);
      if (t == 30 || t == 60 || t == 150) Release(Key::Space);
      if (t == 90) Press(Key::R);
      if (t == 91) Release(Key::R);
      if (t == 180) Press(Key::T);
      if (t == 200) Release(Key::T);
      Step();
    }
  };
  play(1200);
  ASSERT_TRUE(p.isPlaying);
  testing_support::CountAllocations count;
  play(1200);
  EXPECT_EQ(count.Count(), 0);
  // The pattern did reach every mode it means to.
  EXPECT_GT(walls, 0);
  EXPECT_GT(hangs, 0);
  EXPECT_GT(flights, 0);
  EXPECT_GT(slides, 0);
}

}  // namespace
}  // namespace game::player_test
