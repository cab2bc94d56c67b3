/*
 * Binds the SDL_image and SDL_ttf functions at run time: Images and Fonts each pass a fill
 * function to OpenOnce, which opens the library, runs the fill at most once and gives later
 * callers the same table or nullptr.
 */
#include "engine/render/media_libraries.h"

#include "engine/render/loaded_library.h"

namespace engine {

namespace {

// Debian's names for SDL_image 2 and SDL_ttf 2 (packages libsdl2-image-2.0-0, libsdl2-ttf-2.0-0).
constexpr const char* kImageLibraryName = "libSDL2_image-2.0.so.0";
constexpr const char* kFontLibraryName = "libSDL2_ttf-2.0.so.0";

const ImageLibrary* FillImages(void* library) {
  // Static, because callers keep a pointer to it after this returns.
  static ImageLibrary img;
  // The chain stops at the first name not found, so the SDL_GetError text OpenOnce stores is about
  // that one.
  const bool complete = FindFunction(library, "IMG_Init", img.Init) &&
                        FindFunction(library, "IMG_Load", img.Load) &&
                        FindFunction(library, "IMG_LoadTexture", img.LoadTexture) &&
                        FindFunction(library, "IMG_SavePNG", img.SavePNG);
  return complete ? &img : nullptr;
}

const FontLibrary* FillFonts(void* library) {
  static FontLibrary ttf;
  const bool complete = FindFunction(library, "TTF_Init", ttf.Init) &&
                        FindFunction(library, "TTF_Quit", ttf.Quit) &&
                        FindFunction(library, "TTF_OpenFont", ttf.OpenFont) &&
                        FindFunction(library, "TTF_CloseFont", ttf.CloseFont) &&
                        FindFunction(library, "TTF_FontHeight", ttf.FontHeight) &&
                        FindFunction(library, "TTF_RenderUTF8_Blended", ttf.RenderUTF8Blended) &&
                        FindFunction(library, "TTF_RenderUTF8_Blended_Wrapped", ttf.RenderUTF8BlendedWrapped) &&
                        FindFunction(library, "TTF_SizeUTF8", ttf.SizeUTF8);
  // If only TTF_SizeUTF8 is missing, the seven pointers already found are withheld too, so callers
  // need no check per function.
  return complete ? &ttf : nullptr;
}

}  // namespace

const ImageLibrary* Images(std::string* why) { return OpenOnce<&FillImages>(kImageLibraryName, why); }

// A separate Fill means separate once state, so fonts failing to open leaves images usable.
const FontLibrary* Fonts(std::string* why) { return OpenOnce<&FillFonts>(kFontLibraryName, why); }

}  // namespace engine
