#pragma once
// Sound through SDL_mixer. The device is opened once, with enough mixing channels for many
// overlapping one-shots; a few channels are kept for the sources' main clips (music, loops) so a
// burst of effects never cuts the music. Clips are WAV files under assets/sounds, loaded on first
// use and kept. Without a device (or without SDL_mixer) the backend logs once and stays silent.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace engine {

struct MixerLibrary;

class SdlAudioBackend final : public AudioBackend {
 public:
  static constexpr int kChannels = 32;
  // Channels 0..kSourceChannels-1 take main clips first; one-shots use the rest.
  static constexpr int kSourceChannels = 8;

  // Opens the default audio device (initialising SDL's audio part when needed).
  SdlAudioBackend();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  // False when there is no device: every Play then does nothing.
  bool IsOpen() const { return open_; }

  VoiceId Play(const PlayRequest& request) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void StopAll() override;
  void Preload(std::string_view clip) override;

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
  // Lets the clip cache be searched with a string_view, without building a string per play.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  // The clip's samples, loading them on first use; null (logged once) when it cannot be loaded.
  Mix_Chunk* Chunk(std::string_view clip);
  int ChannelOf(VoiceId voice) const;
  // A free channel in [first, last), else -1.
  int FreeChannel(int first, int last) const;
  // The channel in [first, last) whose voice started longest ago.
  int OldestChannel(int first, int last) const;

  const MixerLibrary* mix_ = nullptr;  // null when SDL_mixer cannot be opened
  bool open_ = false;
  bool ownsSubsystem_ = false;
  std::unordered_map<std::string, ChunkPtr, NameHash, std::equal_to<>> chunks_;
  std::array<VoiceId, kChannels> voices_{};
};

}  // namespace engine
