#pragma once
// The backend of headless runs and tests: plays nothing, records every play (clip, effective
// volume, loop, who and when) and keeps the voices that would be sounding, so a test can ask what
// is heard now. It knows no clip lengths: a voice sounds until it is stopped, its slot is needed
// for a newer one, or a test calls FinishClips().

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

struct RecordedPlay {
  std::string clip;
  float volume = 1.0f;  // effective volume at the start
  bool loop = false;
  bool oneShot = false;
  std::string source;  // the source object's name
  std::uint64_t frame = 0;
  double time = 0.0;
};

struct RecordedVoice {
  VoiceId id = 0;
  std::string clip;
  float volume = 1.0f;  // current effective volume
  bool loop = false;
};

class RecordingAudioBackend final : public AudioBackend {
 public:
  // As many voices as the device backend has channels; the oldest non-looping voice makes room.
  static constexpr std::size_t kVoices = 32;

  RecordingAudioBackend();

  VoiceId Play(const PlayRequest& request) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void StopAll() override;

  // Every play since the start or the last Clear, in order.
  const std::vector<RecordedPlay>& Recorded() const { return recorded_; }
  // How many plays of clip were recorded.
  int PlayCount(std::string_view clip) const;
  // The effective volume of the last recorded play of clip; -1 when it never played.
  float LastVolume(std::string_view clip) const;
  // Forgets the record; sounding voices go on.
  void Clear() { recorded_.clear(); }
  // The voices sounding now, oldest first.
  const std::vector<RecordedVoice>& Voices() const { return voices_; }
  // The sounding voice with this id, or null.
  const RecordedVoice* Find(VoiceId voice) const;
  // Ends every non-looping voice, as if their clips had run out.
  void FinishClips();

 private:
  std::vector<RecordedPlay> recorded_;
  std::vector<RecordedVoice> voices_;
};

// The backend in use when it is a recording one (the default; tests), else null.
RecordingAudioBackend* RecordingAudio();

}  // namespace engine
