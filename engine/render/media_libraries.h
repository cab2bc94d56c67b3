#pragma once
// SDL_image and SDL_ttf, opened when the game first needs them instead of by the dynamic loader
// before main. Together they bring some fifteen libraries of their own (image formats the game
// never reads, a text shaper and glib), about 3 ms of every start, headless runs included. A
// window run opens them on a thread at the very start (the mixer's; see app/window_run.cpp). Only
// the functions the renderer calls are looked up, typed from the headers, so a changed signature
// does not compile.

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <string>

namespace engine {

struct ImageLibrary {
  decltype(&IMG_Init) Init = nullptr;
  decltype(&IMG_Load) Load = nullptr;
  decltype(&IMG_LoadTexture) LoadTexture = nullptr;
  decltype(&IMG_SavePNG) SavePNG = nullptr;
};

struct FontLibrary {
  decltype(&TTF_Init) Init = nullptr;
  decltype(&TTF_Quit) Quit = nullptr;
  decltype(&TTF_OpenFont) OpenFont = nullptr;
  decltype(&TTF_CloseFont) CloseFont = nullptr;
  decltype(&TTF_FontHeight) FontHeight = nullptr;
  decltype(&TTF_RenderUTF8_Blended) RenderUTF8Blended = nullptr;
  decltype(&TTF_RenderUTF8_Blended_Wrapped) RenderUTF8BlendedWrapped = nullptr;
  decltype(&TTF_SizeUTF8) SizeUTF8 = nullptr;
};

// The library's functions, or nullptr when it cannot be opened or lacks one of them, with the
// reason in *why. The first call opens it; any thread may call, and later callers wait for the
// first. It stays open until the program ends.
const ImageLibrary* Images(std::string* why = nullptr);
const FontLibrary* Fonts(std::string* why = nullptr);

}  // namespace engine
