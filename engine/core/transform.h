#pragma once
// Position, rotation about z (degrees) and scale of an object, relative to its parent.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;

class Transform final {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  // World position.
  Vec3 Position() const { return Cached(kPosition) ? worldPosition_ : WorkOutPosition(); }
  void SetPosition(Vec3 world);
  // Moves by a world-space offset.
  void Translate(Vec3 worldOffset) { SetPosition(Position() + worldOffset); }
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 local);

  // World rotation about z in degrees.
  float Rotation() const { return Cached(kRotation) ? worldRotation_ : WorkOutRotation(); }
  void SetRotation(float worldDegrees);
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);

  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale);
  // Product of the scales from the root down to this object.
  Vec3 LossyScale() const { return Cached(kScale) ? worldScale_ : WorkOutScale(); }

  // The world position, rotation and scale, the very bits Position(), Rotation() and LossyScale()
  // give, read without keeping them here (values kept already are used). For a reader that looks
  // at every object of a crowd each frame while their parents move each frame (the leaving-screen
  // test of the sprites): values kept here would make every move of the parent read this object
  // again to drop them.
  struct World {
    Vec3 position;
    float rotation = 0.0f;
    Vec3 scale;
    bool kept = false;  // all three were kept already
  };
  World ReadWorld() const {
    if ((cached_ & kPlacement) == kPlacement) return {worldPosition_, worldRotation_, worldScale_, true};
    return WorkOutWorld();
  }

  // Maps a point from this object's local space to world space, and back.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  // Maps a direction (rotation only) from local to world space.
  Vec2 TransformDirection(Vec2 local) const { return Rotate(local, Rotation()); }
  // The object's right (local +x) and up (local +y) directions in world space.
  Vec2 Right() const { return TransformDirection({1, 0}); }
  Vec2 Up() const { return TransformDirection({0, 1}); }

  GameObject* Parent() const { return parent_; }
  const std::vector<GameObject*>& Children() const { return children_; }
  // Re-parents; keepWorld keeps the world placement, otherwise the local values are kept.
  void SetParent(GameObject* parent, bool keepWorld = true);

  // Grows whenever this object or one of its parents moves, turns or scales, or the object gets
  // another parent; never takes a value it had before.
  std::uint64_t Version() const { return Cached(kVersion) ? worldVersion_ : WorkOutVersion(); }
  // Grows whenever any transform changes; physics compares it to skip re-syncing when nothing moved.
  static std::uint64_t ChangeCount() { return changeCount_; }

  // Watched transforms: those of objects that carry physics shapes, and all their ancestors (a
  // physics world watches the objects of its colliders and rigid bodies; a watch is never lifted).
  // A watched transform that changes puts itself on a short list of touched transforms, in the
  // order of their first change, so that the physics world can bring just those objects up to date
  // instead of looking at every collider.
  void Watch();
  bool Watched() const { return watched_; }
  // Some child is watched (then its parent is told, whenever it is watched or re-parented), so a
  // look for physics parts below an object that is not needs to read none of its children.
  bool WatchedBelow() const { return watchedBelow_; }
  static constexpr std::size_t kTouchedListLength = 64;
  // The list (transforms of every scene; each is on it at most once).
  static const std::vector<Transform*>& Touched() { return touched_; }
  // Takes t off the list.
  static void Untouch(Transform& t);
  // Grows each time a watched transform changed while the list was full (it then went unlisted):
  // whoever saw it grow must look at everything.
  static std::uint64_t TouchOverflows() { return touchOverflows_; }

  // Transforms a screen layout reads: the objects of widgets and all their ancestors (the UI
  // module marks them; a mark is never lifted, and a marked object's new parents are marked too).
  // Any change of a marked transform grows LayoutChanges(), so the module can tell that no
  // widget moved without looking at each one.
  void WatchForLayout();
  static std::uint64_t LayoutChanges() { return layoutChanges_; }
  // Grows whenever any object gets another parent.
  static std::uint64_t ParentChanges() { return parentChanges_; }

 private:
  friend class GameObject;
  friend class Scene;
  // World values are worked out from the parent chain on first read and kept until this object or
  // a parent changes. Each is computed exactly as without the cache, so reads give the same bits.
  enum CachedValue : std::uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kVersion = 8 };
  // What a change of one local value makes stale in the object and all its descendants: a world
  // rotation is the sum of the local rotations up the chain and a world scale their product, so
  // a move leaves both as they were; a world position depends on everything.
  static constexpr std::uint8_t kAllValues = kPosition | kRotation | kScale | kVersion;
  static constexpr std::uint8_t kPlacement = kPosition | kRotation | kScale;
  static constexpr std::uint8_t kMoved = kPosition | kVersion;
  static constexpr std::uint8_t kTurned = kPosition | kRotation | kVersion;
  static constexpr std::uint8_t kScaled = kPosition | kScale | kVersion;

  void Touch(std::uint8_t stale = kAllValues) {
    // A number no transform had before, so a world version (the largest along the chain) grows
    // with any change of the object or of a parent, and after a re-parenting too.
    version_ = ++changeCount_;
    if (watched_ && !listed_) List();
    if (layoutWatched_) ++layoutChanges_;
    Invalidate(stale);
  }
  void List();

  bool Cached(CachedValue v) const { return (cached_ & v) != 0; }
  // A world value worked out from the local one and the parent's, without keeping it.
  Vec3 ChainPosition() const;
  float ChainRotation() const;
  Vec3 ChainScale() const;
  Vec3 WorkOutPosition() const;
  float WorkOutRotation() const;
  Vec3 WorkOutScale() const;
  std::uint64_t WorkOutVersion() const;
  World WorkOutWorld() const;
  void Keep(CachedValue v) const;
  // Drops the kept values named by `stale` (CachedValue bits) of this object and of every
  // descendant that keeps any.
  void Invalidate(std::uint8_t stale = kAllValues);
  // Children come and go through these, which keep indexInParent_ and keepingChildren_ in step.
  void AddChild(GameObject& child);
  void RemoveChild(GameObject& child);

  GameObject& owner_;
  Vec3 localPosition_;
  float localRotation_ = 0.0f;
  Vec3 localScale_{1, 1, 1};
  // Bit i clear: child i (of the first kKeepingBits) keeps no world value, so a change here need not
  // look at it (children further on are always looked at). A set bit may be stale. Kept beside the
  // children list so that a move reads no child that keeps nothing.
  static constexpr std::size_t kKeepingBits = 32;
  mutable std::uint32_t keepingChildren_ = 0;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::uint64_t version_ = 0;
  mutable Vec3 worldPosition_;
  mutable float worldRotation_ = 0.0f;
  mutable Vec3 worldScale_;
  // Where this object is in its parent's children list.
  std::uint32_t indexInParent_ = 0;
  mutable std::uint64_t worldVersion_ = 0;
  mutable std::uint8_t cached_ = 0;
  // This object or a descendant keeps a world value (so a change must walk down to it); always
  // set on every ancestor of an object on which it is set.
  mutable bool keepsBelow_ = false;
  static inline std::uint64_t changeCount_ = 0;
  bool watched_ = false;
  bool watchedBelow_ = false;
  bool listed_ = false;
  bool layoutWatched_ = false;
  static std::vector<Transform*> touched_;
  static inline std::uint64_t touchOverflows_ = 0;
  static inline std::uint64_t layoutChanges_ = 0;
  static inline std::uint64_t parentChanges_ = 0;
};

}  // namespace engine
