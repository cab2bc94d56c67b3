/*
 * Checks music and effect playback against a recording audio backend that keeps a list of what was
 * played and of the voices still sounding. Start builds a scene with one sound manager and steps
 * its first frame, which starts the music; tests then use the static SoundManager calls and
 * compare clips, volumes and voice ids. The music and sound switches are static too and are read
 * as a scene starts, so they have to be set before Start and are turned on again after each test.
 */
#include "game/ui/sound_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/flow/global_value.h"

namespace game {
namespace {

constexpr float kDt = 1.0f / 60.0f;

engine::SoundRef Clip(const char* name) { return engine::SoundRef{{name}}; }

class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() {
    auto backend = std::make_unique<engine::RecordingAudioBackend>();
    // Borrowed: the engine owns the backend after the move, so this pointer is good until the
    // destructor installs a null one.
    audio_ = backend.get();
    engine::SetAudioBackend(std::move(backend));
  }
  ~SoundManagerTest() override {
    // The scene goes while the backend is still installed, so its music can be stopped there.
    scene_.reset();
    GlobalValue::isMusic = true;
    GlobalValue::isSound = true;
    engine::SetAudioBackend(nullptr);
  }

  // A scene holding only a sound manager with a music clip, started (its first frame stepped).
  SoundManager& Start(float musicVolume = 0.5f) {
    // The assignment destroys any earlier scene before the new manager is added below, so Start
    // can be called repeatedly with one manager alive at a time.
    scene_ = std::make_unique<engine::Scene>("Sounds");
    engine::GameObject& o = scene_->CreateObject("SoundManager");
    // The clips and volume are filled in before the batch ends; Instance and musicAudio are
    // checked after that.
    scene_->BeginBatch();
    manager_ = &o.AddComponent<SoundManager>();
    manager_->musicsGame = Clip("music");
    manager_->musicsGameVolume = musicVolume;
    manager_->soundClick = Clip("click");
    scene_->EndBatch();
    EXPECT_EQ(SoundManager::Instance, manager_);
    EXPECT_TRUE(manager_->musicAudio->loop);
    // Holds for any musicVolume: after Start(0.7f) the source is still at 0.5 here and reaches 0.7
    // in the step below.
    EXPECT_FLOAT_EQ(manager_->musicAudio->volume, 0.5f) << "until the music starts";
    scene_->Step(kDt);
    return *manager_;
  }

  // The one voice playing clip now (fails when there is not exactly one).
  const engine::RecordedVoice* Voice(const std::string& clip) const {
    // Returns null when nothing matches and the last match when there are several. The count is
    // checked with EXPECT, since ASSERT cannot be used in a function that returns a value, so
    // callers must expect null.
    const engine::RecordedVoice* found = nullptr;
    int n = 0;
    for (const auto& v : audio_->Voices()) {
      if (v.clip == clip) {
        found = &v;
        ++n;
      }
    }
    EXPECT_EQ(n, 1) << clip;
    return found;
  }

  engine::RecordingAudioBackend* audio_ = nullptr;
  std::unique_ptr<engine::Scene> scene_;
  SoundManager* manager_ = nullptr;
};

TEST_F(SoundManagerTest, EveryScenePlaysItsOwnMusicAtItsVolume) {
  Start(0.7f);
  const engine::RecordedVoice* music = Voice("music");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->loop);
  EXPECT_FLOAT_EQ(music->volume, 0.7f);
  EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0.7f);
  EXPECT_FLOAT_EQ(SoundManager::SoundVolume(), 1.0f);

  // The next scene's manager takes over, and its music restarts.
  std::unique_ptr<engine::Scene> previous = std::move(scene_);
  // Destroying the scene has to clear Instance and silence the looping voice; otherwise the next
  // scene would play over it.
  previous.reset();
  EXPECT_EQ(SoundManager::Instance, nullptr);
  EXPECT_TRUE(audio_->Voices().empty());
  Start();
  EXPECT_NE(Voice("music"), nullptr);
}

