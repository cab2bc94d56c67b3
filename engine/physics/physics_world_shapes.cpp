// Registration of colliders, their Box2D fixtures and query-tree proxies, and keeping both in
// step with the transforms of their objects.

#include <algorithm>
#include <bit>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_sink.h"
#include "engine/physics/query_trees.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/shape_tests.h"

namespace engine {

namespace {
bool IsFiniteBox(const b2AABB& box) {
  return std::isfinite(box.lowerBound.x) && std::isfinite(box.lowerBound.y) && std::isfinite(box.upperBound.x) &&
         std::isfinite(box.upperBound.y);
}

// Works out the shape's box (aabb) with its body at (p, q), which is *shape.xf, and the place of
// its box copy (whose box is the shape's to the bit, without a read of the shape). Returns the box
// as well, so that a caller can go on from registers instead of reading back what was just written.
[[gnu::always_inline]] inline b2AABB Refigure(ColliderShape& shape, b2Vec2 p, b2Rot q) {
  if (!shape.isBox) {
    shape.shape->ComputeAABB(&shape.aabb, b2Transform(p, q), 0);
    return shape.aabb;
  }
  shape.box.SetPlace(b2Transform(p, q));
  b2AABB aabb;
  BoxAABB(shape.box, &aabb);
  shape.aabb = aabb;
  return aabb;
}
void Refigure(ColliderShape& shape) { Refigure(shape, shape.xf->p, shape.xf->q); }

}  // namespace

// Puts a body where its object is now (unless that is not a finite place); returns how far the
// body moved.
b2Vec2 PhysicsWorld::PlaceBody(const Component& owner, b2Body& body, const Transform& t) {
  const Vec3 p = t.Position();
  if (!Finite(&owner, "position", {p.x, p.y, t.Rotation()})) return b2Vec2_zero;
  const b2Vec2 to(p.x, p.y);
  const b2Vec2 displacement = to - body.GetPosition();
  body.SetTransform(to, t.Rotation() * kDegToRad);
  return displacement;
}

b2Vec2 PhysicsWorld::PlaceOwnBody(Collider& c, const Transform& t) {
  const Vec3 p = t.Position();
  const float rotation = t.Rotation();
  // Tested in place first: this runs for every move, and a list of the values costs a loop.
  const bool finite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(rotation);
  if (!finite && !Finite(&c, "position", {p.x, p.y, rotation})) return b2Vec2_zero;
  const b2Vec2 to(p.x, p.y);
  const b2Vec2 displacement = to - c.ownXf_.p;
  const float angle = rotation * kDegToRad;
  if (c.ownBodyEnabled_ || std::bit_cast<std::uint32_t>(angle) != std::bit_cast<std::uint32_t>(c.ownAngle_)) {
    // In the broad phase, or turned: the body itself works out its rotation, and the copy follows.
    c.ownBody_->SetTransform(to, angle);
    c.ownXf_ = c.ownBody_->GetTransform();
    c.ownAngle_ = angle;
  } else {
    c.ownXf_.p = to;
  }
  return displacement;
}

void PhysicsWorld::EnableOwnBody(Collider& c, bool enabled) {
  // A body out of the broad phase was not told where it went; it is now, exactly as when it moved.
  if (enabled) c.ownBody_->SetTransform(c.ownXf_.p, c.ownAngle_);
  c.ownBody_->SetEnabled(enabled);
  c.ownBodyEnabled_ = enabled;
}

namespace {
int TreeLayerOf(const Collider& c) {
  const int layer = c.gameObject().layer();  // Collider::layer(), without the call
  return layer >= 0 && layer < QueryTrees::kLayers ? layer : 0;
}
// Surface of every collider, as felt by the rigid bodies that touch it (thrown objects, debris):
// friction 0.4 (two such surfaces still mix to 0.4) holds a body still on slopes up to about 22
// degrees, lets it slide down steeper ones and brings a sliding body to rest soon on flat ground;
// restitution 0 means nothing bounces off the ground or walls: a falling body lands and stays.
// Density 1 only places the centre of mass and the turning inertia: RecomputeMass scales them to the
// body's `mass`. Controller2D moves feel none of this.
constexpr float kFriction = 0.4f;
constexpr float kRestitution = 0.0f;
constexpr float kDensity = 1.0f;
constexpr std::size_t kPairKeysReserved = 4;
}  // namespace

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.world_ != nullptr) return;
  c.world_ = this;
  ++c.gameObject().physicsParts_;
  c.gameObject().transform().Watch();
  ++c.registration_;
  // Room for the trigger pairs a collider usually has (its ground, a pillar, an area), so that
  // meeting them in play takes nothing from the heap.
  c.pairKeys_.reserve(kPairKeysReserved);
  c.registeredIndex_ = static_cast<int>(colliders_.size());
  colliders_.push_back(&c);
  auto* rb = c.IsStaticGeometry() ? nullptr : c.gameObject().GetComponent<Rigidbody2D>();
  if (rb != nullptr && rb->world_ == this) {
    c.rigidbody_ = rb;
    rb->colliders_.push_back(&c);
  } else {
    AttachToOwnBody(c);
  }
  BuildShapes(c);
  NoteSynced(c, c.transform().Version());
}

