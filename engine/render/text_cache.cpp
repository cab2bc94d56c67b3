/*
 * Turns strings into textures through SDL_ttf and keeps them for reuse. Get searches the entries
 * of its pixel size first; on a miss it takes a font from Font, renders a surface, uploads it and
 * stores the texture. Measure uses the same fonts but leaves the entries alone. EndFrame advances
 * the counter that Get stamps on entries and drops idle ones, so it belongs once at the end of
 * each frame.
 */
#include "engine/render/text_cache.h"

#include <algorithm>

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/render/media_libraries.h"

namespace engine {

namespace {
// Debian's fonts-dejavu-core; the bold face reads better over busy backgrounds.
constexpr const char* kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
constexpr int kMaxPixelSize = 512;
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
  std::string why;
  ttf_ = Fonts(&why);
  if (ttf_ == nullptr) {
    LogError("text: " + why + "; no text is drawn");
    return;
  }
  ttfReady_ = ttf_->Init() == 0;
  if (!ttfReady_) LogError(std::string("text: TTF_Init failed: ") + TTF_GetError());
}

// Must run while renderer_ still exists, since destroying a renderer frees its textures too. Fonts
// are closed before Quit shuts SDL_ttf down.
TextCache::~TextCache() {
  for (auto& [size, entries] : entries_) {
    for (auto& [text, e] : entries) SDL_DestroyTexture(e.texture);
  }
  for (auto& [size, font] : fonts_) {
    if (font != nullptr) ttf_->CloseFont(font);
  }
  if (ttfReady_) ttf_->Quit();
}

TTF_Font* TextCache::Font(int pixelSize) {
  if (!ttfReady_) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = nullptr;
  for (const char* path : kFontPaths) {
    if ((font = ttf_->OpenFont(path, pixelSize)) != nullptr) break;
  }
  if (font == nullptr && !fontMissingLogged_) {
    fontMissingLogged_ = true;
    LogError(std::string("text: cannot open the DejaVu fonts (package fonts-dejavu-core): ") + TTF_GetError());
  }
  // A failed open is stored as null as well, so that size is not tried again; hence the
  // destructor's null check.
  fonts_.emplace(pixelSize, font);
  return font;
}

const TextCache::Entry* TextCache::Get(const std::string& text, int pixelSize) {
  if (text.empty()) return nullptr;
  Entries& entries = entries_[pixelSize];
  if (auto it = entries.find(text); it != entries.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* font = Font(pixelSize);
  if (font == nullptr) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  // Wrapped rendering with width 0 breaks only at newlines.
  SDL_Surface* surface = text.find('\n') != std::string::npos
                             ? ttf_->RenderUTF8BlendedWrapped(font, text.c_str(), white, 0)
                             : ttf_->RenderUTF8Blended(font, text.c_str(), white);
  if (surface == nullptr) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  Entry e{texture, surface->w, surface->h, frame_};
  SDL_FreeSurface(surface);
  if (texture == nullptr) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  ++rendered_;
  // Rehashing does not move the entry, so the pointer holds until EndFrame erases it.
  return &entries.emplace(text, e).first->second;
}

bool TextCache::Measure(std::string_view text, int pixelSize, int& width, int& height) {
  TTF_Font* font = Font(pixelSize);
  width = height = 0;
  if (font == nullptr) return false;
  if (text.empty()) {
    height = ttf_->FontHeight(font);
    return true;
  }
  return ttf_->SizeUTF8(font, std::string(text).c_str(), &width, &height) == 0;
}

void TextCache::EndFrame() {
  ++frame_;
  // Sweeps run only every 120 frames, so an idle entry lasts 121 to 240 frames: last used at 119
  // it goes at 240, and last used at 0 it survives 120 (120 is not above 120) and also goes at
  // 240.
  if (frame_ % kKeepFrames != 0) return;
  for (auto& [size, entries] : entries_) {
    for (auto it = entries.begin(); it != entries.end();) {
      if (frame_ - it->second.lastUsed > kKeepFrames) {
        SDL_DestroyTexture(it->second.texture);
        it = entries.erase(it);
      } else {
        ++it;
      }
    }
  }
}

std::size_t TextCache::Size() const {
  std::size_t n = 0;
  for (const auto& [size, entries] : entries_) n += entries.size();
  return n;
}

}  // namespace engine
