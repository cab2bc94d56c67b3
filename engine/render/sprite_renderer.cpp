#include "engine/render/sprite_renderer.h"

#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/same_text.h"
#include "engine/render/sprite_atlas.h"

namespace engine {

REGISTER_COMPONENT(SpriteRenderer);

namespace {
constexpr std::array<std::string_view, 2> kDrawModeNames = {"Simple", "Tiled"};
}  // namespace

void SpriteRenderer::Fields(FieldVisitor& v) {
  v("sprite", sprite);
  v("color", color);
  v("flipX", flipX);
  v("flipY", flipY);
  v("sortingOrder", sortingOrder);
  v.Enum("drawMode", drawMode, kDrawModeNames);
  v("size", size);
  v("uvOffset", uvOffset);
  v("tiling", tiling);
}

std::string SpriteRenderer::Validate() {
  if (drawMode == SpriteDrawMode::Tiled && !(size.x > 0.0f && size.y > 0.0f)) {
    return "size must be above 0 on both axes in Tiled mode";
  }
  if (!(tiling.x > 0.0f && tiling.y > 0.0f)) return "tiling must be above 0 on both axes";
  return {};
}

void SpriteRenderer::SetSprite(std::string_view name) {
  if (!SameText(sprite.name, name)) sprite.name.assign(name.data(), name.size());
}

void SpriteRenderer::ShowFrame(const SpriteFrame& frame) {
  SetSprite(frame.name);
  // The frame the name resolves to, so Frame() need not look it up.
  if (!SameText(resolvedName_, frame.name)) resolvedName_.assign(frame.name);
  resolved_ = &frame;
}

const SpriteFrame* SpriteRenderer::Frame() const {
  // Resolved again only when the name changed; the copy keeps its capacity, so frame changes
  // by an animator do not allocate.
  if (!SameText(resolvedName_, sprite.name)) {
    resolvedName_ = sprite.name;
    resolved_ = sprite.name.empty() ? nullptr : SpriteAtlas::Get().Resolve(sprite.name);
  }
  return resolved_;
}

bool SpriteRenderer::Place(Placement& out) const {
  const SpriteFrame* frame = Frame();
  if (frame == nullptr) return false;
  // Read without keeping: most sprites that move are children of an object that moves every frame
  // (a character's picture), and values kept in them would only make each move of the character
  // read them to drop them again.
  const Transform& t = gameObject().transform();
  const Transform::World world = t.ReadWorld();
  const Vec3 scale = world.scale;
  const Vec2 position = world.position.XY();
  const float rotation = world.rotation;
  Placed& p = placed_;
  if (p.valid && p.frame == frame && p.position == position && p.rotation == rotation && p.scale == scale.XY() &&
      p.drawMode == drawMode && p.size == size && p.flipX == flipX && p.flipY == flipY) {
    // Still since the last placement: now the transform keeps its world values, so that the next
    // frames read them at once.
    if (!world.kept) {
      t.Position();
      t.Rotation();
      t.LossyScale();
    }
    out = p.placement;
    return true;
  }
  const Vec2 base = drawMode == SpriteDrawMode::Tiled ? size : frame->SizeInUnits();
  out.w = base.x * std::fabs(scale.x);
  out.h = base.y * std::fabs(scale.y);
  out.mirrorX = flipX != (scale.x < 0.0f);
  out.mirrorY = flipY != (scale.y < 0.0f);
  // A mirrored picture turns about its pivot, so the pivot moves to the other side.
  const float px = out.mirrorX ? 1.0f - frame->pivotX : frame->pivotX;
  const float py = out.mirrorY ? 1.0f - frame->pivotY : frame->pivotY;
  out.rotation = rotation;
  const Vec2 fromPivot{(0.5f - px) * out.w, (0.5f - py) * out.h};
  out.center = position + Rotate(fromPivot, out.rotation);
  // Field by field: a whole record built aside and copied in stalls on its own fresh bytes.
  p.frame = frame;
  p.position = position;
  p.rotation = rotation;
  p.scale = scale.XY();
  p.drawMode = drawMode;
  p.size = size;
  p.flipX = flipX;
  p.flipY = flipY;
  p.valid = true;
  p.boundsValid = false;
  p.placement = out;
  return true;
}

bool SpriteRenderer::Bounds(WorldRect& out) const {
  Placement p;
  if (!Place(p)) return false;
  if (placed_.boundsValid) {
    out = placed_.bounds;
    return true;
  }
  // Most sprites are never turned: cos 0 and sin 0 are exactly 1 and 0.
  const float r = p.rotation * kDegToRad;
  const float c = r == 0.0f ? 1.0f : std::fabs(std::cos(r));
  const float s = r == 0.0f ? 0.0f : std::fabs(std::sin(r));
  const Vec2 half{(c * p.w + s * p.h) * 0.5f, (s * p.w + c * p.h) * 0.5f};
  out = {p.center - half, p.center + half};
  placed_.bounds = out;
  placed_.boundsValid = true;
  return true;
}

void SpriteRenderer::Draw(DrawList& list, const ScreenView& view) const {
  Placement p;
  if (!Place(p) || color.a <= 0.0f) return;
  DrawCommand& c = list.Add();
  c.kind = DrawCommand::Kind::Sprite;
  c.frame = resolved_;
  c.dest = view.CenteredRect(p.center, p.w, p.h);
  c.uvOffset = uvOffset;
  if (drawMode == SpriteDrawMode::Tiled) {
    const Vec2 f = resolved_->SizeInUnits();
    c.tiling = {size.x / f.x, size.y / f.y};
  } else {
    c.tiling = tiling;
  }
  c.color = color;
  // World angles turn counter-clockwise with y up; on the y-down screen that is clockwise-negative.
  c.rotation = -p.rotation;
  c.flipX = p.mirrorX;
  c.flipY = p.mirrorY;
}

}  // namespace engine
