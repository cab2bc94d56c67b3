// The SDL_mixer backend against SDL's dummy audio driver: a real mixer with no sound card.
#include "engine/audio/sdl_audio_backend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/asset_paths.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

// A mono 16-bit WAV of a quiet tone, long enough that nothing ends while a test runs.
std::string ToneWav(float seconds) {
  // At 30 seconds this makes 661,500 samples, or 1,323,000 bytes of data at two bytes each.
  const std::uint32_t rate = 22050;
  const std::uint32_t samples = static_cast<std::uint32_t>(seconds * rate);
  std::string wav;
  // WAV numbers are little-endian; shifting out the low byte first gives that order whatever the
  // byte order of the machine.
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>(v >> (8 * i))); };
  auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) wav.push_back(static_cast<char>(v >> (8 * i))); };
  wav += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: the 44-byte header counts as 36, plus the
  // data.
  u32(36 + samples * 2);
  wav += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  // Bytes per second, then bytes per sample frame and bits per sample; for mono 16-bit sound these
  // must agree as rate x 2, 2 and 16.
  u32(rate * 2);
  u16(2);
  u16(16);
  wav += "data";
  u32(samples * 2);
  for (std::uint32_t i = 0; i < samples; ++i) {
    // Converted to a signed value first, because turning a negative double straight into an
    // unsigned type is undefined.
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(2000.0 * std::sin(i * 0.05))));
  }
  return wav;
}

// Points the asset root at a temporary folder with one good and one broken sound. The root and
// SDL_AUDIODRIVER belong to the whole process, so the destructor resets both, and does so before
// dir_ is destroyed.
class SdlAudioBackendTest : public ::testing::Test {
 protected:
  SdlAudioBackendTest() : oldRoot_(AssetPaths::Root()) {
    dir_.Write("sounds/tone.wav", ToneWav(30.0f));
    dir_.Write("sounds/broken.wav", "not a wave file");
    AssetPaths::SetRoot(dir_.path());
  }
  ~SdlAudioBackendTest() override {
    AssetPaths::SetRoot(oldRoot_);
    unsetenv("SDL_AUDIODRIVER");
  }

  testing_support::TempDir dir_;
  std::string oldRoot_;
};

TEST_F(SdlAudioBackendTest, ManyOneShotsOverlapWithoutCuttingTheMusic) {
  // Must come before the backend is constructed, since that is when the device is opened.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudioBackend audio;
  ASSERT_TRUE(audio.IsOpen());

  const VoiceId music = audio.Play({.clip = "tone", .volume = 0.5f, .loop = true});
  ASSERT_NE(music, 0u);
  // Looping and main clips have channels of their own, so one-shots compete for the remaining ones
  // and cannot push out the music.
  const int shotChannels = SdlAudioBackend::kChannels - SdlAudioBackend::kSourceChannels;
  std::vector<VoiceId> shots;
  for (int i = 0; i < shotChannels + 4; ++i) shots.push_back(audio.Play({.clip = "tone", .oneShot = true}));

  EXPECT_TRUE(audio.IsPlaying(music));
  // The four oldest effects made room for the newest; every other one still sounds.
  for (int i = 0; i < static_cast<int>(shots.size()); ++i) {
    ASSERT_NE(shots[i], 0u);
    EXPECT_EQ(audio.IsPlaying(shots[i]), i >= 4) << "shot " << i;
  }

  audio.SetVolume(music, 0.0f);
  EXPECT_TRUE(audio.IsPlaying(music));  // silent, still in place
  audio.Stop(music);
  EXPECT_FALSE(audio.IsPlaying(music));
  audio.StopAll();
  EXPECT_FALSE(audio.IsPlaying(shots.back()));
}

TEST_F(SdlAudioBackendTest, UnloadableClipsAreReportedOnceAndPlayNothing) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Created before the backend, so that lines logged while it opens are captured as well.
  LogCapture log;
  SdlAudioBackend audio;
  ASSERT_TRUE(audio.IsOpen());
  // Each name is tried twice but three lines are expected in total, so a failed clip has to be
  // remembered. The last name would reach a file outside the sounds folder and is refused as a
  // name.
  for (const char* clip : {"missing", "broken", "../tone"}) {
    EXPECT_EQ(audio.Play({.clip = clip, .oneShot = true}), 0u) << clip;
    EXPECT_EQ(audio.Play({.clip = clip, .oneShot = true}), 0u) << clip;
  }
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_NE(log.Lines()[0].find("audio: cannot load sound 'missing'"), std::string::npos);
  EXPECT_NE(log.Lines()[1].find("audio: cannot load sound 'broken'"), std::string::npos);
  EXPECT_EQ(log.Lines()[2], "warning: audio: '../tone' is not a sound name");
  EXPECT_NE(audio.Play({.clip = "tone"}), 0u);
}

// Without a device the calls must still be harmless. The missing clip adds no second line, and
// Stop(0) is what a caller does with the id of a play that failed.
TEST_F(SdlAudioBackendTest, NoDeviceMeansOneLineAndSilence) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  LogCapture log;
  SdlAudioBackend audio;
  EXPECT_FALSE(audio.IsOpen());
  EXPECT_EQ(audio.Play({.clip = "tone", .loop = true}), 0u);
  EXPECT_EQ(audio.Play({.clip = "missing"}), 0u);
  audio.Stop(0);
  audio.StopAll();
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("the game runs silent"), std::string::npos);
}

}  // namespace
}  // namespace engine
