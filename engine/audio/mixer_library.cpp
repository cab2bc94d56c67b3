/*
 * Finds the SDL_mixer functions in a library opened at run time and hands them out as one table of
 * pointers. Mixer gives Fill to OpenOnce, which supplies the library handle.
 */
#include "engine/audio/mixer_library.h"

#include "engine/render/loaded_library.h"

namespace engine {

namespace {

// Debian's name for SDL_mixer 2 (package libsdl2-mixer-2.0-0).
constexpr const char* kLibraryName = "libSDL2_mixer-2.0.so.0";

const MixerLibrary* Fill(void* library) {
  // Static, so the returned pointer stays valid after the call.
  static MixerLibrary mix;
  // The chain ends at the first failed lookup, leaving later pointers null; the table is then
  // withheld as a whole.
  const bool complete = FindFunction(library, "Mix_OpenAudio", mix.OpenAudio) &&
                        FindFunction(library, "Mix_CloseAudio", mix.CloseAudio) &&
                        FindFunction(library, "Mix_AllocateChannels", mix.AllocateChannels) &&
                        FindFunction(library, "Mix_LoadWAV", mix.LoadWAV) &&
                        FindFunction(library, "Mix_FreeChunk", mix.FreeChunk) &&
                        FindFunction(library, "Mix_PlayChannel", mix.PlayChannel) &&
                        FindFunction(library, "Mix_HaltChannel", mix.HaltChannel) &&
                        FindFunction(library, "Mix_Playing", mix.Playing) &&
                        FindFunction(library, "Mix_Volume", mix.Volume);
  return complete ? &mix : nullptr;
}

}  // namespace

const MixerLibrary* Mixer(std::string* why) { return OpenOnce<&Fill>(kLibraryName, why); }

}  // namespace engine
