/*
 * Derives an object's world placement from its local values by walking the parent chain. World
 * values are worked out on first read and kept; Keep leaves a trail of flags up through the
 * ancestors, and Invalidate follows that trail down after a change, so subtrees that keep nothing
 * are skipped. The setters end in Touch, which takes a new version number, lists a watched
 * transform and drops what went stale. SetParent moves a subtree between chains, dropping its kept
 * values and passing its watch marks up the new chain.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "engine/core/game_object.h"

namespace engine {

namespace {
const Transform* ParentTransform(const Transform& t) {
  return t.Parent() != nullptr ? &t.Parent()->transform() : nullptr;
}

// A zero divisor gives 0 instead of infinity or NaN, so an axis flattened by a zero scale maps
// back to 0.
Vec3 Divide(Vec3 v, Vec3 by) {
  auto safe = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {safe(v.x, by.x), safe(v.y, by.y), safe(v.z, by.z)};
}
Vec3 Multiply(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
}  // namespace

// Scales, turns, then shifts, one level at a time up to the root. With scale 2, rotation 180 and
// position (5, 0, 0), local (1, 0, 0) becomes (2, 0), then (-2, 0), then about (3, 0, 0).
Vec3 Transform::TransformPoint(Vec3 local) const {
  const Vec3 scaled = Multiply(local, localScale_);
  const Vec2 turned = Rotate(scaled.XY(), localRotation_);
  const Vec3 inParent{turned.x + localPosition_.x, turned.y + localPosition_.y, scaled.z + localPosition_.z};
  const Transform* p = ParentTransform(*this);
  return p != nullptr ? p->TransformPoint(inParent) : inParent;
}

// Undoes the outermost parent first, then shift, turn and scale, the reverse of TransformPoint.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* p = ParentTransform(*this);
  const Vec3 inParent = p != nullptr ? p->InverseTransformPoint(world) : world;
  const Vec3 offset = inParent - localPosition_;
  const Vec2 unturned = Rotate(offset.XY(), -localRotation_);
  return Divide({unturned.x, unturned.y, offset.z}, localScale_);
}

std::vector<Transform*> Transform::touched_ = [] {
  std::vector<Transform*> list;
  list.reserve(kTouchedListLength);
  return list;
}();

Transform::~Transform() {
  // The list holds raw pointers, so a listed transform must leave it before it dies.
  if (listed_) Untouch(*this);
}

void Transform::Watch() {
  // Stopping at the first watched transform is enough, because its ancestors were marked when it
  // was.
  for (Transform* t = this; !t->watched_;) {
    t->watched_ = true;
    if (t->Parent() == nullptr) break;
    t = &t->Parent()->transform();
    t->watchedBelow_ = true;
  }
}

void Transform::WatchForLayout() {
  for (Transform* t = this; t != nullptr && !t->layoutWatched_;
       t = t->Parent() != nullptr ? &t->Parent()->transform() : nullptr) {
    t->layoutWatched_ = true;
  }
}

void Transform::List() {
  if (touched_.size() < kTouchedListLength) {
    touched_.push_back(this);
    listed_ = true;
  } else {
    // listed_ stays false here, so each further change counts again until the list has room.
    ++touchOverflows_;
  }
}

void Transform::Untouch(Transform& t) {
  if (!t.listed_) return;
  t.listed_ = false;
  touched_.erase(std::find(touched_.begin(), touched_.end(), &t));
}

void Transform::Keep(CachedValue v) const {
  cached_ |= v;
  // The climb ends at the first ancestor already flagged, since everything above it is flagged
  // too. Later reads in the same subtree therefore climb only a short way.
  for (const Transform* t = this; !t->keepsBelow_;) {
    t->keepsBelow_ = true;
    const Transform* p = ParentTransform(*t);
    if (p == nullptr) break;
    if (t->indexInParent_ < kKeepingBits) p->keepingChildren_ |= 1u << t->indexInParent_;
    t = p;
  }
}

void Transform::Invalidate(std::uint8_t stale) {
  if (!keepsBelow_) return;
  // A move passes 9 (position and version), so kept bits 15 become 6: rotation and scale stay
  // valid.
  cached_ &= static_cast<std::uint8_t>(~stale);
  // Afterwards a bit is set exactly for the children that still keep something.
  std::uint32_t keeping = keepingChildren_;
  std::uint32_t still = 0;
  // Visits set bits from the lowest up, clearing one each round: 0b1010 visits child 1, then child
  // 3.
  for (; keeping != 0; keeping &= keeping - 1) {
    const int i = std::countr_zero(keeping);
    Transform& child = children_[static_cast<std::size_t>(i)]->transform();
    child.Invalidate(stale);
    if (child.keepsBelow_) still |= 1u << i;
  }
  bool below = still != 0;
  // Children from index 32 on have no bit, so each is asked; one that keeps nothing returns at
  // once.
  for (std::size_t i = kKeepingBits; i < children_.size(); ++i) {
    Transform& child = children_[i]->transform();
    child.Invalidate(stale);
    below = below || child.keepsBelow_;
  }
  keepingChildren_ = still;
  keepsBelow_ = cached_ != 0 || below;
}

void Transform::AddChild(GameObject& child) {
  Transform& t = child.transform();
  t.indexInParent_ = static_cast<std::uint32_t>(children_.size());
  children_.push_back(&child);
  if (t.keepsBelow_ && t.indexInParent_ < kKeepingBits) keepingChildren_ |= 1u << t.indexInParent_;
}

void Transform::RemoveChild(GameObject& child) {
  const auto at = std::find(children_.begin(), children_.end(), &child);
  if (at == children_.end()) return;
  const auto index = static_cast<std::size_t>(at - children_.begin());
  children_.erase(at);
  // Later siblings moved down one place, and Keep uses indexInParent_ to pick their bit.
  for (std::size_t i = index; i < children_.size(); ++i) {
    children_[i]->transform().indexInParent_ = static_cast<std::uint32_t>(i);
  }
  if (index >= kKeepingBits) return;
  // The bits above the removed child's move down one; the child that moved into the last bit may
  // keep values, so its bit is set.
  const std::uint32_t below = (1u << index) - 1u;
  // Removing child 1 from bits 0b1101 keeps bit 0 and shifts the rest down, giving 0b0111.
  keepingChildren_ = (keepingChildren_ & below) | ((keepingChildren_ >> 1) & ~below);
  if (children_.size() >= kKeepingBits) keepingChildren_ |= 1u << (kKeepingBits - 1);
}

Vec3 Transform::ChainPosition() const {
  const Transform* p = ParentTransform(*this);
  return p != nullptr ? p->TransformPoint(localPosition_) : localPosition_;
}

float Transform::ChainRotation() const {
  const Transform* p = ParentTransform(*this);
  return localRotation_ + (p != nullptr ? p->Rotation() : 0.0f);
}

Vec3 Transform::ChainScale() const {
  const Transform* p = ParentTransform(*this);
  return p != nullptr ? Multiply(p->LossyScale(), localScale_) : localScale_;
}

Vec3 Transform::WorkOutPosition() const {
  worldPosition_ = ChainPosition();
  Keep(kPosition);
  return worldPosition_;
}

// Keeps nothing on this object, though the rotation and scale reads may keep values on its
// parents. The result's kept flag stays false even if some values were kept already.
Transform::World Transform::WorkOutWorld() const {
  World w;
  w.position = Cached(kPosition) ? worldPosition_ : ChainPosition();
  w.rotation = Cached(kRotation) ? worldRotation_ : ChainRotation();
  w.scale = Cached(kScale) ? worldScale_ : ChainScale();
  return w;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = ParentTransform(*this);
  SetLocalPosition(p != nullptr ? p->InverseTransformPoint(world) : world);
}

void Transform::SetLocalPosition(Vec3 local) {
  localPosition_ = local;
  Touch(kMoved);
}

float Transform::WorkOutRotation() const {
  worldRotation_ = ChainRotation();
  Keep(kRotation);
  return worldRotation_;
}

void Transform::SetRotation(float worldDegrees) {
  const Transform* p = ParentTransform(*this);
  // Under a parent turned 30 degrees, a world rotation of 90 is stored as 60; the result is not
  // wrapped to a range.
  SetLocalRotation(worldDegrees - (p != nullptr ? p->Rotation() : 0.0f));
}

void Transform::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  Touch(kTurned);
}

void Transform::SetLocalScale(Vec3 scale) {
  localScale_ = scale;
  Touch(kScaled);
}

Vec3 Transform::WorkOutScale() const {
  worldScale_ = ChainScale();
  Keep(kScale);
  return worldScale_;
}

void Transform::SetParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  // Walks up from the new parent, as a loop would make every chain walk endless. Where assert is
  // compiled out, the call returns with nothing changed.
  for (GameObject* p = parent; p != nullptr; p = p->transform().Parent()) {
    assert(p != &owner_ && "an object cannot become its own descendant");
    if (p == &owner_) return;
  }
  // Read before the parent changes, while the old chain still gives the placement to be kept.
  const Vec3 worldPos = Position();
  const float worldRot = Rotation();
  const Vec3 worldScale = LossyScale();
  if (parent_ != nullptr) parent_->transform().RemoveChild(owner_);
  // Kept world values belong to the old parent chain, which no longer hears of this subtree.
  Invalidate();
  parent_ = parent;
  if (parent_ != nullptr) parent_->transform().AddChild(owner_);
  owner_.UpdateActiveInHierarchy();
  // A watched object's new ancestors move it too.
  if (watched_ && parent_ != nullptr) {
    // Watch on the parent marks watchedBelow_ only on the transforms above it, and does nothing if
    // it is watched already, so the parent's own flag is set here.
    parent_->transform().watchedBelow_ = true;
    parent_->transform().Watch();
  }
  if (layoutWatched_ && parent_ != nullptr) parent_->transform().WatchForLayout();
  ++parentChanges_;
  if (keepWorld) {
    const Vec3 parentScale = parent_ != nullptr ? parent_->transform().LossyScale() : Vec3{1, 1, 1};
    // A world scale of 2 under a parent scale of 4 gives 0.5. The field is written directly, so
    // dropping a kept world scale is left to the full Touch at the end.
    localScale_ = Divide(worldScale, parentScale);
    SetRotation(worldRot);
    SetPosition(worldPos);
  }
  owner_.OnParentChanged();
  Touch();
}

std::uint64_t Transform::WorkOutVersion() const {
  const Transform* p = ParentTransform(*this);
  // The largest version along the chain: own 5 under a parent at 9 gives 9, and the next change of
  // either takes a number above 9.
  worldVersion_ = p != nullptr ? std::max(version_, p->Version()) : version_;
  Keep(kVersion);
  return worldVersion_;
}

}  // namespace engine
