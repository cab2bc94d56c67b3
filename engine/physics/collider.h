#pragma once
// Base of every collider: a shape on an object that rays and overlap tests find, that blocks rigid
// bodies, or, as a trigger area (isTrigger), reports contacts to the behaviours of both objects.
// Tag and layer are always those of the collider's object.

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/bounds.h"
#include "engine/physics/box_copy.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// Receives a collider's shapes in the frame of its body: origin at the object's position, turned
// with the object, the object's scale already applied.
class ShapeSink {
 public:
  virtual void Box(Vec2 center, Vec2 halfSize) = 0;
  virtual void Circle(Vec2 center, float radius) = 0;
  // A convex polygon of 3 to 8 points (the convex hull is used).
  virtual void Polygon(std::span<const Vec2> points) = 0;
  virtual void Edge(Vec2 a, Vec2 b) = 0;

 protected:
  ~ShapeSink() = default;
};

// One shape of a registered collider, as the physics world keeps it.
struct ColliderShape {
  Collider* collider = nullptr;
  b2Fixture* fixture = nullptr;
  const b2Shape* shape = nullptr;
  const b2Transform* xf = nullptr;  // the body's transform, owned by Box2D
  int proxyId = -1;                 // in the query tree of its layer
  int triggerProxyId = -1;          // in the tree of all trigger shapes, for trigger areas
  // The shape's exact box as it was last filed in the trees (worked out from shape and *xf then).
  b2AABB aabb;
  // aabb is current whenever the world is in step (the shape follows its transform, or is level
  // geometry), and holds the shape with room to spare: a polygon's or edge's box reaches Box2D's
  // skin radius (0.01) beyond it, far more than a ray test's rounding. Rays may then skip a shape
  // whose aabb they miss. Not for circles (their box touches them) nor shapes of rigid bodies
  // (Box2D may have turned them a hair since).
  bool aabbHoldsShape = false;
  // The shape is a box (see BoxCopy) and box holds it at *xf: kept wherever aabb is, so only for
  // shapes whose aabb holds them.
  bool isBox = false;
  BoxCopy box;
  // The boxes the moving grid of its layer and the grid of trigger shapes file it under (for
  // moving shapes and for trigger shapes), as in those grids: a move that leaves a shape inside
  // them reads neither grid.
  b2AABB filedBox;
  b2AABB triggerFiledBox;
  // Where the shape is on its trees' lists of shapes whose tree boxes are out of date, or -1.
  int behindIndex = -1;
  int triggerBehindIndex = -1;
};

class Collider : public Component {
 public:
  static constexpr std::string_view kTypeName = "Collider";

  // A trigger area reports contacts (OnTriggerEnter/Stay/Exit) and blocks no rigid body.
  bool isTrigger = false;
  // Centre of the shape relative to the object, in the object's local (unscaled) units.
  Vec2 offset;

  Collider();
  ~Collider() override;

  void Fields(FieldVisitor& v) override;
  bool WantsFrameSteps() const override { return false; }
  Collider* AsCollider() final { return this; }
  void OnActivated() override;
  void OnDeactivated() override;

  // World-space bounds at the object's current transform.
  virtual Bounds bounds() const = 0;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;
  int layer() const;
  // The rigid body that carries this collider, or nullptr when it follows its transform.
  Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
  // Creation order; queries that return several colliders list them in this order.
  std::uint32_t id() const { return id_; }
  // In the physics world now: enabled, on an active object.
  bool IsRegistered() const { return world_ != nullptr; }
  // Applies changed shape fields (size, offset, radius, isTrigger...) at once; otherwise the next
  // physics step picks them up.
  void Refresh();

  // Scratch of the physics world's queries, to count a collider of many shapes once; not for game code.
  struct QueryMark {
    std::uint32_t stamp = 0;
    int index = 0;
  };
  QueryMark& queryMark() { return queryMark_; }

 protected:
  // Emits the shapes in the body frame; scale is the object's lossy scale.
  virtual void BuildShapes(ShapeSink& sink, Vec2 scale) const = 0;
  // Changes whenever a field that shapes this collider changes (offset and isTrigger are added).
  virtual std::uint64_t ShapeKey() const = 0;
  // Static level geometry is never polled for movement and sits in query trees of its own.
  virtual bool IsStaticGeometry() const { return false; }

  // Helpers for subclasses. Inline, so that the shape poll of every collider at every step works
  // its few products out without a loop or a call.
  static std::uint64_t HashFloats(std::initializer_list<float> values, std::uint64_t seed = 1469598103934665603ull) {
    std::uint64_t h = seed;
    for (float f : values) {
      h ^= std::bit_cast<std::uint32_t>(f);
      h *= 1099511628211ull;
    }
    return h;
  }
  // Maps a point of the body frame (scale applied) to world space at the current transform.
  Vec2 BodyToWorld(Vec2 bodyPoint) const;
  // The same for a body turned by rotation (degrees) and placed at position, already read.
  static Vec2 BodyToWorld(Vec2 bodyPoint, float rotation, Vec2 position) {
    // Most colliders never turn; skip the trigonometry for them.
    return (rotation == 0.0f ? bodyPoint : Rotate(bodyPoint, rotation)) + position;
  }

 private:
  friend class PhysicsWorld;
  std::uint64_t FullShapeKey() const {
    return HashFloats({offset.x, offset.y, isTrigger ? 1.0f : 0.0f}, ShapeKey());
  }

  // What bringing a follower up to date after a move reads and writes comes first, together.
  PhysicsWorld* world_ = nullptr;
  // Where ownBody_ is, kept here for our queries (its shapes point at it): a body out of the broad
  // phase is only told when it enters it again, or when it turns. ownAngle_ is the angle (radians)
  // the body was last given; ownBodyEnabled_ tells whether the body is in the broad phase.
  b2Transform ownXf_;
  float ownAngle_ = 0.0f;
  bool ownBodyEnabled_ = false;
  bool treeTrigger_ = false; // isTrigger as the shapes were built
  // Filed with the level geometry when the shapes were built; kept, because a collider freed while
  // registered leaves from its base destructor, where IsStaticGeometry() no longer tells.
  bool treeFixed_ = false;
  bool moved_ = true;        // moved, rebuilt or re-layered since the last trigger search
  int movingIndex_ = -1;     // index in the world's list of transform-moved colliders
  int treeLayer_ = 0;        // the layer whose query tree holds the shapes
  std::uint64_t syncedVersion_ = 0;
  Vec2 appliedScale_{1, 1};
  std::vector<ColliderShape> shapes_;
  std::uint64_t appliedKey_ = 0;
  Rigidbody2D* rigidbody_ = nullptr;
  b2Body* ownBody_ = nullptr;  // kinematic (or static) body when no rigid body carries it
  int registeredIndex_ = -1; // index in the world's list of all registered colliders
  std::uint32_t id_ = 0;
  std::uint32_t registration_ = 0;  // grows with each registration, to drop stale reports
  std::vector<std::uint64_t> pairKeys_;  // keys of the trigger pairs it is in, as of the last step
  QueryMark queryMark_;
};

}  // namespace engine
