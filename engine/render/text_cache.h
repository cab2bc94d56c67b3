#pragma once
// Text pictures for the SDL backend: DejaVu fonts opened once per pixel size, and one white
// texture per (text, size) kept while it is drawn, so steady frames render no text again. The
// backend tints the white picture with the command's colour. Entries not drawn for a while go.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

struct FontLibrary;

class TextCache final {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0;  // pixels
    int height = 0;
    std::uint64_t lastUsed = 0;
  };

  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The picture of text at pixelSize (made on first use), or nullptr when no font can be opened
  // or the text is empty. Lines break at '\n'.
  const Entry* Get(const std::string& text, int pixelSize);
  // Width and height in pixels of text at pixelSize, without making a picture.
  bool Measure(std::string_view text, int pixelSize, int& width, int& height);
  // Marks the end of a frame; forgets pictures unused for kKeepFrames frames.
  void EndFrame();
  std::size_t Size() const;
  // How many pictures were made since the start, for tests and benchmarks.
  std::uint64_t rendered() const { return rendered_; }

  static constexpr std::uint64_t kKeepFrames = 120;

 private:
  TTF_Font* Font(int pixelSize);
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Entries = std::unordered_map<std::string, Entry, NameHash, std::equal_to<>>;

  SDL_Renderer* renderer_;
  const FontLibrary* ttf_ = nullptr;  // SDL_ttf, opened at run time
  std::map<int, TTF_Font*> fonts_;
  std::map<int, Entries> entries_;  // by pixel size
  std::uint64_t frame_ = 0;
  std::uint64_t rendered_ = 0;
  bool fontMissingLogged_ = false;
  bool ttfReady_ = false;
};

}  // namespace engine