void PhysicsWorld::NoteSynced(Collider& c, std::uint64_t version) {
  c.syncedVersion_ = version;
  if (c.movingIndex_ >= 0) followers_[static_cast<std::size_t>(c.movingIndex_)].syncedVersion = version;
}

void PhysicsWorld::AttachToOwnBody(Collider& c) {
  const Transform& t = c.transform();
  const Vec3 p = t.Position();
  b2BodyDef def;
  // Colliders that follow their transform are kinematic bodies, so rigid bodies still hit them.
  def.type = c.IsStaticGeometry() ? b2_staticBody : b2_kinematicBody;
  if (Finite(&c, "position", {p.x, p.y, t.Rotation()})) {
    def.position = {p.x, p.y};
    def.angle = c.IsStaticGeometry() ? 0.0f : t.Rotation() * kDegToRad;
  }
  def.enabled = NeedsBroadPhase(c);
  c.ownBody_ = world_->CreateBody(&def);
  c.ownXf_ = c.ownBody_->GetTransform();
  c.ownAngle_ = def.angle;
  c.ownBodyEnabled_ = def.enabled;
  if (!c.IsStaticGeometry()) {
    c.movingIndex_ = static_cast<int>(moving_.size());
    moving_.push_back(&c);
    followers_.push_back({&c.gameObject().transform(), c.syncedVersion_});
  }
}

bool PhysicsWorld::NeedsBroadPhase(const Collider& c) const {
  // Box2D only ever makes contacts between a dynamic body and something solid: a follower meets
  // nothing there while the world holds no dynamic body, and a trigger area never does (our own
  // overlap tests report it). Out of the broad phase, their shapes still answer our queries.
  return c.IsStaticGeometry() || (dynamicBodiesSeen_ && !c.isTrigger);
}

void PhysicsWorld::NoteDynamicBody() {
  if (dynamicBodiesSeen_) return;
  // From now on solid followers must block rigid bodies; they stay in the broad phase for good,
  // so a grenade that comes and goes does not move thousands of proxies in and out.
  dynamicBodiesSeen_ = true;
  for (Collider* c : moving_) {
    if (NeedsBroadPhase(*c) && !c->ownBodyEnabled_) EnableOwnBody(*c, true);
  }
}

void PhysicsWorld::RemoveCollider(Collider& c, bool reportExits) {
  if (c.world_ != this) return;
  EndPairsOf(c, reportExits);
  DestroyShapes(c);
  if (c.rigidbody_ != nullptr) {
    auto& list = c.rigidbody_->colliders_;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    RecomputeMass(*c.rigidbody_);
    c.rigidbody_ = nullptr;
  } else if (c.ownBody_ != nullptr) {
    world_->DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
    if (c.movingIndex_ >= 0) {
      Collider* last = moving_.back();
      moving_[c.movingIndex_] = last;
      followers_[static_cast<std::size_t>(c.movingIndex_)] = followers_.back();
      last->movingIndex_ = c.movingIndex_;
      moving_.pop_back();
      followers_.pop_back();
      c.movingIndex_ = -1;
    }
  }
  Collider* last = colliders_.back();
  colliders_[c.registeredIndex_] = last;
  last->registeredIndex_ = c.registeredIndex_;
  colliders_.pop_back();
  c.registeredIndex_ = -1;
  c.world_ = nullptr;
  --c.gameObject().physicsParts_;
  if (!reportExits) {
    // The collider is being freed: nothing may still point at it.
    auto mentions = [&c](const Report& r) { return r.pair.a == &c || r.pair.b == &c; };
    reports_.erase(std::remove_if(reports_.begin(), reports_.end(), mentions), reports_.end());
  }
  DrainReports();
}

