#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>

#include <cmath>

#include "engine/audio/mixer_library.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/scene/asset_paths.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// Samples per mixing buffer: about 23 ms at 44.1 kHz, short enough that effects feel immediate.
constexpr int kBufferSamples = 1024;

int MixerVolume(float volume) { return static_cast<int>(std::lround(Clamp01(volume) * MIX_MAX_VOLUME)); }

}  // namespace

// Chunks are only made once the library is open.
void SdlAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mixer()->FreeChunk(chunk); }

SdlAudioBackend::SdlAudioBackend() {
  std::string why;
  mix_ = Mixer(&why);
  if (mix_ == nullptr) {
    LogWarning("audio: " + why + "; the game runs silent");
    return;
  }
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      LogWarning(std::string("audio: no sound device (") + SDL_GetError() + "); the game runs silent");
      return;
    }
    ownsSubsystem_ = true;
  }
  if (mix_->OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferSamples) != 0) {
    LogWarning(std::string("audio: cannot open the sound device (") + SDL_GetError() + "); the game runs silent");
    // The audio part stays up until the backend goes: shutting it down waits for SDL's device
    // watcher (up to a tenth of a second without a sound card), which must not delay the start.
    return;
  }
  mix_->AllocateChannels(kChannels);
  open_ = true;
}

SdlAudioBackend::~SdlAudioBackend() {
  if (open_) {
    mix_->HaltChannel(-1);
    // Chunks must go before the device closes.
    chunks_.clear();
    mix_->CloseAudio();
  }
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::Chunk(std::string_view clip) {
  if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second.get();
  ChunkPtr chunk;
  if (!AssetPaths::IsValidAssetName(clip)) {
    LogWarning("audio: '" + std::string(clip) + "' is not a sound name");
  } else {
    const std::string path = AssetPaths::Sound(clip);
    chunk.reset(mix_->LoadWAV(path.c_str()));
    if (chunk == nullptr) LogWarning("audio: cannot load sound '" + std::string(clip) + "' (" + path + "): " + SDL_GetError());
  }
  // A clip that failed is remembered as null, so it is reported once and not read again.
  return chunks_.emplace(std::string(clip), std::move(chunk)).first->second.get();
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
  if (voice == 0) return -1;
  for (int ch = 0; ch < kChannels; ++ch) {
    if (voices_[ch] == voice) return ch;
  }
  return -1;
}

int SdlAudioBackend::FreeChannel(int first, int last) const {
  for (int ch = first; ch < last; ++ch) {
    if (mix_->Playing(ch) == 0) return ch;
  }
  return -1;
}

int SdlAudioBackend::OldestChannel(int first, int last) const {
  int oldest = first;
  // Voice ids grow with time, so the smallest id is the oldest voice.
  for (int ch = first + 1; ch < last; ++ch) {
    if (voices_[ch] < voices_[oldest]) oldest = ch;
  }
  return oldest;
}

VoiceId SdlAudioBackend::Play(const PlayRequest& request) {
  if (!open_) return 0;
  Mix_Chunk* chunk = Chunk(request.clip);
  if (chunk == nullptr) return 0;
  int channel = -1;
  if (request.oneShot) {
    channel = FreeChannel(kSourceChannels, kChannels);
    // All busy: the oldest effect makes room, it is the one least missed.
    if (channel < 0) channel = OldestChannel(kSourceChannels, kChannels);
  } else {
    channel = FreeChannel(0, kSourceChannels);
    if (channel < 0) channel = FreeChannel(kSourceChannels, kChannels);
    if (channel < 0) channel = OldestChannel(kSourceChannels, kChannels);
  }
  // Volume first, so the first mixed buffer is already at the right level.
  mix_->Volume(channel, MixerVolume(request.volume));
  if (mix_->PlayChannel(channel, chunk, request.loop ? -1 : 0) < 0) {
    voices_[channel] = 0;
    return 0;
  }
  const VoiceId voice = NewVoiceId();
  voices_[channel] = voice;
  return voice;
}

void SdlAudioBackend::Stop(VoiceId voice) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  mix_->HaltChannel(channel);
  voices_[channel] = 0;
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
  const int channel = ChannelOf(voice);
  if (channel >= 0) mix_->Volume(channel, MixerVolume(volume));
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
  const int channel = ChannelOf(voice);
  return channel >= 0 && mix_->Playing(channel) != 0;
}

void SdlAudioBackend::StopAll() {
  if (open_) mix_->HaltChannel(-1);
  voices_.fill(0);
}

void SdlAudioBackend::Preload(std::string_view clip) {
  if (open_ && !clip.empty()) Chunk(clip);
}

}  // namespace engine
