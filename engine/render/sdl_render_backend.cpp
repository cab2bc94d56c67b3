/*
 * Turns a draw list into SDL calls. Each Draw recomputes the letterbox, on which the per-command
 * methods rely for their scale, fills a target texture and then copies that into the window. Sheet
 * images are decoded and measured on a worker thread, whose results reach the backend only after a
 * join, so no lock is needed. The measured coverage serves twice: to drop commands hidden under an
 * opaque one, and to clip large sprites to the part that shows. Textures are made on first use and
 * kept until the backend is destroyed.
 */
#include "engine/render/sdl_render_backend.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/render/media_libraries.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_sheet.h"
#include "engine/render/text_cache.h"

namespace engine {

namespace {

// Pieces per axis of a tiled sprite; more repeats than this are not worth drawing one by one.
constexpr int kMaxTiles = 64;

// Clamping comes first so that the rounded value fits a byte: 0.5 gives 127.5 and becomes 128, and
// 1.7 becomes 255.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }
SDL_Color ToSdl(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Splits [start, start + length) of a repeating 0..1 axis at whole numbers: for each piece, the
// source fractions within one repeat and the destination fractions within the whole length.
struct Piece {
  float src0, src1, dst0, dst1;
};
int SplitAxis(float start, float length, Piece* out) {
  int n = 0;
  const float end = start + length;
  float a = start;
  while (a < end - 1e-6f && n < kMaxTiles) {
    // The small tolerance counts a start just under a whole number as that number, so rounding
    // leaves no sliver piece. Flooring also handles negative offsets: -0.25 lies in the repeat
    // that begins at -1, at fraction 0.75.
    const float whole = std::floor(a + 1e-6f);
    const float b = std::min(end, whole + 1.0f);
    out[n++] = {a - whole, b - whole, (a - start) / length, (b - start) / length};
    a = b;
  }
  return n;
}

// Sprites smaller than this share of the target are drawn without a clip: the clip would save
// little and costs a state change either side.
constexpr float kClipShareOfTarget = 1.0f / 8.0f;

// Tests the byte that SDL receives, not the float: an alpha of 0.999 rounds to 255 and counts as
// opaque.
bool Opaque(const Color& c) { return ToByte(c.a) == 255; }

// The rectangle is in logical pixels and the target size in target pixels, hence the scale: 1280 x
// 720 at scale 1.5 just covers 1920 x 1080.
bool CoversTarget(const PixelRect& r, float scale, int width, int height) {
  return r.x * scale <= 0.0f && r.y * scale <= 0.0f && (r.x + r.w) * scale >= static_cast<float>(width) &&
         (r.y + r.h) * scale >= static_cast<float>(height);
}

// Whether drawing c replaces every pixel of the target (see FirstShownCommand).
bool HidesTarget(const DrawCommand& c, const CoverageMap& coverage, float scale, int width, int height) {
  switch (c.kind) {
    case DrawCommand::Kind::Rect:
    case DrawCommand::Kind::Overlay: return Opaque(c.color) && CoversTarget(c.dest, scale, width, height);
    case DrawCommand::Kind::Sprite: {
      // Repeated or scrolled pictures too: their pieces fill the rectangle edge to edge.
      if (c.frame == nullptr || !Opaque(c.color) || c.rotation != 0.0f || c.tiling.x <= 0.0f || c.tiling.y <= 0.0f ||
          !CoversTarget(c.dest, scale, width, height)) {
        return false;
      }
      // A frame that was never measured has no entry and so hides nothing, which costs some
      // filling but cannot lose a picture.
      const auto at = coverage.find(static_cast<const SpriteFrame*>(c.frame));
      return at != coverage.end() && at->second.opaque;
    }
    case DrawCommand::Kind::Text:
    case DrawCommand::Kind::Line: break;
  }
  return false;
}

}  // namespace

// Scans the rectangle row by row, noting the first and last pixel with any alpha. A row with
// alphas 0, 255, 128, 0 gives columns [1, 3) and clears the opaque flag. On failure out is left
// untouched.
bool MeasureCoverage(const SDL_Surface& image, int x, int y, int w, int h, FrameCoverage& out) {
  const SDL_PixelFormat* format = image.format;
  // The pixels are read as whole 32-bit values straight from memory, so other depths, images
  // without alpha and surfaces that need locking are refused.
  if (format == nullptr || format->BytesPerPixel != 4 || format->Amask == 0 || SDL_MUSTLOCK(&image)) return false;
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > image.w || y + h > image.h) return false;
  const Uint32 mask = format->Amask;
  // The box starts inside out, so the first row with something in it sets every edge through min
  // and max.
  int x0 = w, y0 = h, x1 = 0, y1 = 0;
  bool opaque = true;
  for (int row = 0; row < h; ++row) {
    const auto* pixels =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image.pixels) + (y + row) * image.pitch) + x;
    int first = -1, last = -1;
    for (int col = 0; col < w; ++col) {
      const Uint32 alpha = pixels[col] & mask;
      // Opaque means all alpha bits are set; comparing with the mask avoids shifting the value
      // down.
      if (alpha != mask) opaque = false;
      if (alpha != 0) {
        if (first < 0) first = col;
        last = col;
      }
    }
    if (first < 0) continue;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last + 1);
    y0 = std::min(y0, row);
    // Rows are visited from the top down, so the latest row with content is also the lowest and
    // needs no max.
    y1 = row + 1;
  }
  if (x1 <= x0) x0 = y0 = x1 = y1 = 0;  // nothing to see at all
  out = {x0, y0, x1, y1, opaque};
  return true;
}