void PhysicsWorld::RefreshCollider(Collider& c) {
  if (c.world_ != this) return;
  DestroyShapes(c);
  if (c.ownBody_ != nullptr) {
    const Transform& t = c.transform();
    const Vec3 p = t.Position();
    if (Finite(&c, "position", {p.x, p.y, t.Rotation()})) {
      c.ownAngle_ = c.IsStaticGeometry() ? 0.0f : t.Rotation() * kDegToRad;
      c.ownBody_->SetTransform({p.x, p.y}, c.ownAngle_);
      c.ownXf_ = c.ownBody_->GetTransform();
    }
    NoteSynced(c, t.Version());
  }
  BuildShapes(c);
}

void PhysicsWorld::BuildShapes(Collider& c) {
  ++shapesEpoch_;
  Sink& sink = *sink_;
  sink.Clear();
  const Vec3 s = c.transform().LossyScale();
  c.appliedScale_ = {s.x, s.y};
  c.BuildShapes(sink, c.appliedScale_);
  c.appliedKey_ = c.FullShapeKey();
  c.treeLayer_ = TreeLayerOf(c);
  c.treeTrigger_ = c.isTrigger;
  c.treeFixed_ = c.IsStaticGeometry();
  c.moved_ = true;
  b2Body* body = c.rigidbody_ != nullptr ? c.rigidbody_->body_ : c.ownBody_;
  const bool fixed = c.treeFixed_;
  // isTrigger may have changed; set before the fixtures exist, so no proxy is made in vain.
  if (body == c.ownBody_ && c.ownBodyEnabled_ != NeedsBroadPhase(c)) EnableOwnBody(c, NeedsBroadPhase(c));
  // A collider's own body is where its copy of the body's place says.
  const b2Transform& xf = body == c.ownBody_ ? c.ownXf_ : body->GetTransform();
  c.shapes_.clear();
  // Proxies point into shapes_, so it must not grow once they exist.
  c.shapes_.reserve(sink.Count());
  for (int i = 0; i < sink.Count(); ++i) {
    // A shape of an infinite size or place (a scale of 1e30) never reaches Box2D.
    b2AABB local;
    sink.At(i).Shape().ComputeAABB(&local, xf, 0);
    if (!IsFiniteBox(local)) {
      Finite(&c, "shape bounds", {local.lowerBound.x, local.lowerBound.y, local.upperBound.x, local.upperBound.y});
      continue;
    }
    b2FixtureDef def;
    def.shape = &sink.At(i).Shape();
    def.isSensor = c.isTrigger;
    def.density = kDensity;
    def.friction = kFriction;
    def.restitution = kRestitution;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    ColliderShape& shape = c.shapes_.emplace_back();
    shape.collider = &c;
    shape.fixture = body->CreateFixture(&def);
    shape.shape = shape.fixture->GetShape();
    shape.xf = &xf;
    shape.aabbHoldsShape = c.rigidbody_ == nullptr && shape.shape->GetType() != b2Shape::e_circle &&
                           shape.shape->m_radius >= b2_polygonRadius;
    shape.isBox = shape.aabbHoldsShape && CopyBox(*shape.shape, shape.box);
    Refigure(shape);
    trees_->Insert(shape, c.treeLayer_, fixed, c.isTrigger, shape.aabb);
  }
  if (c.rigidbody_ != nullptr) RecomputeMass(*c.rigidbody_);
}

void PhysicsWorld::DestroyShapes(Collider& c) {
  ++shapesEpoch_;
  const bool fixed = c.treeFixed_;
  for (ColliderShape& shape : c.shapes_) {
    trees_->Remove(shape, c.treeLayer_, fixed);
    shape.fixture->GetBody()->DestroyFixture(shape.fixture);
  }
  c.shapes_.clear();
}

