#pragma once
// The physics of one scene (scene.Module<engine::PhysicsWorld>()): one Box2D world for rigid
// bodies, query trees per layer for ray casts and overlap tests, trigger reports, the static
// geometry of every tile map, and a fixed step in scaled game time run before each frame's
// behaviours. See docs/physics.md.
//
// Colliders without a Rigidbody2D follow their object's transform: queries always see where the
// objects are now, and trigger reports are worked out from the shapes at every step.

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/scene_module.h"
#include "engine/core/transform.h"
#include "engine/physics/bounds.h"
#include "engine/physics/box_copy.h"
#include "engine/physics/raycast_hit_2d.h"

class b2Body;
class b2World;
struct b2AABB;
struct b2Vec2;

namespace engine {

class Collider;
class Component;
struct ColliderShape;
class GameObject;
class QueryTrees;
class Rigidbody2D;
class Scene;
class SpringJoint2D;
class Transform;
class TileMap;
class TileMapCollider;

class PhysicsWorld final : public SceneModule {
 public:
  static constexpr float kDefaultFixedTimeStep = 1.0f / 60.0f;
  // A frame that falls further behind than this many steps drops the rest.
  static constexpr int kMaxStepsPerFrame = 5;
  // Rays longer than this (for example of infinite length) are cut to it.
  static constexpr float kMaxRayDistance = 10000.0f;

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Runs first, so the frame's behaviours see this frame's physics and trigger reports.
  int Order() const override { return -1000; }
  // Runs the fixed steps due for dt (scaled seconds; none while the time scale is 0).
  void BeforeFrame(Scene& scene, float dt) override;
  void OnComponentAdded(Scene& scene, Component& component) override;

  Vec2 gravity() const;
  void SetGravity(Vec2 gravity);
  float fixedTimeStep() const { return fixedTimeStep_; }
  void SetFixedTimeStep(float seconds);
  // Stops (or restores) contacts between two layers: rigid-body collisions and trigger reports.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool LayersCollide(int layerA, int layerB) const;

