#include "engine/audio/audio_backend.h"

#include <utility>

#include "engine/audio/recording_audio_backend.h"

namespace engine {

namespace {

std::unique_ptr<AudioBackend>& Current() {
  static std::unique_ptr<AudioBackend> backend;
  return backend;
}

}  // namespace

VoiceId AudioBackend::NewVoiceId() {
  // One thread runs the game, so a plain counter is enough.
  static VoiceId next = 0;
  return ++next;
}

AudioBackend& Audio() {
  std::unique_ptr<AudioBackend>& backend = Current();
  if (backend == nullptr) backend = std::make_unique<RecordingAudioBackend>();
  return *backend;
}

AudioBackend* AudioIfAny() { return Current().get(); }

void SetAudioBackend(std::unique_ptr<AudioBackend> backend) {
  // Destroy the old backend before the new one takes the slot, so that at most one holds the device.
  Current().reset();
  Current() = std::move(backend);
}

}  // namespace engine