void PhysicsWorld::MoveProxies(Collider& c, const b2Vec2& displacement) {
  const bool fixed = c.treeFixed_;
  c.moved_ = true;
  if (c.shapes_.empty()) return;
  // Every shape of a collider is on one body. Its place is read in two halves: a follower's was
  // just written in part (PlaceOwnBody), and a read of all of it at once would wait for that
  // write to land instead of taking the value from it.
  const b2Transform& xf = *c.shapes_.front().xf;
  const b2Vec2 p = xf.p;
  const b2Rot q = xf.q;
  for (ColliderShape& shape : c.shapes_) {
    const b2AABB aabb = Refigure(shape, p, q);
    trees_->Move(shape, c.treeLayer_, fixed, aabb, displacement);
  }
}

void PhysicsWorld::SyncCollider(Collider& c) {
  const Transform& t = c.gameObject().transform();
  const Vec3 s = t.LossyScale();
  const b2Vec2 displacement = PlaceOwnBody(c, t);
  NoteSynced(c, t.Version());
  if (s.x != c.appliedScale_.x || s.y != c.appliedScale_.y) {
    // A flip or a resize changes the shapes themselves.
    DestroyShapes(c);
    BuildShapes(c);
  } else {
    MoveProxies(c, displacement);
  }
}

void PhysicsWorld::SyncBody(Rigidbody2D& rb) {
  const Transform& t = rb.transform();
  const Vec3 s = t.LossyScale();
  const b2Vec2 displacement = PlaceBody(rb, *rb.body_, t);
  rb.syncedVersion_ = t.Version();
  const bool rescaled = s.x != rb.appliedScale_.x || s.y != rb.appliedScale_.y;
  rb.appliedScale_ = {s.x, s.y};
  for (Collider* c : rb.colliders_) {
    if (rescaled) {
      DestroyShapes(*c);
      BuildShapes(*c);
    } else {
      MoveProxies(*c, displacement);
    }
  }
}

void PhysicsWorld::SyncTransforms() {
  if (!SyncTouched()) {
    seenOverflows_ = Transform::TouchOverflows();
    DropTouched();
    for (std::size_t i = 0; i < moving_.size(); ++i) {
      const Follower& f = followers_[i];
      if (f.transform->Version() != f.syncedVersion) SyncCollider(*moving_[i]);
    }
    for (Rigidbody2D* rb : bodies_) {
      if (rb->gameObject().transform().Version() != rb->syncedVersion_) SyncBody(*rb);
    }
  }
  seenChanges_ = Transform::ChangeCount();
}

bool PhysicsWorld::SyncTouched() {
  if (Transform::TouchOverflows() != seenOverflows_) return false;
  // A follower or body is out of step only when its transform or an ancestor changed, and each of
  // those (being watched) is on the list: the ones found below the listed transforms are exactly
  // those a look at every collider would bring up to date, and they are taken in that order.
  movedColliders_.clear();
  movedBodies_.clear();
  const std::vector<Transform*>& touched = Transform::Touched();
  for (std::size_t i = 0; i < touched.size();) {
    Transform& t = *touched[i];
    if (&t.gameObject().scene() != &scene_) {
      ++i;
      continue;
    }
    CollectMoved(t.gameObject());
    Transform::Untouch(t);  // the next one takes its place
  }
  auto byMovingIndex = [](const Collider* a, const Collider* b) { return a->movingIndex_ < b->movingIndex_; };
  std::sort(movedColliders_.begin(), movedColliders_.end(), byMovingIndex);
  movedColliders_.erase(std::unique(movedColliders_.begin(), movedColliders_.end()), movedColliders_.end());
  auto byIndex = [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->index_ < b->index_; };
  std::sort(movedBodies_.begin(), movedBodies_.end(), byIndex);
  movedBodies_.erase(std::unique(movedBodies_.begin(), movedBodies_.end()), movedBodies_.end());
  for (Collider* c : movedColliders_) SyncCollider(*c);
  for (Rigidbody2D* rb : movedBodies_) SyncBody(*rb);
  return true;
}

void PhysicsWorld::CollectMoved(GameObject& object) {
  int left = object.physicsParts_;
  if (left > 0) {
    for (const auto& component : object.Components()) {
      if (left == 0) break;
      if (auto* c = component->AsCollider()) {
        if (c->world_ == nullptr) continue;
        --left;
        if (c->world_ == this && c->movingIndex_ >= 0 && c->transform().Version() != c->syncedVersion_) {
          movedColliders_.push_back(c);
        }
      } else if (auto* rb = component->AsRigidbody2D()) {
        if (rb->world_ == nullptr) continue;
        --left;
        if (rb->world_ == this && rb->transform().Version() != rb->syncedVersion_) movedBodies_.push_back(rb);
      }
    }
  }
  if (!object.transform().WatchedBelow()) return;  // no part below
  for (GameObject* child : object.transform().Children()) CollectMoved(*child);
}

