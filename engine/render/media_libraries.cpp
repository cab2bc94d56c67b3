#include "engine/render/media_libraries.h"

#include <SDL.h>

#include <mutex>

namespace engine {

namespace {

// Debian's names for SDL_image 2 and SDL_ttf 2 (packages libsdl2-image-2.0-0, libsdl2-ttf-2.0-0).
constexpr const char* kImageLibraryName = "libSDL2_image-2.0.so.0";
constexpr const char* kFontLibraryName = "libSDL2_ttf-2.0.so.0";

template <typename Function>
bool Find(void* library, const char* name, Function& out) {
  out = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
  return out != nullptr;
}

const ImageLibrary* OpenImages() {
  void* library = SDL_LoadObject(kImageLibraryName);
  if (library == nullptr) return nullptr;
  static ImageLibrary img;
  const bool complete = Find(library, "IMG_Init", img.Init) && Find(library, "IMG_Load", img.Load) &&
                        Find(library, "IMG_LoadTexture", img.LoadTexture) &&
                        Find(library, "IMG_SavePNG", img.SavePNG);
  return complete ? &img : nullptr;
}

const FontLibrary* OpenFonts() {
  void* library = SDL_LoadObject(kFontLibraryName);
  if (library == nullptr) return nullptr;
  static FontLibrary ttf;
  const bool complete =
      Find(library, "TTF_Init", ttf.Init) && Find(library, "TTF_Quit", ttf.Quit) &&
      Find(library, "TTF_OpenFont", ttf.OpenFont) && Find(library, "TTF_CloseFont", ttf.CloseFont) &&
      Find(library, "TTF_FontHeight", ttf.FontHeight) &&
      Find(library, "TTF_RenderUTF8_Blended", ttf.RenderUTF8Blended) &&
      Find(library, "TTF_RenderUTF8_Blended_Wrapped", ttf.RenderUTF8BlendedWrapped) &&
      Find(library, "TTF_SizeUTF8", ttf.SizeUTF8);
  return complete ? &ttf : nullptr;
}

// Opens a library once, remembering why it failed.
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

}  // namespace

const ImageLibrary* Images(std::string* why) {
  static std::once_flag once;
  static const ImageLibrary* library = nullptr;
  static std::string problem;
  return OpenOnce(once, library, problem, &OpenImages, kImageLibraryName, why);
}

const FontLibrary* Fonts(std::string* why) {
  static std::once_flag once;
  static const FontLibrary* library = nullptr;
  static std::string problem;
  return OpenOnce(once, library, problem, &OpenFonts, kFontLibraryName, why);
}

}  // namespace engine
