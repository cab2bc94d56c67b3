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

// Opens a library once with open (nullptr when it cannot be opened or lacks a function),
// remembering why it failed; later callers wait for the first and get the same answer in *why.
template <typename Library>
const Library* OpenOnce(std::once_flag& once, const Library*& library, std::string& problem,
                        const Library* (*open)(), const char* name, std::string* why) {
  std::call_once(once, [&] {
    library = open();
    if (library == nullptr) problem = std::string("cannot open ") + name + ": " + SDL_GetError();
  });
  if (why != nullptr) *why = problem;
  return library;
}

}  // namespace engine
