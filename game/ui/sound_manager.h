#pragma once
// Plays the music and every sound effect of a scene through two audio sources on its own object:
// a looping music source and an effects source on which one-shots overlap. Other behaviours play
// sounds through the static operations, which act on the scene's Instance.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"

namespace engine {
class AudioSource;
}

namespace game {

class SoundManager final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "SoundManager";
  // The sound manager of the loaded scene; set at creation.
  static SoundManager* Instance;

  engine::SoundRef musicsGame;
  // Volume of that music, 0..1; also the volume the music switch restores.
  float musicsGameVolume = 0.5f;
  engine::SoundRef soundClick;
  engine::SoundRef soundGamefinish;
  engine::SoundRef soundGameover;
  engine::SoundRef soundPause;
  engine::SoundRef soundCheckpoint;

  // Added to this object at creation.
  engine::AudioSource* musicAudio = nullptr;
  engine::AudioSource* soundFx = nullptr;

  void Fields(engine::FieldVisitor& v) override;
  bool WantsFrameSteps() const override { return false; }
  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

  // Volume of the music source, 0..1 (0 with no sound manager).
  static float MusicVolume();
  static void MusicVolume(float volume);
  // Volume of the effects source, 0..1; every effect is played with it as a factor.
  static float SoundVolume();
  static void SoundVolume(float volume);
  // Plays a clip once on the effects source, overlapping the others.
  static void PlaySfx(const engine::SoundRef& clip);
  // Same, with a volume factor on top of SoundVolume.
  static void PlaySfx(const engine::SoundRef& clip, float volume);
  // Makes the clip the music from its start, keeping the music volume.
  static void PlayMusic(const engine::SoundRef& clip);
  // Makes the clip the music from its start at the given volume.
  static void PlayMusic(const engine::SoundRef& clip, float volume);
  // The button click.
  static void Click();

 private:
  void PlaySound(const engine::SoundRef& clip, engine::AudioSource& target);
  void PlaySound(const engine::SoundRef& clip, engine::AudioSource& target, float volume);
};

}  // namespace game
