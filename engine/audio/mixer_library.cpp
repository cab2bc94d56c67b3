#include "engine/audio/mixer_library.h"

#include <SDL.h>

#include <mutex>

namespace engine {

namespace {

// Debian's name for SDL_mixer 2 (package libsdl2-mixer-2.0-0).
constexpr const char* kLibraryName = "libSDL2_mixer-2.0.so.0";

template <typename Function>
bool Find(void* library, const char* name, Function& out) {
  out = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
  return out != nullptr;
}

const MixerLibrary* Open() {
  void* library = SDL_LoadObject(kLibraryName);
  if (library == nullptr) return nullptr;
  static MixerLibrary mix;
  const bool complete =
      Find(library, "Mix_OpenAudio", mix.OpenAudio) && Find(library, "Mix_CloseAudio", mix.CloseAudio) &&
      Find(library, "Mix_AllocateChannels", mix.AllocateChannels) && Find(library, "Mix_LoadWAV", mix.LoadWAV) &&
      Find(library, "Mix_FreeChunk", mix.FreeChunk) && Find(library, "Mix_PlayChannel", mix.PlayChannel) &&
      Find(library, "Mix_HaltChannel", mix.HaltChannel) && Find(library, "Mix_Playing", mix.Playing) &&
      Find(library, "Mix_Volume", mix.Volume);
  return complete ? &mix : nullptr;
}

}  // namespace

const MixerLibrary* Mixer(std::string* why) {
  static std::once_flag once;
  static const MixerLibrary* mixer = nullptr;
  static std::string problem;
  std::call_once(once, [] {
    mixer = Open();
    if (mixer == nullptr) problem = std::string("cannot open ") + kLibraryName + ": " + SDL_GetError();
  });
  if (why != nullptr) *why = problem;
  return mixer;
}

}  // namespace engine