std::size_t FirstShownCommand(const DrawList& list, const CoverageMap& coverage, float scale, int width, int height,
                              bool& hidesAll) {
  // Walks from the last command back, so the first match is the topmost one. The decrement inside
  // the test keeps the unsigned index from wrapping, and an empty list falls straight through.
  for (std::size_t i = list.Size(); i-- > 0;) {
    if (HidesTarget(list[i], coverage, scale, width, height)) {
      hidesAll = true;
      return i;
    }
  }
  hidesAll = false;
  return 0;
}

struct SheetImages::Worker {
  std::thread thread;
};

// The atlas is captured by reference and must stay alive while the worker runs. Its frames must
// also stay where they are afterwards, since their addresses are the keys of the coverage map.
SheetImages::SheetImages(const SpriteAtlas& atlas)
    : SheetImages([&atlas]() -> const SpriteAtlas& { return atlas; }) {}

// The thread writes to members through this, so they must exist before it starts; worker_ is
// declared last in the class and the thread is launched only in the body.
SheetImages::SheetImages(std::function<const SpriteAtlas&()> atlas) : worker_(std::make_unique<Worker>()) {
  // Only this thread uses SDL_image, and the fields below, until Wait returns; decoding touches no
  // state of SDL's video.
  worker_->thread = std::thread([this, atlas = std::move(atlas)] {
    const SpriteAtlas& sheets = atlas();
    for (const SpriteSheet& sheet : sheets.Sheets()) paths_.push_back(sheet.imagePath);
    // Every slot is null before the early return below, so Take yields nullptr for each sheet when
    // the image library or its PNG support is missing.
    images_.assign(paths_.size(), nullptr);
    frames_.resize(paths_.size());
    for (std::size_t i = 0; i < sheets.FrameCount(); ++i) {
      const SpriteFrame& f = sheets.FrameAt(i);
      const auto sheet = static_cast<std::size_t>(f.sheet);
      // A negative sheet number is caught by the first test; the second drops frames that name a
      // sheet the atlas does not have.
      if (f.sheet >= 0 && sheet < frames_.size()) frames_[sheet].push_back(&f);
    }
    const ImageLibrary* img = Images();
    if (img == nullptr || (img->Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) return;
    for (std::size_t i = 0; i < paths_.size(); ++i) {
      images_[i] = img->Load(paths_[i].c_str());
      if (images_[i] == nullptr) continue;
      for (const SpriteFrame* f : frames_[i]) {
        FrameCoverage c;
        if (MeasureCoverage(*images_[i], f->x, f->y, f->w, f->h, c)) coverage_.emplace(f, c);
      }
    }
  });
}

// The map is moved out after the join, so the caller gets the complete result without a copy.
CoverageMap SheetImages::TakeCoverage() {
  Wait();
  return std::move(coverage_);
}

// Joining comes first: the worker still writes to these vectors, and destroying a joinable
// std::thread ends the program. Images handed out by Take are null here, which SDL_FreeSurface
// ignores.
SheetImages::~SheetImages() {
  Wait();
  for (SDL_Surface* image : images_) SDL_FreeSurface(image);
}

// A joined thread is no longer joinable, so every later call returns at once. Take and
// TakeCoverage both rely on this.
void SheetImages::Wait() {
  if (worker_->thread.joinable()) worker_->thread.join();
}

// Clearing the slot passes ownership to the caller and keeps the destructor from freeing the
// surface a second time.
SDL_Surface* SheetImages::Take(std::size_t i) {
  Wait();
  if (i >= images_.size()) return nullptr;
  SDL_Surface* image = images_[i];
  images_[i] = nullptr;
  return image;
}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SpriteAtlas& atlas, std::unique_ptr<SheetImages> images)
    : renderer_(renderer), atlas_(atlas), text_(std::make_unique<TextCache>(renderer)), images_(std::move(images)) {
  // Blocks until the worker is done, so from here on SDL_image is used by one thread at a time.
  if (images_ != nullptr) coverage_ = images_->TakeCoverage();
  std::string why;
  img_ = Images(&why);
  if (img_ == nullptr) {
    // A missing library is logged and not fatal: rectangles and lines need no image and are still
    // drawn.
    LogError("render: " + why + "; no sprite can be drawn");
  } else if ((img_->Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    LogError(std::string("render: PNG support missing: ") + IMG_GetError());
  }
}

// Textures belong to the renderer, which the caller destroys later, so all of them, the text
// cache's included, go while it is still alive.
SdlRenderBackend::~SdlRenderBackend() {
  text_.reset();
  for (SDL_Texture* t : sheets_) {
    if (t != nullptr) SDL_DestroyTexture(t);
  }
  if (target_ != nullptr) SDL_DestroyTexture(target_);
}

// Returns the sheet's texture, making it on the first request from the worker's decoded image or
// else from the file. The backend keeps ownership; nullptr means the sheet cannot be drawn.
SDL_Texture* SdlRenderBackend::SheetTexture(int sheet) {
  const auto i = static_cast<std::size_t>(sheet);
  // A negative sheet number becomes a huge index here, so it passes through the resize and is
  // turned away by the check after it.
  if (i >= sheets_.size()) {
    sheets_.resize(atlas_.Sheets().size(), nullptr);
    sheetFailed_.resize(atlas_.Sheets().size(), false);
  }
  if (i >= sheets_.size()) return nullptr;
  // For a sheet that failed before this returns the stored null, so the file is not tried again
  // and the error is logged once, not every frame.
  if (sheets_[i] != nullptr || sheetFailed_[i]) return sheets_[i];
  SpriteSheet& s = atlas_.Sheet(sheet);
  SDL_Texture* t = nullptr;
  if (SDL_Surface* image = images_ != nullptr ? images_->Take(i) : nullptr) {
    t = SDL_CreateTextureFromSurface(renderer_, image);
    SDL_FreeSurface(image);
  }
  // Reached both when the worker had no image and when its surface could not be made into a
  // texture.
  if (t == nullptr && img_ != nullptr) t = img_->LoadTexture(renderer_, s.imagePath.c_str());
  if (t == nullptr) {
    sheetFailed_[i] = true;
    LogError("render: cannot load " + s.imagePath + ": " + IMG_GetError());
    return nullptr;
  }
  // Pixel art: no smoothing between texels at any scale.
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // The size is written back into the atlas's sheet because DrawTiledSprite divides by it to get
  // texture coordinates.
  SDL_QueryTexture(t, nullptr, nullptr, &s.imageWidth, &s.imageHeight);
  sheets_[i] = t;
  return t;
}

void SdlRenderBackend::EnsureTarget(int width, int height) {
  if (target_ != nullptr && width == targetWidth_ && height == targetHeight_) return;
  if (target_ != nullptr) SDL_DestroyTexture(target_);
  target_ = nullptr;
  // An empty size leaves target_ null, which makes Draw return early and SaveScreenshot report
  // that there is no frame.
  if (width <= 0 || height <= 0) return;
  target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (target_ == nullptr) {
    LogError(std::string("render: cannot make the frame texture: ") + SDL_GetError());
    return;
  }
  SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
  targetWidth_ = width;
  targetHeight_ = height;
  // The new texture holds no picture yet, so screenshots are refused until Draw has filled it.
  drewFrame_ = false;
}

void SdlRenderBackend::OnTargetsReset() { drewFrame_ = false; }

void SdlRenderBackend::Draw(const DrawList& list) {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  // Must be set before anything else is drawn: the target's size, the scale of every command and
  // the clip limits all come from this box.
  box_ = ComputeLetterbox(ow, oh, Screen::Width(), Screen::Height(), integerScale_);
  EnsureTarget(box_.width, box_.height);
  if (target_ == nullptr) return;
  SDL_SetRenderTarget(renderer_, target_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Whatever an opaque command over the whole picture (the sky, a screen's backdrop) covers is
  // left out, the clear with it: the picture is the same, with less filling.
  bool hidden = false;
  std::size_t first = FirstShownCommand(list, coverage_, box_.scale, box_.width, box_.height, hidden);
  // Asking for the texture now loads the sheet if needed, so a failure is known before the clear
  // and the commands underneath are skipped.
  if (hidden && list[first].kind == DrawCommand::Kind::Sprite &&
      SheetTexture(static_cast<const SpriteFrame*>(list[first].frame)->sheet) == nullptr) {
    first = 0;  // a picture that cannot be drawn hides nothing
    hidden = false;
  }
  if (!hidden) SDL_RenderClear(renderer_);
  for (std::size_t i = first; i < list.Size(); ++i) {
    const DrawCommand& c = list[i];
    switch (c.kind) {
      case DrawCommand::Kind::Sprite: DrawSprite(c); break;
      case DrawCommand::Kind::Rect:
      case DrawCommand::Kind::Overlay: DrawRect(c); break;
      case DrawCommand::Kind::Line: DrawLine(c); break;
      case DrawCommand::Kind::Text: DrawText(c); break;
    }
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // The target is unbound by now, so this clears the window itself, which gives the black bars
  // around the copied picture.
  SDL_RenderClear(renderer_);
  const SDL_Rect dst{box_.offsetX, box_.offsetY, box_.width, box_.height};
  SDL_RenderCopy(renderer_, target_, nullptr, &dst);
  drewFrame_ = true;
  text_->EndFrame();
}

void SdlRenderBackend::DrawSprite(const DrawCommand& c) {
  const auto* f = static_cast<const SpriteFrame*>(c.frame);
  if (f == nullptr || c.color.a <= 0.0f) return;
  SDL_Texture* tex = SheetTexture(f->sheet);
  if (tex == nullptr) return;
  // A plain copy cannot wrap around inside one frame of a sheet, so repeated or scrolled sprites
  // are built from pieces.
  if (c.tiling != Vec2{1, 1} || c.uvOffset != Vec2{}) {
    DrawTiledSprite(c, *f, tex);
    return;
  }
  const SDL_Color col = ToSdl(c.color);
  // Colour and alpha modulation stay on the texture, which all frames of the sheet share, so they
  // are set again for every sprite.
  SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(tex, col.a);
  const float s = box_.scale;
  const SDL_Rect src{f->x, f->y, f->w, f->h};
  const SDL_FRect dst{c.dest.x * s, c.dest.y * s, c.dest.w * s, c.dest.h * s};
  const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
  // A large picture with an empty band (the hills' and trees' sky) fills only where it shows.
  SDL_Rect clip;
  const bool clipped = ContentClip(c, *f, clip);
  if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
  SDL_RenderCopyExF(renderer_, tex, &src, &dst, c.rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
  // The clip belongs to the renderer and would cut off later commands if it stayed.
  if (clipped) SDL_RenderSetClipRect(renderer_, nullptr);
}

bool SdlRenderBackend::ContentClip(const DrawCommand& c, const SpriteFrame& f, SDL_Rect& clip) const {
  if (c.rotation != 0.0f || f.w <= 0 || f.h <= 0) return false;
  const float s = box_.scale;
  const float targetArea = static_cast<float>(box_.width) * static_cast<float>(box_.height);
  // Compares the whole scaled rectangle, even parts off the target. For a 1280 x 720 target the
  // limit is 115200 pixels, so a 320 x 360 sprite just qualifies.
  if (c.dest.w * s * c.dest.h * s < kClipShareOfTarget * targetArea) return false;
  const auto at = coverage_.find(&f);
  if (at == coverage_.end()) return false;
  const FrameCoverage& k = at->second;
  // The content's span on each axis in target pixels, mirrored with the picture. An axis along
  // which the picture repeats or scrolls keeps its whole length.
  auto span = [](float from, float length, int size, int c0, int c1, bool mirrored, bool plain, int limit, int& lo,
                 int& hi) {
    if (!plain) {
      c0 = 0;
      c1 = size;
    }
    // Content at columns 8..32 of a 64 pixel frame is 0.125..0.5, or 0.5..0.875 when mirrored.
    // Drawn mirrored over 128 pixels from 0 it spans 64..112, widened to 63..113.
    float a = static_cast<float>(c0) / static_cast<float>(size);
    float b = static_cast<float>(c1) / static_cast<float>(size);
    if (mirrored) {
      const float m = 1.0f - b;
      b = 1.0f - a;
      a = m;
    }
    // A whole pixel more on each side: nothing outside can sample a pixel that is not empty.
    lo = std::max(0, static_cast<int>(std::floor(from + a * length)) - 1);
    hi = std::min(limit, static_cast<int>(std::ceil(from + b * length)) + 1);
  };
  int left = 0, right = 0, top = 0, bottom = 0;
  const bool plainX = c.tiling.x == 1.0f && c.uvOffset.x == 0.0f;
  const bool plainY = c.tiling.y == 1.0f && c.uvOffset.y == 0.0f;
  if (!plainX && !plainY) return false;
  span(c.dest.x * s, c.dest.w * s, f.w, k.x0, k.x1, c.flipX, plainX, box_.width, left, right);
  span(c.dest.y * s, c.dest.h * s, f.h, k.y0, k.y1, c.flipY, plainY, box_.height, top, bottom);
  if (right <= left || bottom <= top) {
    clip = {0, 0, 0, 0};
    return false;  // nothing of it is on the target or in the frame: drawn as before
  }
  // Worth it only when it leaves out a good part of what the picture covers on the target.
  const float shownW =
      std::min(static_cast<float>(box_.width), (c.dest.x + c.dest.w) * s) - std::max(0.0f, c.dest.x * s);
  const float shownH =
      std::min(static_cast<float>(box_.height), (c.dest.y + c.dest.h) * s) - std::max(0.0f, c.dest.y * s);
  const float kept = static_cast<float>(right - left) * static_cast<float>(bottom - top);
  // A sprite filling a 1280 x 720 target is clipped only if at most 829440 pixels remain: a kept
  // area of 1280 x 640 (819200) is clipped, one of 1280 x 660 (844800) is not.
  if (kept > 0.9f * shownW * shownH) return false;
  clip = {left, top, right - left, bottom - top};
  return true;
}

// Draws one textured quad for each pairing of a horizontal and a vertical piece. SheetTexture must
// have succeeded for this sheet first: it proves the index valid and fills in the image size used
// below.
void SdlRenderBackend::DrawTiledSprite(const DrawCommand& c, const SpriteFrame& f, SDL_Texture* tex) {
  const SpriteSheet& sheet = atlas_.Sheets()[static_cast<std::size_t>(f.sheet)];
  if (sheet.imageWidth <= 0 || sheet.imageHeight <= 0 || c.tiling.x <= 0.0f || c.tiling.y <= 0.0f) return;
  // The picture repeats: texture coordinate = position x tiling + offset, wrapped; v counts up.
  Piece xs[kMaxTiles], ys[kMaxTiles];
  const int nx = SplitAxis(c.uvOffset.x, c.tiling.x, xs);
  const int ny = SplitAxis(c.uvOffset.y, c.tiling.y, ys);
  const float s = box_.scale;
  const Vec2 center{(c.dest.x + c.dest.w * 0.5f) * s, (c.dest.y + c.dest.h * 0.5f) * s};
  const float w = c.dest.w * s, h = c.dest.h * s;
  const float rad = c.rotation * kDegToRad;
  const float cs = std::cos(rad), sn = std::sin(rad);
  const SDL_Color col = ToSdl(c.color);
  // The tint travels in the vertex colours here, so any modulation DrawSprite left on the shared
  // texture is put back to neutral.
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  auto vertex = [&](float fx, float fyUp, float u, float vUp) {
    // fx, fyUp: fractions of the rectangle from its left and bottom; u, vUp: of the frame.
    if (c.flipX) fx = 1.0f - fx;
    if (c.flipY) fyUp = 1.0f - fyUp;
    // Offsets are taken from the centre so that rotation turns the whole rectangle, not each
    // piece. Heights count up while target pixels count down, hence the reversed subtraction.
    const float dx = (fx - 0.5f) * w, dy = (0.5f - fyUp) * h;
    SDL_Vertex v;
    v.position = {center.x + dx * cs - dy * sn, center.y + dx * sn + dy * cs};
    v.color = col;
    // Coordinates are fractions of the whole sheet: a frame at x 32, 16 wide, in a 128 pixel sheet
    // maps u = 0.5 to 40 / 128 = 0.3125.
    v.tex_coord = {(static_cast<float>(f.x) + u * static_cast<float>(f.w)) / static_cast<float>(sheet.imageWidth),
                   (static_cast<float>(f.y) + (1.0f - vUp) * static_cast<float>(f.h)) / static_cast<float>(sheet.imageHeight)};
    return v;
  };
  static constexpr int kIndices[6] = {0, 1, 2, 2, 1, 3};
  SDL_Rect clip;
  const bool clipped = ContentClip(c, f, clip);
  if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      const Piece& px = xs[i];
      const Piece& py = ys[j];
      // Corners run top left, top right, bottom left, bottom right; kIndices joins them into two
      // triangles that share the diagonal.
      const SDL_Vertex quad[4] = {
          vertex(px.dst0, py.dst1, px.src0, py.src1), vertex(px.dst1, py.dst1, px.src1, py.src1),
          vertex(px.dst0, py.dst0, px.src0, py.src0), vertex(px.dst1, py.dst0, px.src1, py.src0)};
      SDL_RenderGeometry(renderer_, tex, quad, 4, kIndices, 6);
    }
  }
  if (clipped) SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderBackend::DrawRect(const DrawCommand& c) {
  if (c.color.a <= 0.0f) return;
  const SDL_Color col = ToSdl(c.color);
  // Draw switches blending off before the commands run, so a translucent rectangle has to switch
  // it on itself.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
  const float s = box_.scale;
  const SDL_FRect r{c.dest.x * s, c.dest.y * s, c.dest.w * s, c.dest.h * s};
  SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderBackend::DrawLine(const DrawCommand& c) {
  if (c.color.a <= 0.0f) return;
  const float s = box_.scale;
  const Vec2 a{c.dest.x * s, c.dest.y * s};
  // For a line, dest holds the start point and the displacement to the end, so w and h may be
  // negative.
  const Vec2 b{(c.dest.x + c.dest.w) * s, (c.dest.y + c.dest.h) * s};
  const Vec2 d = (b - a).Normalized();
  if (d == Vec2{}) return;
  // A quad along the segment, at least one output pixel thick.
  const float half = std::max(1.0f, c.thickness * s) * 0.5f;
  // The direction turned by a quarter, half the thickness long. A level line of thickness 3 at
  // scale 2 gets n = (0, 3) and is 6 pixels high.
  const Vec2 n{-d.y * half, d.x * half};
  const SDL_Color col = ToSdl(c.color);
  const SDL_Vertex quad[4] = {
      {{a.x + n.x, a.y + n.y}, col, {0, 0}}, {{b.x + n.x, b.y + n.y}, col, {0, 0}},
      {{a.x - n.x, a.y - n.y}, col, {0, 0}}, {{b.x - n.x, b.y - n.y}, col, {0, 0}}};
  static constexpr int kIndices[6] = {0, 1, 2, 2, 1, 3};
  SDL_RenderGeometry(renderer_, nullptr, quad, 4, kIndices, 6);
}

void SdlRenderBackend::DrawText(const DrawCommand& c) {
  if (c.color.a <= 0.0f || c.text.empty()) return;
  const float s = box_.scale;
  // Rendered at the output size, so text stays sharp however large the window is.
  const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(c.fontSize) * s)));
  const TextCache::Entry* e = text_->Get(c.text, pixelSize);
  if (e == nullptr) return;
  const SDL_Color col = ToSdl(c.color);
  SDL_SetTextureColorMod(e->texture, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(e->texture, col.a);
  // The texture already has its final size, so only the box is scaled. Left alignment keeps boxX;
  // centred text wider than its box sticks out equally on both sides.
  const float boxX = c.dest.x * s, boxW = c.dest.w * s;
  float x = boxX;
  if (c.align == TextAlign::Center) x = boxX + (boxW - static_cast<float>(e->width)) * 0.5f;
  if (c.align == TextAlign::Right) x = boxX + boxW - static_cast<float>(e->width);
  // Centred vertically in its rectangle.
  const float y = c.dest.y * s + (c.dest.h * s - static_cast<float>(e->height)) * 0.5f;
  // Whole-pixel positions keep the glyph texels aligned with the target: text 101 wide centred in
  // a box of 300 at 0 lands at 99.5 and moves to 100.
  const SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(e->width), static_cast<float>(e->height)};
  SDL_RenderCopyExF(renderer_, e->texture, nullptr, &dst, c.rotation, nullptr, SDL_FLIP_NONE);
}

// Measures at the logical font size, without the letterbox scale, so results do not change with
// the window. If the cache cannot measure, the size is estimated from the byte count: 10 bytes at
// size 20 give 120 x 24.
Vec2 SdlRenderBackend::MeasureText(std::string_view text, int fontSize) {
  int w = 0, h = 0;
  if (!text_->Measure(text, fontSize, w, h)) {
    return {0.6f * static_cast<float>(fontSize) * static_cast<float>(text.size()), 1.2f * static_cast<float>(fontSize)};
  }
  return {static_cast<float>(w), static_cast<float>(h)};
}

std::string SdlRenderBackend::SaveScreenshot(const std::string& path) {
  if (target_ == nullptr || !drewFrame_) return "no frame has been drawn yet";
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, targetWidth_, targetHeight_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return std::string("out of memory for the screenshot: ") + SDL_GetError();
  // Pixels are read from whichever target is bound, so the frame texture is bound for the read and
  // the window restored right after, whether or not it worked.
  SDL_SetRenderTarget(renderer_, target_);
  const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch);
  SDL_SetRenderTarget(renderer_, nullptr);
  std::string error;
  // Only the first failure is reported, and all outcomes meet at the single SDL_FreeSurface below.
  if (read != 0) error = std::string("cannot read the frame back: ") + SDL_GetError();
  else if (img_ == nullptr) error = "cannot write " + path + ": SDL_image could not be opened";
  else if (img_->SavePNG(surface, path.c_str()) != 0) error = "cannot write " + path + ": " + IMG_GetError();
  SDL_FreeSurface(surface);
  return error;
}

}  // namespace engine