TEST_F(SoundManagerTest, EffectsPlayAtTheEffectsVolumeTimesTheirFactor) {
  // The volume counts twice, once as the source's own and once for the shot: 0.5 without a factor
  // is heard at 0.5 * 0.5 = 0.25, and a factor of 0.5 halves that to 0.125.
  struct Case {
    float soundVolume;
    float factor;  // < 0: rule A, no factor
    float heard;
  };
  const Case cases[] = {
      {1.0f, -1.0f, 1.0f}, {0.0f, -1.0f, 0.0f}, {1.0f, 0.5f, 0.5f}, {0.0f, 0.5f, 0.0f},
      // The source's own volume applies on top of the factor.
      {0.5f, -1.0f, 0.25f}, {0.5f, 0.5f, 0.125f},
  };
  Start();
  for (const Case& c : cases) {
    audio_->Clear();
    SoundManager::SoundVolume(c.soundVolume);
    if (c.factor < 0.0f) {
      SoundManager::PlaySfx(Clip("coin"));
    } else {
      SoundManager::PlaySfx(Clip("coin"), c.factor);
    }
    ASSERT_EQ(audio_->Recorded().size(), 1u);
    EXPECT_TRUE(audio_->Recorded()[0].oneShot);
    EXPECT_FLOAT_EQ(audio_->Recorded()[0].volume, c.heard) << c.soundVolume << " x " << c.factor;
  }
}

TEST_F(SoundManagerTest, EffectsOverlapAndUnsetClipsAreIgnored) {
  Start();
  // Clear forgets the recorded plays but not the voices still sounding, so the music is missing
  // from the count of three below and yet found by Voice.
  audio_->Clear();
  SoundManager::PlaySfx(Clip("coin"));
  SoundManager::PlaySfx(Clip("jump"), 0.5f);
  SoundManager::PlaySfx(engine::SoundRef{});
  // An unset clip makes the whole call do nothing: the music is not stopped, and its volume stays
  // at 0.5 instead of 0.9.
  SoundManager::PlayMusic(engine::SoundRef{}, 0.9f);
  SoundManager::Click();
  ASSERT_EQ(audio_->Recorded().size(), 3u);
  EXPECT_NE(Voice("coin"), nullptr);
  EXPECT_NE(Voice("jump"), nullptr);
  EXPECT_NE(Voice("click"), nullptr);
  EXPECT_NE(Voice("music"), nullptr) << "the music goes on";
  EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0.5f);
}

TEST_F(SoundManagerTest, PlayMusicRestartsTheClipAndKeepsOrSetsTheVolume) {
  Start();
  // The id is kept rather than the pointer, because the restart below ends this voice. A new id
  // for the same clip is what tells a restart from a voice that simply went on.
  const engine::VoiceId first = Voice("music")->id;
  SoundManager::MusicVolume(0.3f);
  SoundManager::PlayMusic(Clip("music"));
  const engine::RecordedVoice* again = Voice("music");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->id, first) << "restarted from the beginning";
  EXPECT_FLOAT_EQ(again->volume, 0.3f) << "rule A keeps the music volume";

  // Rule B sets the volume even when the music switch is off.
  GlobalValue::isMusic = false;
  // Puts the volume where the switch would, at 0, so the 0.8 heard afterwards can come from
  // PlayMusic alone.
  SoundManager::MusicVolume(0.0f);
  SoundManager::PlayMusic(Clip("boss"), 0.8f);
  EXPECT_TRUE(audio_->Find(first) == nullptr);
  ASSERT_NE(Voice("boss"), nullptr);
  EXPECT_FLOAT_EQ(Voice("boss")->volume, 0.8f);
  EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0.8f);
}

TEST_F(SoundManagerTest, SwitchesOfTheRunHoldWhenASceneStarts) {
  struct Case {
    bool music;
    bool sound;
  };
  for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
    GlobalValue::isMusic = c.music;
    GlobalValue::isSound = c.sound;
    // Cleared before each start, so the single record expected below is the music of this scene. A
    // muted start still records the clip, at volume 0.
    audio_->Clear();
    Start();
    // The music starts, muted when its switch is off, and is heard at its place once switched on.
    ASSERT_EQ(audio_->Recorded().size(), 1u);
    EXPECT_EQ(audio_->Recorded()[0].clip, "music");
    EXPECT_FLOAT_EQ(Voice("music")->volume, c.music ? 0.5f : 0.0f);
    EXPECT_FLOAT_EQ(SoundManager::SoundVolume(), c.sound ? 1.0f : 0.0f);
    SoundManager::PlaySfx(Clip("coin"));
    EXPECT_FLOAT_EQ(audio_->Recorded().back().volume, c.sound ? 1.0f : 0.0f);
  }
}

TEST_F(SoundManagerTest, WithoutASoundManagerNothingIsHeard) {
  // The static calls must cope with a null Instance, and reading the effects volume then gives 0.
  ASSERT_EQ(SoundManager::Instance, nullptr);
  SoundManager::PlaySfx(Clip("coin"));
  SoundManager::PlayMusic(Clip("music"), 0.5f);
  SoundManager::Click();
  SoundManager::MusicVolume(1.0f);
  EXPECT_TRUE(audio_->Recorded().empty());
  EXPECT_EQ(SoundManager::SoundVolume(), 0.0f);
}

}  // namespace
}  // namespace game
