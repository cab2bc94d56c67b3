#pragma once
// Helpers for the SDL libraries the game opens at run time (SDL_image, SDL_ttf, SDL_mixer): each
// is opened once, on first use from any thread, and only the functions the game calls are looked
// up.

#include <SDL.h>

#include <mutex>
#include <string>

namespace engine {

// Looks up one function of an opened library, typed by the pointer it fills in.
template <typename Function>
bool FindFunction(void* library, const char* name, Function& out) {
  out = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
  return out != nullptr;
}

// Opens a library once with Open (which gives nullptr when it cannot be opened or lacks a
// function), remembering why it failed; later callers, from any thread, wait for the first and get
// the same answer in *why. Each Open has its own once.
template <auto Open>
auto OpenOnce(const char* name, std::string* why) -> decltype(Open()) {
  static std::once_flag once;
  static decltype(Open()) library = nullptr;
  static std::string problem;
  std::call_once(once, [&] {
    library = Open();
    if (library == nullptr) problem = std::string("cannot open ") + name + ": " + SDL_GetError();
  });
  if (why != nullptr) *why = problem;
  return library;
}

}  // namespace engine
