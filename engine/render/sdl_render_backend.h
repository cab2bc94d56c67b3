#pragma once
// Draws draw lists with an SDL_Renderer. The frame is drawn into a texture the size of the
// letter-boxed picture (so a screenshot can be read back at any time), then copied into the
// window with black bars. Sprite sheets are loaded from their PNGs on first use, with
// nearest-neighbour filtering; text goes through the TextCache at the output resolution, so it
// stays sharp in a large window.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/letterbox.h"
#include "engine/render/render_backend.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

struct ImageLibrary;
class SpriteAtlas;
class TextCache;
struct SpriteFrame;

// What the pixels of a sprite frame allow the backend to leave out: the smallest rectangle of the
// frame (its own pixels, y from the top, [x0, x1) x [y0, y1)) outside which every pixel is fully
// transparent, and whether every pixel is fully opaque. Unknown frames are drawn whole and
// never hide what lies under them.
struct FrameCoverage {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool opaque = false;
};
// Measures the frame's rectangle (x, y, w, h) of a 32-bit image with an alpha channel; false
// (and nothing learnt) for any other image or a rectangle that does not lie inside it.
bool MeasureCoverage(const SDL_Surface& image, int x, int y, int w, int h, FrameCoverage& out);
using CoverageMap = std::unordered_map<const SpriteFrame*, FrameCoverage>;

// The first command of a list worth drawing into a target of width x height pixels at scale
// (logical pixels to target pixels): the last one that covers the whole target with fully opaque
// pixels (a rectangle of full alpha, or an unturned sprite, repeated or scrolled or not, whose
// frame is opaque, at full alpha), since nothing before it can show; 0 when there is none. hidesAll tells whether that
// command leaves nothing of the cleared target to see.
std::size_t FirstShownCommand(const DrawList& list, const CoverageMap& coverage, float scale, int width, int height,
                              bool& hidesAll);

// Decodes the image of every sprite sheet on a worker thread, started while the window and its
// renderer are still being made; the backend waits for it before it touches an image itself. The
// worker also measures every frame of each decoded image (MeasureCoverage).
class SheetImages final {
 public:
  explicit SheetImages(const SpriteAtlas& atlas);
  // The worker first asks atlas() for the atlas (SpriteAtlas::Get reads every sheet's JSON file,
  // which then happens on the worker too); it must be safe to call from another thread.
  explicit SheetImages(std::function<const SpriteAtlas&()> atlas);
  ~SheetImages();
  SheetImages(const SheetImages&) = delete;
  SheetImages& operator=(const SheetImages&) = delete;

  // Waits until every image is decoded.
  void Wait();
  // The decoded image of sheet i, which the caller then owns, or nullptr (not decoded, taken
  // already, or it failed: the backend then loads it itself and reports why).
  SDL_Surface* Take(std::size_t i);
  // What the worker measured, once (after Wait).
  CoverageMap TakeCoverage();

 private:
  struct Worker;
  std::vector<std::string> paths_;
  std::vector<SDL_Surface*> images_;
  // Frames by sheet, and what the worker found.
  std::vector<std::vector<const SpriteFrame*>> frames_;
  CoverageMap coverage_;
  std::unique_ptr<Worker> worker_;
};

class SdlRenderBackend final : public RenderBackend {
 public:
  // The renderer belongs to the caller and must outlive the backend.
  // images, when given, holds the sheets' images already decoded (or being decoded).
  SdlRenderBackend(SDL_Renderer* renderer, SpriteAtlas& atlas, std::unique_ptr<SheetImages> images = nullptr);
  ~SdlRenderBackend() override;
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  void Draw(const DrawList& list) override;
  Vec2 MeasureText(std::string_view text, int fontSize) override;

  // Whole-number scaling of the logical screen (sharper pixels, wider bars).
  void SetIntegerScale(bool on) { integerScale_ = on; }
  bool integerScale() const { return integerScale_; }
  // Where the last frame went in the renderer's output.
  const Letterbox& letterbox() const { return box_; }
  // Writes the last frame drawn as a PNG; returns "" or what went wrong.
  std::string SaveScreenshot(const std::string& path);
  // The render targets' contents were lost (some drivers, on resize): drawn again next frame.
  void OnTargetsReset();
  TextCache& text() { return *text_; }

 private:
  SDL_Texture* SheetTexture(int sheet);
  void EnsureTarget(int width, int height);
  void DrawSprite(const DrawCommand& c);
  // For a large unturned sprite with a fully transparent margin: the target pixels outside which
  // it changes nothing (with a pixel to spare), along each axis on which it neither repeats nor
  // scrolls; false when clipping would not save much.
  bool ContentClip(const DrawCommand& c, const SpriteFrame& f, SDL_Rect& clip) const;
  void DrawTiledSprite(const DrawCommand& c, const SpriteFrame& f, SDL_Texture* tex);
  void DrawRect(const DrawCommand& c);
  void DrawLine(const DrawCommand& c);
  void DrawText(const DrawCommand& c);

  SDL_Renderer* renderer_;
  const ImageLibrary* img_ = nullptr;  // SDL_image, opened at run time
  SpriteAtlas& atlas_;
  std::unique_ptr<TextCache> text_;
  std::unique_ptr<SheetImages> images_;
  std::vector<SDL_Texture*> sheets_;
  std::vector<bool> sheetFailed_;
  CoverageMap coverage_;
  SDL_Texture* target_ = nullptr;
  int targetWidth_ = 0;
  int targetHeight_ = 0;
  bool drewFrame_ = false;
  bool integerScale_ = false;
  Letterbox box_;
};

}  // namespace engine
