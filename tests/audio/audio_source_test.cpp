/*
 * Checks how an audio source turns its fields and calls into voices, without any sound device. A
 * recording backend takes the place of the real one and keeps two views: the log of plays that
 * were started, and the voices sounding now. The tests act on a source in a small scene, then
 * compare both views, which tells a voice whose volume changed from one that was started again.
 * Direct calls such as Play and Stop are checked at once, while start-up, field changes and
 * hearing distance take effect when the scene is stepped.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/recording_audio_backend.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// SetAudioBackend takes ownership of the backend, so the fixture keeps only a raw pointer for
// inspection. That pointer is valid until another backend is set.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    auto backend = std::make_unique<RecordingAudioBackend>();
    audio_ = backend.get();
    SetAudioBackend(std::move(backend));
    object_ = &scene_.CreateObject("Speaker");
    source_ = &object_->AddComponent<AudioSource>();
  }
  // This body runs before the members are destroyed, so the scene and its source are torn down
  // with no backend set.
  ~AudioSourceTest() override { SetAudioBackend(nullptr); }

  static SoundRef Clip(const char* name) { return SoundRef{{name}}; }

  RecordingAudioBackend* audio_ = nullptr;
  Scene scene_{"audio"};
  GameObject* object_ = nullptr;
  AudioSource* source_ = nullptr;
};

// The expected volume is the source's volume times the scale, held within 0 to 1, and 0 when
// muted. For example, 0.8 x 2.0 = 1.6 becomes 1.0, and 0.8 x -1.0 becomes 0.
TEST_F(AudioSourceTest, OneShotsOverlapAtSourceVolumeTimesScale) {
  struct Case {
    float volume;
    float scale;
    bool mute;
    float expected;
  };
  const Case cases[] = {
      {1.0f, 0.5f, false, 0.5f},  {0.5f, 0.5f, false, 0.25f}, {0.0f, 0.5f, false, 0.0f},
      {1.0f, 1.0f, true, 0.0f},   {0.8f, 2.0f, false, 1.0f},  {0.8f, -1.0f, false, 0.0f},
  };
  for (const Case& c : cases) {
    // Clearing the log makes entry 0 the play of this case.
    audio_->Clear();
    source_->volume = c.volume;
    source_->mute = c.mute;
    source_->PlayOneShot(Clip("coin"), c.scale);
    // A silent one-shot is still started and logged, so the count is 1 even for the muted and
    // zero-volume cases.
    ASSERT_EQ(audio_->Recorded().size(), 1u);
    EXPECT_FLOAT_EQ(audio_->Recorded()[0].volume, c.expected) << c.volume << " x " << c.scale;
    EXPECT_TRUE(audio_->Recorded()[0].oneShot);
    EXPECT_FALSE(audio_->Recorded()[0].loop);
  }

  // One-shots in the same frame all sound together, beside the main clip.
  audio_->StopAll();
  source_->volume = 1.0f;
  source_->mute = false;
  source_->clip = Clip("music_level");
  source_->loop = true;
  source_->Play();
  source_->PlayOneShot(Clip("coin"));
  source_->PlayOneShot(Clip("coin"));
  source_->PlayOneShot(Clip("jump"), 0.3f);
  // One main clip and three one-shots make four voices; the two coins are not merged.
  EXPECT_EQ(audio_->Voices().size(), 4u);
  EXPECT_TRUE(source_->isPlaying());
}

TEST_F(AudioSourceTest, PlayRecordsLoopFrameAndTimeAndRestarts) {
  source_->clip = Clip("music_level");
  source_->loop = true;
  source_->volume = 0.5f;
  // Three steps before the first Play put it at frame 3 and at 3/60 = 0.05 seconds; the one step
  // between the plays puts the second at frame 4.
  for (int i = 0; i < 3; ++i) scene_.Step(kDt);
  source_->Play();
  scene_.Step(kDt);
  source_->Play();

  ASSERT_EQ(audio_->Recorded().size(), 2u);
  const RecordedPlay& first = audio_->Recorded()[0];
  EXPECT_EQ(first.clip, "music_level");
  EXPECT_FLOAT_EQ(first.volume, 0.5f);
  EXPECT_TRUE(first.loop);
  EXPECT_FALSE(first.oneShot);
  EXPECT_EQ(first.source, "Speaker");
  EXPECT_EQ(first.frame, 3u);
  EXPECT_NEAR(first.time, 3 * kDt, 1e-6);
  EXPECT_EQ(audio_->Recorded()[1].frame, 4u);
  // Playing again restarts: the old voice ends, one voice sounds.
  ASSERT_EQ(audio_->Voices().size(), 1u);
  EXPECT_TRUE(source_->isPlaying());
}

TEST_F(AudioSourceTest, StopEndsMainClipAndOneShots) {
  source_->clip = Clip("wall_slide_loop");
  source_->loop = true;
  source_->Play();
  source_->PlayOneShot(Clip("coin"));
  source_->Stop();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_TRUE(audio_->Voices().empty());

  // A non-looping main clip sounds until it runs out.
  source_->loop = false;
  source_->Play();
  EXPECT_TRUE(source_->isPlaying());
  // The backend plays no real audio, so clips never run out by themselves; this call stands for
  // the moment they do.
  audio_->FinishClips();
  EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, VolumeAndMuteChangeWhatPlaysWithoutRestarting) {
  source_->clip = Clip("music_level");
  source_->loop = true;
  source_->volume = 0.5f;
  source_->Play();
  source_->PlayOneShot(Clip("coin"), 0.5f);
  ASSERT_EQ(audio_->Voices().size(), 2u);
  // Finding the same id later proves that the voice went on playing, since a restart would have
  // given it a new one. The main clip was started first, so it is voice 0 and the coin voice 1.
  const VoiceId music = audio_->Voices()[0].id;

  source_->SetVolume(0.0f);
  ASSERT_NE(audio_->Find(music), nullptr);  // muted music keeps its place
  EXPECT_FLOAT_EQ(audio_->Find(music)->volume, 0.0f);
  EXPECT_FLOAT_EQ(audio_->Voices()[1].volume, 0.0f);

  source_->SetVolume(0.8f);
  EXPECT_FLOAT_EQ(audio_->Find(music)->volume, 0.8f);
  // A one-shot keeps its own scale when the source's volume changes: 0.8 x 0.5 = 0.4. It also
  // comes back from the zero set above, so the scale is not lost by silencing.
  EXPECT_FLOAT_EQ(audio_->Voices()[1].volume, 0.4f);

  // Fields written directly reach the backend at the late step.
  source_->mute = true;
  scene_.Step(kDt);
  EXPECT_FLOAT_EQ(audio_->Find(music)->volume, 0.0f);
  source_->mute = false;
  source_->volume = 0.25f;
  scene_.Step(kDt);
  EXPECT_FLOAT_EQ(audio_->Find(music)->volume, 0.25f);
  EXPECT_EQ(audio_->Recorded().size(), 2u);  // nothing restarted
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysAtStartOnly) {
  GameObject& ambient = scene_.CreateObject("Ambient");
  AudioSource& awake = ambient.AddComponent<AudioSource>();
  awake.clip = Clip("jetpack_loop");
  awake.loop = true;
  awake.playOnAwake = true;
  source_->clip = Clip("coin");  // playOnAwake is off by default
  // Adding the component and setting its fields starts nothing; playback waits for the first step,
  // which leaves time to fill in the clip and the loop flag.
  EXPECT_TRUE(audio_->Recorded().empty());

  scene_.Step(kDt);
  // The second step shows that the clip is started once and not on each step.
  scene_.Step(kDt);
  ASSERT_EQ(audio_->Recorded().size(), 1u);
  EXPECT_EQ(audio_->Recorded()[0].source, "Ambient");
  EXPECT_TRUE(awake.isPlaying());
}

TEST_F(AudioSourceTest, DeactivationAndDestructionSilenceTheSource) {
  source_->clip = Clip("wall_slide_loop");
  source_->loop = true;
  source_->Play();
  // Deactivation silences the voices immediately, with no step in between.
  object_->SetActive(false);
  EXPECT_TRUE(audio_->Voices().empty());

  object_->SetActive(true);
  source_->Play();
  source_->PlayOneShot(Clip("coin"));
  scene_.Destroy(*object_);
  // The voices are checked after a step, in which the destruction of the object takes effect.
  scene_.Step(kDt);
  EXPECT_TRUE(audio_->Voices().empty());
}

TEST_F(AudioSourceTest, UnsetClipsPlayNothing) {
  source_->Play();
  source_->PlayOneShot(SoundRef{});
  EXPECT_TRUE(audio_->Recorded().empty());
  EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, ValidateRejectsBadVolumeAndClipNames) {
  EXPECT_EQ(source_->Validate(), "");
  source_->volume = 1.5f;
  EXPECT_EQ(source_->Validate(), "volume must be from 0 to 1");
  // The volume is made valid again so that the clip name is the only thing left to reject.
  source_->volume = 1.0f;
  source_->clip = Clip("../secret");
  EXPECT_NE(source_->Validate().find("is not a sound name"), std::string::npos);
}

TEST_F(AudioSourceTest, VoicesOfAReplacedBackendReadAsStopped) {
  source_->clip = Clip("music_level");
  source_->loop = true;
  source_->Play();
  // Setting a new backend destroys the old one, so audio_ must not be used from here on; the test
  // goes through fresh instead.
  SetAudioBackend(std::make_unique<RecordingAudioBackend>());
  RecordingAudioBackend* fresh = RecordingAudio();
  ASSERT_NE(fresh, nullptr);
  fresh->Play({.clip = "coin"});  // would share an id with the old voice if ids were per backend
  EXPECT_FALSE(source_->isPlaying());
  source_->Play();
  EXPECT_TRUE(source_->isPlaying());
  // The two entries are the coin played directly and the source's second Play. The first Play went
  // to the old backend.
  EXPECT_EQ(fresh->Recorded().size(), 2u);
}

TEST_F(AudioSourceTest, LoopWithHearingDistanceSoundsOnlyNearTheListener) {
  GameObject& listener = scene_.CreateObject("Listener");
  listener.SetTag("MainCamera");
  listener.AddComponent<Camera>();
  // The listener stands 10 units away in z throughout, as a camera does. Only the distance in the
  // plane may count, or a hearing distance of 10 would leave the source silent at nearly every x.
  listener.transform().SetPosition({-20, 0, -10});
  source_->clip = Clip("lava_loop");
  source_->loop = true;
  source_->playOnAwake = true;
  source_->volume = 0.8f;
  source_->hearingDistance = 10.0f;
  scene_.Step(kDt);
  EXPECT_TRUE(audio_->Recorded().empty()) << "out of earshot at the start: nothing sounds";

  // The listener walks over to the source and away again: it starts faint, is at full volume
  // within half the distance, and stops past it; the way back starts the loop afresh.
  struct Step {
    float x;
    bool sounding;
    float volume;
  };
  // Past half the distance the volume falls in a straight line to zero at 10. At x = -7.5 it is
  // 0.8 x (10 - 7.5) / 5 = 0.4, and at x = 9 it is 0.8 x (10 - 9) / 5 = 0.16.
  const Step steps[] = {{-12, false, 0}, {-7.5f, true, 0.4f}, {-3, true, 0.8f}, {0, true, 0.8f},
                        {9, true, 0.16f}, {11, false, 0}, {4, true, 0.8f}};
  for (const Step& step : steps) {
    listener.transform().SetPosition({step.x, 0, -10});
    scene_.Step(kDt);
    EXPECT_EQ(source_->isPlaying(), step.sounding) << step.x;
    if (step.sounding) {
      ASSERT_EQ(audio_->Voices().size(), 1u) << step.x;
      EXPECT_NEAR(audio_->Voices()[0].volume, step.volume, 0.02f) << step.x;
    } else {
      EXPECT_TRUE(audio_->Voices().empty()) << step.x;
    }
  }
  // The loop was started at x = -7.5 and again at x = 4; moving about within earshot only changes
  // its volume.
  EXPECT_EQ(audio_->PlayCount("lava_loop"), 2);

  // The source is sounding at this point, with the listener at x = 4, so this tells an explicit
  // stop from one caused by distance.
  source_->Stop();
  listener.transform().SetPosition({0, 0, -10});
  scene_.Step(kDt);
  EXPECT_FALSE(source_->isPlaying()) << "a stopped loop stays stopped when the listener comes near";
}

TEST(RecordingAudioBackendTest, FullVoiceTableDropsTheOldestNonLoopingVoice) {
  RecordingAudioBackend audio;
  const VoiceId music = audio.Play({.clip = "music_level", .loop = true});
  const VoiceId firstShot = audio.Play({.clip = "coin", .oneShot = true});
  // Counting starts at 2 because the music and the first coin already hold two voices; the table
  // is exactly full afterwards.
  for (std::size_t i = 2; i < RecordingAudioBackend::kVoices; ++i) audio.Play({.clip = "coin", .oneShot = true});
  EXPECT_TRUE(audio.IsPlaying(firstShot));
  // One play too many has to push out a voice. The music is the oldest but loops, so the first
  // coin goes in its place.
  const VoiceId last = audio.Play({.clip = "jump", .oneShot = true});
  EXPECT_EQ(audio.Voices().size(), RecordingAudioBackend::kVoices);
  EXPECT_TRUE(audio.IsPlaying(music));
  EXPECT_FALSE(audio.IsPlaying(firstShot));
  EXPECT_TRUE(audio.IsPlaying(last));
  // The log keeps the dropped coin too, so it holds one entry more than the table has voices.
  EXPECT_EQ(audio.Recorded().size(), RecordingAudioBackend::kVoices + 1);
}

}  // namespace
}  // namespace engine
