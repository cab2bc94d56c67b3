#pragma once
// A sound source on an object: one main clip started with Play (music, a loop such as a wall
// slide) and any number of one-shot clips that overlap it and each other. Sound goes to the
// process-wide audio backend (engine/audio/audio_backend.h). With a hearing distance the source is
// heard only near the main camera's view centre (the listener): full volume within half the
// distance, fading to silence at it; a looping main clip stops out of earshot and starts again
// from the beginning when the listener comes back.

#include <array>
#include <string>
#include <string_view>

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource final : public Component {
 public:
  static constexpr std::string_view kTypeName = "AudioSource";
  // One-shots whose volume and Stop this source still reaches; older ones play out on their own.
  static constexpr std::size_t kTrackedOneShots = 32;

  // The main clip, by file stem under assets/sounds ("coin").
  SoundRef clip;
  // The main clip repeats until stopped.
  bool loop = false;
  // Fraction 0..1; applies to the main clip and, as a factor, to every one-shot.
  float volume = 1.0f;
  // Start the main clip when the source starts (its first frame).
  bool playOnAwake = false;
  // Silences the source; its sounds keep their place and are heard again when unmuted.
  bool mute = false;
  // World units from the listener at which the source falls silent; 0 = heard everywhere.
  float hearingDistance = 0.0f;

  AudioSource() = default;
  ~AudioSource() override;

  void Fields(FieldVisitor& v) override;
  std::string Validate() override;
  void OnStart() override;
  // Applies volume and mute written straight into the fields since the last frame.
  void OnLateFrame(float dt) override;
  void OnDeactivated() override;
  void OnDestroyed() override;

  // Starts the main clip from the beginning (restarting it if it plays); nothing when clip is unset.
  void Play();
  // "Play" and "Stop" by name, so screen buttons and triggers in scene data can use them.
  bool HandleMessage(std::string_view name) override;
  // Ends the main clip and this source's one-shots.
  void Stop();
  // Plays a clip once at volume x volumeScale, overlapping whatever this source plays.
  void PlayOneShot(const SoundRef& oneShotClip, float volumeScale = 1.0f);
  // True while the main clip sounds.
  bool isPlaying() const;

  // Sets volume (clamped to 0..1) and applies it at once to what plays.
  void SetVolume(float newVolume);
  // Sets mute and applies it at once.
  void SetMute(bool newMute);
  // The volume the main clip is heard at: volume x the distance factor, or 0 when muted.
  float EffectiveVolume() const;
  // 1 without a hearing distance; else how loud the listener's place hears the source, 0..1.
  float DistanceFactor() const { return distanceFactor_; }

 private:
  struct OneShot {
    VoiceId voice = 0;
    float scale = 1.0f;
  };
  float OneShotVolume(float scale) const;
  // Starts the main clip's voice at the effective volume.
  void StartMain();
  PlayRequest Request(std::string_view clipName, float effective) const;
  void ApplyVolume();
  void StopVoices();
  // The distance factor for where the main camera is now (1 without a camera).
  float ComputeDistanceFactor() const;

  VoiceId mainVoice_ = 0;
  std::array<OneShot, kTrackedOneShots> oneShots_{};
  std::size_t nextOneShot_ = 0;
  // What the backend was last told, to notice direct writes of volume and mute.
  float appliedVolume_ = 1.0f;
  bool appliedMute_ = false;
  float distanceFactor_ = 1.0f;
  // Play was asked for a looping main clip that is out of earshot (or was, and sounds again).
  bool loopWanted_ = false;
};

}  // namespace engine