void PhysicsWorld::DropTouched() {
  const std::vector<Transform*>& touched = Transform::Touched();
  for (std::size_t i = 0; i < touched.size();) {
    if (&touched[i]->gameObject().scene() == &scene_) Transform::Untouch(*touched[i]);
    else ++i;
  }
}

void PhysicsWorld::SyncObjectTree(GameObject& object) {
  // Most objects of a character (its sprite, its points) hold nothing of ours.
  if (object.physicsParts_ > 0) SyncObjectParts(object);
  // Parts are registered only on watched objects, so without a watched child there is none below.
  if (!object.transform().WatchedBelow()) return;
  for (GameObject* child : object.transform().Children()) SyncObjectTree(*child);
}

void PhysicsWorld::SyncObjectParts(GameObject& object) {
  // The components after the last registered collider or body hold nothing to bring up to date.
  // They all share the object's transform, whose version bringing them up to date leaves alone.
  int left = object.physicsParts_;
  const std::uint64_t version = object.transform().Version();
  for (const auto& component : object.Components()) {
    if (left == 0) break;
    if (auto* c = component->AsCollider()) {
      if (c->world_ == nullptr) continue;
      --left;
      if (c->world_ == this && c->movingIndex_ >= 0 && version != c->syncedVersion_) SyncCollider(*c);
    } else if (auto* rb = component->AsRigidbody2D()) {
      if (rb->world_ == nullptr) continue;
      --left;
      if (rb->world_ == this && version != rb->syncedVersion_) SyncBody(*rb);
    }
  }
}

void PhysicsWorld::TranslateObject(GameObject& object, Vec3 offset) {
  // Only when everything else is in step can this object alone be brought up to date.
  const bool inStep = !tileMapsDirty_ && Transform::ChangeCount() == seenChanges_;
  object.transform().Translate(offset);
  if (!inStep) return;
  SyncObjectTree(object);
  // In step before, so the move itself is all this scene has on the list of touched transforms.
  Transform::Untouch(object.transform());
  seenChanges_ = Transform::ChangeCount();
}

void PhysicsWorld::PollShapesAndLayers() {
  const std::size_t n = colliders_.size();
  const std::size_t ahead = PrefetchLimit(n);
  // Shapes are filed under the layer their object had when they were built or last looked at:
  // while no object changed its layer since, no object needs reading.
  const std::uint64_t layerChanges = GameObject::LayerChanges();
  const bool layersMayDiffer = layerChanges != seenLayerChanges_;
  seenLayerChanges_ = layerChanges;
  for (std::size_t i = 0; i < n; ++i) {
    // The collider a few ahead, and the object (its layer) of one half as far ahead, whose
    // collider has arrived by now.
    if (i + kPrefetchAhead < ahead) PrefetchCollider(*colliders_[i + kPrefetchAhead]);
    if (layersMayDiffer && i + kPrefetchAhead / 2 < ahead) {
      PrefetchObject(&colliders_[i + kPrefetchAhead / 2]->gameObject(), kObjectHead);
    }
    Collider& c = *colliders_[i];
    if (c.FullShapeKey() != c.appliedKey_) {
      RefreshCollider(c);
      continue;
    }
    if (!layersMayDiffer) continue;
    const int layer = TreeLayerOf(c);
    if (layer == c.treeLayer_) continue;
    const bool fixed = c.IsStaticGeometry();
    ++shapesEpoch_;
    for (ColliderShape& shape : c.shapes_) {
      trees_->Remove(shape, c.treeLayer_, fixed);
      Refigure(shape);
      trees_->Insert(shape, layer, fixed, c.treeTrigger_, shape.aabb);
    }
    c.treeLayer_ = layer;
    c.moved_ = true;
    for (ColliderShape& shape : c.shapes_) shape.fixture->Refilter();
  }
}

int PhysicsWorld::StaticShapeCount() const {
  int n = 0;
  for (int layer = 0; layer < QueryTrees::kLayers; ++layer) n += trees_->Count(layer, true);
  return n;
}

}  // namespace engine
