/*
 * Models a sound device in memory with two lists: a history of plays and the voices that count as
 * sounding. Play adds to both, while stopping, volume changes and finishing touch only the voices,
 * so counts and last volumes read from the history still describe how clips were started.
 */
#include "engine/audio/recording_audio_backend.h"

#include <algorithm>

#include "engine/core/math.h"

namespace engine {

RecordingAudioBackend::RecordingAudioBackend() { voices_.reserve(kVoices); }

VoiceId RecordingAudioBackend::Play(const PlayRequest& request) {
  const float volume = Clamp01(request.volume);
  recorded_.push_back({std::string(request.clip), volume, request.loop, request.oneShot,
                       std::string(request.source), request.frame, request.time});
  // New voices go to the back, so the first non-looping match is the oldest. When all 32 voices
  // loop, the oldest loop is dropped instead, which keeps the list within its reserved capacity.
  if (voices_.size() >= kVoices) {
    auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const RecordedVoice& v) { return !v.loop; });
    voices_.erase(oldest != voices_.end() ? oldest : voices_.begin());
  }
  const VoiceId id = NewVoiceId();
  voices_.push_back({id, std::string(request.clip), volume, request.loop});
  return id;
}

void RecordingAudioBackend::Stop(VoiceId voice) {
  std::erase_if(voices_, [voice](const RecordedVoice& v) { return v.id == voice; });
}

void RecordingAudioBackend::SetVolume(VoiceId voice, float volume) {
  for (RecordedVoice& v : voices_) {
    if (v.id == voice) v.volume = Clamp01(volume);
  }
}

bool RecordingAudioBackend::IsPlaying(VoiceId voice) const { return Find(voice) != nullptr; }

void RecordingAudioBackend::StopAll() { voices_.clear(); }

// The result points into the voice list, so a later Play, Stop, StopAll or FinishClips can
// invalidate it.
const RecordedVoice* RecordingAudioBackend::Find(VoiceId voice) const {
  if (voice == 0) return nullptr;
  for (const RecordedVoice& v : voices_) {
    if (v.id == voice) return &v;
  }
  return nullptr;
}

void RecordingAudioBackend::FinishClips() {
  std::erase_if(voices_, [](const RecordedVoice& v) { return !v.loop; });
}

RecordingAudioBackend* RecordingAudio() { return dynamic_cast<RecordingAudioBackend*>(&Audio()); }

int RecordingAudioBackend::PlayCount(std::string_view clip) const {
  int n = 0;
  for (const RecordedPlay& p : recorded_) n += p.clip == clip ? 1 : 0;
  return n;
}

float RecordingAudioBackend::LastVolume(std::string_view clip) const {
  float v = -1.0f;
  for (const RecordedPlay& p : recorded_) {
    if (p.clip == clip) v = p.volume;
  }
  return v;
}

}  // namespace engine