  // The first collider along the ray (direction need not be unit length), or a record without a
  // collider. A ray that starts inside a collider hits it at distance 0, normal = -direction.
  RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask);
  // Gathers the shapes on mask's layers near area once, for a burst of short rays cast from inside
  // it (the ray fans of one character's move): each later Raycast on the same mask that stays
  // inside area tests just those shapes, with the same result as a walk of the query trees. The
  // list lapses by itself as soon as anything moves or changes.
  void PrepareRays(const Bounds& area, LayerMask mask);
  // False when the shapes the last PrepareRays on mask gathered are still current and none of
  // them comes near area: then every Raycast on mask whose segment lies in area hits nothing, so a
  // fan of such rays may be left out. True otherwise (also when area is not inside the prepared
  // area).
  bool RaysMayHit(const Bounds& area, LayerMask mask);
  // Every collider along the ray, nearest first (ties in creation order), one record per
  // collider; returns how many were written to results.
  int RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask, std::span<RaycastHit2D> results);
  // The first collider (in creation order) containing point, or nullptr.
  Collider* OverlapPoint(Vec2 point, LayerMask mask);
  // The first collider (in creation order) touching the circle, or nullptr.
  Collider* OverlapCircle(Vec2 center, float radius, LayerMask mask);
  // Every collider touching the circle, in creation order; returns how many were written.
  int OverlapCircleAll(Vec2 center, float radius, LayerMask mask, std::span<Collider*> results);
  // The first collider (in creation order) touching the box (angle in degrees), or nullptr.
  Collider* OverlapBox(Vec2 center, Vec2 size, float angle, LayerMask mask);
  // Every collider touching the box, in creation order; returns how many were written.
  int OverlapBoxAll(Vec2 center, Vec2 size, float angle, LayerMask mask, std::span<Collider*> results);

  // Moves an object by a world offset and brings its colliders (and its children's) up to date at
  // once; cheaper than a plain Translate when many objects move between queries.
  void TranslateObject(GameObject& object, Vec3 offset);
  // Brings every collider up to date with its transform (queries do this by themselves).
  void SyncTransforms();

  // Fixed steps run so far.
  int StepCount() const { return stepCount_; }
  // Shapes of static level geometry (tile maps) in the world.
  int StaticShapeCount() const;
  // The Box2D world (for benchmarks and tools). Every shape has a fixture there, but the bodies of
  // trigger areas without a rigid body, and of other colliders without one until the first dynamic
  // body arrives, are disabled: they are in no broad phase and found by no b2World query, and their
  // place is brought up to date only when they turn or enter the broad phase (our queries read
  // the collider's own copy of it).
  b2World& Box2D() { return *world_; }

  // Called by colliders, rigid bodies and joints; not for game code.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider, bool reportExits);
  void RefreshCollider(Collider& collider);
  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  void AddJoint(SpringJoint2D& joint);
  void RemoveJoint(SpringJoint2D& joint);

 private:
  // The boundary to Box2D: true when every value is finite; otherwise logs what was refused, for
  // whom (the first few times only), and the caller keeps the last good value.
  bool Finite(const Component* owner, const char* what, std::initializer_list<float> values) {
    for (float v : values) {
      if (!std::isfinite(v)) return Refuse(owner, what, values);
    }
    return true;
  }
  bool Refuse(const Component* owner, const char* what, std::initializer_list<float> values);
  int refusals_ = 0;
  b2Vec2 PlaceBody(const Component& owner, b2Body& body, const Transform& t);
  // The same for the body of a collider that follows its transform.
  b2Vec2 PlaceOwnBody(Collider& c, const Transform& t);
  // Turns a collider's own body's broad phase presence on or off, bringing it to where it is first.
  void EnableOwnBody(Collider& c, bool enabled);
  class ContactFilter;
  class Sink;
  struct TileGroupSlot {
    ObjectRef object;
    TileMapCollider* collider = nullptr;
    bool isTrigger = false;
    std::string tag;
    std::string layer;
  };
  struct TrackedTileMap {
    ObjectRef object;
    TileMap* map = nullptr;
    int builtVersion = -1;
    std::uint64_t builtTransformVersion = 0;
    std::vector<TileGroupSlot> groups;
  };
  struct Pair {
    Collider* a = nullptr;  // the one created first
    Collider* b = nullptr;
    std::uint32_t registrationA = 0;
    std::uint32_t registrationB = 0;
    bool entered = false;  // its enter report has gone out, so it is owed an exit
    // Neither object took stays at the last step (see DiffPairs): true only while entered.
    bool quiet = false;
    std::uint64_t key = 0; // the two ids, the lower one first: live_ is sorted by it
    std::uint64_t Key() const { return key; }
    // A pair ended by a collider leaving between steps; dropped at the next step.
    bool Ended() const { return a == nullptr; }
  };
  enum class ReportKind { Enter, Stay, Exit };
  struct Report {
    ReportKind kind;
    Pair pair;
    bool removal = false;  // an exit because a collider left the world
    std::uint32_t at = 0;  // an enter's: where its pair sits in live_ (see Deliver)
  };

  // Queries first bring tile maps and moved transforms up to date.
  void EnsureSynced() {
    if (tileMapsDirty_) RefreshTileMaps();
    if (Transform::ChangeCount() != seenChanges_) SyncTransforms();
  }

  // Registration and shapes (physics_world_shapes.cpp).
  void BuildShapes(Collider& c);
  void DestroyShapes(Collider& c);
  void SyncCollider(Collider& c);
  void SyncBody(Rigidbody2D& rb);
  void MoveProxies(Collider& c, const b2Vec2& displacement);
  void AttachToOwnBody(Collider& c);
  void RecomputeMass(Rigidbody2D& rb);
  void SyncObjectTree(GameObject& object);
  // Brings up to date the followers and bodies at or below the touched transforms of this scene
  // (Transform::Touched), in the order a look at every one of them would; false, doing nothing,
  // when the list may be incomplete (it overflowed since this world last looked at everything).
  bool SyncTouched();
  void CollectMoved(GameObject& object);
  // Takes this scene's transforms off the list of touched ones.
  void DropTouched();
  void SyncObjectParts(GameObject& object);
  void PollShapesAndLayers();
  // Whether the collider's fixtures must be in Box2D's broad phase (see NoteDynamicBody).
  bool NeedsBroadPhase(const Collider& c) const;
  // Called when a dynamic rigid body enters the world (or a body turns dynamic).
  void NoteDynamicBody();

  // Stepping (physics_world.cpp).
  void StepOnce();
  void ApplyBodySettings();
  void WriteBackBodies();
  void CreatePendingJoints();
  void DestroyJointsOf(Rigidbody2D& rb);
  // Works out the springs at this body again from its current kind and mass.
  void RetuneJointsOf(Rigidbody2D& rb);

  // Tile maps (physics_world_tiles.cpp).
  void TrackTileMap(TileMap& map);
  void RefreshTileMaps();
  void BuildTileMap(TrackedTileMap& tracked);

  // Triggers (physics_world_triggers.cpp).
  void FindTriggerPairs();
  void AddCandidate(Collider& a, Collider& b);
  void DiffPairs();
  void EndPairsOf(Collider& c, bool report);
  // The pair of live_ with this key (keys are unique there), or nullptr.
  Pair* LivePair(std::uint64_t key);
  void DrainReports();
  // Delivers, from quietStays_[next] on, the stays that some object may take by now: all of them,
  // or those keyed before beforeKey.
  void PassQuietStays(bool all, std::uint64_t beforeKey, std::size_t& next);
  void Deliver(const Report& report);
  // Asks for the part of both colliders of the pair that the passes over pairs read (moved_ and
  // pairKeys_ sit together); does nothing for an ended pair.
  static void PrefetchPair(const Pair& p);
  // The same for the whole of both colliders, and for the head of both objects (whose colliders
  // must have arrived by then), as delivering a report reads them.
  static void PrefetchPairColliders(const Pair& p);
  static void PrefetchPairObjects(const Pair& p);

  // Queries (physics_world_queries.cpp).
  template <class Query>
  void QueryOverlaps(const b2AABB& box, LayerMask mask, Query& query);
  int CollectOverlaps(int shapeKind, Vec2 center, Vec2 size, float angle, LayerMask mask,
                      std::span<Collider*> results);

  Scene& scene_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<QueryTrees> trees_;
  std::unique_ptr<ContactFilter> contactFilter_;
  std::unique_ptr<Sink> sink_;  // reused while building shapes
  b2Body* groundBody_ = nullptr;  // a static body at the origin, for joints tied to the world
  float fixedTimeStep_ = kDefaultFixedTimeStep;
  double accumulator_ = 0.0;
  int stepCount_ = 0;
  std::uint64_t seenChanges_ = ~0ull;
  std::uint64_t seenLayerChanges_ = ~0ull;  // GameObject::LayerChanges() at the last shape poll
  std::uint64_t seenOverflows_ = ~0ull;  // Transform::TouchOverflows() at the last look at every collider
  std::vector<Collider*> movedColliders_;  // scratch of SyncTouched
  std::vector<Rigidbody2D*> movedBodies_;
  std::array<LayerMask, 32> layerCollides_;
  // A dynamic body has been in the world: solid followers are in Box2D's broad phase since.
  bool dynamicBodiesSeen_ = false;

  std::vector<Collider*> colliders_;  // every registered collider
  std::vector<Collider*> moving_;     // registered colliders that follow their transform
  // Beside moving_, index for index: each one's transform and the version it was last brought up to
  // date at, so that looking for the ones that moved reads no collider.
  struct Follower {
    const Transform* transform;
    std::uint64_t syncedVersion;
  };
  std::vector<Follower> followers_;
  void NoteSynced(Collider& c, std::uint64_t version);
  std::vector<Rigidbody2D*> bodies_;
  std::vector<SpringJoint2D*> joints_;

  std::vector<TrackedTileMap> tileMaps_;
  bool tileMapsDirty_ = false;

  std::vector<Pair> live_;   // touching pairs as of the last step
  std::vector<Pair> found_;  // scratch of the current step
  std::vector<Pair> candidates_;  // scratch: pairs found by colliders that moved
  std::vector<Pair> merged_;      // scratch: found_ with them merged in
  std::vector<Report> reports_;
  // Stays of the last step that neither object took then, by index in live_ (in key order), and
  // GameObject::ComponentsAttached() at that time.
  std::vector<std::uint32_t> quietStays_;
  std::uint64_t attachedAtDiff_ = 0;
  bool dispatching_ = false;

  // The shapes PrepareRays gathered, tree by tree in the order Raycast walks the trees.
  struct NearShape {
    const ColliderShape* shape = nullptr;
    float minX, minY, maxX, maxY;  // a box around it (its own box where that holds it, else its tree box)
    bool checkLayer = false;       // from a tree of objects that may change layer
    bool lastOfTree = false;
    bool isBox = false;            // rays test box instead of the shape (see ColliderShape::isBox)
    BoxCopy box;
    static NearShape Of(const ColliderShape& s, const b2AABB& b, bool checkLayer);
  };
  struct NearShapes {
    bool valid = false;
    LayerMask mask = 0;
    Bounds area;
    std::uint64_t changes = 0;
    std::uint64_t epoch = 0;
    std::vector<NearShape> shapes;
  };
  NearShapes near_;
  // The gathered shapes stand for every shape a ray from lo to hi on mask could meet.
  bool NearCovers(Vec2 lo, Vec2 hi, LayerMask mask) const {
    return near_.valid && near_.mask == mask && near_.changes == Transform::ChangeCount() &&
           near_.epoch == shapesEpoch_ && near_.area.Contains(lo) && near_.area.Contains(hi);
  }
  std::uint64_t shapesEpoch_ = 0;  // grows whenever a shape is built, destroyed or re-filed
  std::uint64_t steppedEpoch_ = ~0ull;  // shapesEpoch_ at the last Box2D step

  std::uint32_t queryStamp_ = 0;
  std::vector<RaycastHit2D> hitScratch_;
  std::vector<Collider*> colliderScratch_;
  std::vector<GameObject*> objectScratch_;
};

}  // namespace engine
