#include "engine/ui/screen_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace engine {

REGISTER_COMPONENT(ScreenRect);

namespace {
Vec2 Times(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
// Division that leaves an axis alone where the scale is 0 (a bar shrunk to nothing).
Vec2 Over(Vec2 a, Vec2 b, Vec2 fallback) {
  return {b.x != 0.0f ? a.x / b.x : fallback.x, b.y != 0.0f ? a.y / b.y : fallback.y};
}
bool InUnit(Vec2 v) { return v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f; }
}  // namespace

void ScreenRect::SetAnchorMin(Vec2 anchor) {
  anchorMin_ = anchor;
  ++edits_;
}
void ScreenRect::SetAnchorMax(Vec2 anchor) {
  anchorMax_ = anchor;
  ++edits_;
}
void ScreenRect::SetPivot(Vec2 pivot) {
  pivot_ = pivot;
  ++edits_;
}
void ScreenRect::SetSize(Vec2 size) {
  size_ = size;
  ++edits_;
}

void ScreenRect::Fields(FieldVisitor& v) {
  // A visit may write any of them.
  ++edits_;
  v("anchorMin", anchorMin_);
  v("anchorMax", anchorMax_);
  v("pivot", pivot_);
  v("anchoredPosition", anchoredPosition_);
  v("size", size_);
  v("rectMin", rect_.min, FieldUse::State);
  v("rectSize", rect_.size, FieldUse::State);
}

std::string ScreenRect::Validate() {
  if (!InUnit(anchorMin_) || !InUnit(anchorMax_)) return "anchorMin and anchorMax must lie in 0..1";
  if (anchorMin_.x > anchorMax_.x || anchorMin_.y > anchorMax_.y) return "anchorMin must not exceed anchorMax";
  return {};
}

Vec2 ScreenRect::AnchorPoint(const UiRect& parent) const {
  // The point of the anchor span that sits under the pivot, as in a stretched widget.
  const Vec2 fraction = anchorMin_ + Times(anchorMax_ - anchorMin_, pivot_);
  return parent.min + Times(fraction, parent.size);
}

bool ScreenRect::MovedSinceLayout() const {
  return laidOut_ && !(gameObject().transform().LocalPosition() == writtenLocal_);
}

Vec2 ScreenRect::AnchoredPosition() const {
  if (!MovedSinceLayout()) return anchoredPosition_;
  const Vec2 at = gameObject().transform().Position().XY();
  return Over(at - anchorPoint_, parentScale_, anchoredPosition_);
}

void ScreenRect::SetAnchoredPosition(Vec2 position) {
  anchoredPosition_ = position;
  ++edits_;
  if (!laidOut_) return;
  Transform& t = gameObject().transform();
  const Vec2 pivotAt = anchorPoint_ + Times(parentScale_, position);
  const Vec2 shift = pivotAt - t.Position().XY();
  t.SetPosition(t.Position() + Vec3(shift));
  writtenLocal_ = t.LocalPosition();
  rect_.min += shift;
}

ScreenRect::LayoutInputs ScreenRect::Inputs(const UiRect& parent, Vec2 parentScale) const {
  return {parent, parentScale, anchorMin_, anchorMax_, pivot_, size_, anchoredPosition_,
          gameObject().transform().Version()};
}

void ScreenRect::Layout(const UiRect& parent, Vec2 parentScale) {
  if (laidOut_ && Inputs(parent, parentScale) == lastInputs_) return;
  Transform& t = gameObject().transform();
  const Vec2 anchorAt = AnchorPoint(parent);
  if (MovedSinceLayout()) {
    // Someone else moved us (game code, an animation, a re-parenting): that place wins.
    anchoredPosition_ = Over(t.Position().XY() - anchorAt, parentScale, anchoredPosition_);
  }
  anchorPoint_ = anchorAt;
  parentScale_ = parentScale;

  const Vec2 pivotAt = anchorAt + Times(parentScale, anchoredPosition_);
  const Vec3 now = t.Position();
  if (now.x != pivotAt.x || now.y != pivotAt.y) t.SetPosition({pivotAt.x, pivotAt.y, now.z});
  writtenLocal_ = t.LocalPosition();
  laidOut_ = true;

  // Span and size are both in the parent's pixels; the object's own scale acts about the pivot.
  const Vec2 span = Times(anchorMax_ - anchorMin_, parent.size);
  const Vec3 own = t.LocalScale();
  const Vec2 extent = Times(span + Times(size_, parentScale), {own.x, own.y});
  const Vec2 low = pivotAt - Times(pivot_, extent);
  const Vec2 high = low + extent;
  rect_.min = {std::min(low.x, high.x), std::min(low.y, high.y)};
  rect_.size = {std::fabs(extent.x), std::fabs(extent.y)};
  // Taken after our own move of the transform: laid out again at once, nothing would change.
  lastInputs_ = Inputs(parent, parentScale);
}

}  // namespace engine
