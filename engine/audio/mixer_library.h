#pragma once
// SDL_mixer, opened when the game first wants sound instead of by the dynamic loader before main.
// The library brings some fifteen of its own (decoders and synthesisers the game never uses),
// about 5 ms of every start, headless runs included; a window run opens it on a thread while SDL
// opens the display. Only the functions the audio backend calls are looked up.

#include <SDL_mixer.h>

#include <string>

namespace engine {

struct MixerLibrary {
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_LoadWAV) LoadWAV = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
};

// The library's functions, or nullptr when it cannot be opened or lacks one of them, with the
// reason in *why. The first call opens it; any thread may call, and later callers wait for the
// first. It stays open until the program ends.
const MixerLibrary* Mixer(std::string* why = nullptr);

}  // namespace engine
