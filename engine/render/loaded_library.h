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

// Opens the library called name once, and hands it to Fill, which looks up the functions and
// gives nullptr when one is missing; remembers why it failed. Later callers, from any thread, wait
// for the first and get the same answer in *why. Each Fill has its own once.
template <auto Fill>
auto OpenOnce(const char* name, std::string* why) -> decltype(Fill(nullptr)) {
  static std::once_flag once;
  static decltype(Fill(nullptr)) library = nullptr;
  static std::string problem;
  std::call_once(once, [&] {
    void* opened = SDL_LoadObject(name);
    if (opened != nullptr) library = Fill(opened);
    if (library == nullptr) problem = std::string("cannot open ") + name + ": " + SDL_GetError();
  });
  if (why != nullptr) *why = problem;
  return library;
}

}  // namespace engine
