#pragma once
// The device that plays sounds, and the one process-wide instance audio sources go through. The
// program installs the SDL_mixer backend once it opens audio; until then (and in every headless run
// and test) a recording backend plays nothing and remembers what it was asked to play.

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

// A sound started on the backend. Ids are unique over the whole process run (never reused, also
// across backends), so a stale id held by a source simply reads as not playing. 0 = nothing.
using VoiceId = std::uint64_t;

struct PlayRequest {
  // The clip: the file stem under assets/sounds ("coin" for assets/sounds/coin.wav).
  std::string_view clip = {};
  // Effective volume 0..1 (source volume x one-shot scale, 0 when muted).
  float volume = 1.0f;
  // Repeats until stopped.
  bool loop = false;
  // Started by PlayOneShot (overlaps the source's other sounds).
  bool oneShot = false;
  // Who asked, for the record of headless runs: the source object's name, scene frame and time.
  std::string_view source = {};
  std::uint64_t frame = 0;
  double time = 0.0;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts a clip; returns its voice, or 0 when nothing plays (no device, missing clip).
  virtual VoiceId Play(const PlayRequest& request) = 0;
  // Ends a voice; does nothing for a voice that already ended.
  virtual void Stop(VoiceId voice) = 0;
  // Changes the effective volume (0..1) of a playing voice, which keeps its place.
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // True while the voice is sounding (a looping voice until it is stopped).
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Ends every voice.
  virtual void StopAll() = 0;
  // Loads a clip ahead of its first play, so that playing it later costs no file read.
  virtual void Preload(std::string_view /*clip*/) {}

 protected:
  // A fresh voice id for implementations.
  static VoiceId NewVoiceId();
};

// The backend in use; a RecordingAudioBackend until SetAudioBackend installs another.
AudioBackend& Audio();
// The backend in use, or null when none was made yet (for teardown paths that must not create one).
AudioBackend* AudioIfAny();
// Replaces the backend in use (null puts a fresh RecordingAudioBackend back). The old one is
// destroyed, with its voices; call SetAudioBackend(nullptr) before SDL_Quit.
void SetAudioBackend(std::unique_ptr<AudioBackend> backend);

}  // namespace engine
