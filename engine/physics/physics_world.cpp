#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world_sink.h"
#include "engine/physics/query_trees.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/spring_joint_2d.h"
#include "engine/scene/tile_map.h"

namespace engine {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
}  // namespace

// Decides which Box2D contacts exist: trigger areas never touch anything through Box2D (their
// reports come from our own overlap tests), shapes of one object never collide, and the layer
// table is respected.
class PhysicsWorld::ContactFilter final : public b2ContactFilter {
 public:
  explicit ContactFilter(const PhysicsWorld& world) : world_(world) {}
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const auto* a = reinterpret_cast<const Collider*>(fa->GetUserData().pointer);
    const auto* b = reinterpret_cast<const Collider*>(fb->GetUserData().pointer);
    if (a == nullptr || b == nullptr) return true;
    if (a->treeTrigger_ || b->treeTrigger_) return false;
    if (&a->gameObject() == &b->gameObject()) return false;
    return world_.LayersCollide(a->treeLayer_, b->treeLayer_);
  }

 private:
  const PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      trees_(std::make_unique<QueryTrees>()),
      contactFilter_(std::make_unique<ContactFilter>(*this)),
      sink_(std::make_unique<Sink>()) {
  layerCollides_.fill(~LayerMask{0});
  world_->SetContactFilter(contactFilter_.get());
  b2BodyDef ground;
  groundBody_ = world_->CreateBody(&ground);
  hitScratch_.reserve(64);
  near_.shapes.reserve(64);
  colliderScratch_.reserve(64);
  movedColliders_.reserve(1024);
  movedBodies_.reserve(256);
  found_.reserve(256);
  candidates_.reserve(256);
  merged_.reserve(256);
  live_.reserve(256);
  reports_.reserve(256);
  quietStays_.reserve(256);
  // Tile maps made before the first physics use; later ones arrive through OnComponentAdded.
  std::vector<TileMap*> maps;
  scene.FindAll(maps, true);
  for (TileMap* map : maps) TrackTileMap(*map);
}

PhysicsWorld::~PhysicsWorld() {
  // The scene frees its objects first, so nothing should still be registered; if something is,
  // it must not reach back into a dead world.
  for (Collider* c : colliders_) {
    c->world_ = nullptr;
    c->ownBody_ = nullptr;
    c->rigidbody_ = nullptr;
    c->shapes_.clear();
  }
  for (Rigidbody2D* rb : bodies_) {
    rb->world_ = nullptr;
    rb->body_ = nullptr;
    rb->colliders_.clear();
  }
  for (SpringJoint2D* j : joints_) {
    j->world_ = nullptr;
    j->joint_ = nullptr;
  }
}

Vec2 PhysicsWorld::gravity() const {
  const b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
  if (Finite(nullptr, "gravity", {gravity.x, gravity.y})) world_->SetGravity({gravity.x, gravity.y});
}

bool PhysicsWorld::Refuse(const Component* owner, const char* what, std::initializer_list<float> values) {
  constexpr int kLoggedRefusals = 20;
  if (refusals_++ < kLoggedRefusals) {
    std::string text;
    for (float v : values) text += (text.empty() ? "" : ", ") + std::to_string(v);
    const std::string who = owner != nullptr ? owner->gameObject().Path() + ": " : std::string();
    LogError("physics: " + who + "refused a non-finite " + what + " (" + text + "); the last good value stands" +
             (refusals_ == kLoggedRefusals ? " (further refusals are not logged)" : ""));
  }
  return false;
}

void PhysicsWorld::SetFixedTimeStep(float seconds) {
  if (seconds > 0.0f) fixedTimeStep_ = seconds;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return;
  if (ignore) {
    layerCollides_[layerA] &= ~LayerBit(layerB);
    layerCollides_[layerB] &= ~LayerBit(layerA);
  } else {
    layerCollides_[layerA] |= LayerBit(layerB);
    layerCollides_[layerB] |= LayerBit(layerA);
  }
  // Existing Box2D contacts are filtered again at the next step, and every trigger pair found anew.
  for (Collider* c : colliders_) {
    c->moved_ = true;
    for (ColliderShape& s : c->shapes_) s.fixture->Refilter();
  }
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
  if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return true;
  return (layerCollides_[layerA] & LayerBit(layerB)) != 0;
}

void PhysicsWorld::BeforeFrame(Scene& /*scene*/, float dt) {
  RefreshTileMaps();
  if (!(dt > 0.0f)) return;
  accumulator_ += dt;
  // A little slack, so that frames of exactly one step never alternate between 0 and 2 steps.
  const double slack = fixedTimeStep_ * 1e-4;
  int steps = 0;
  while (accumulator_ + slack >= fixedTimeStep_) {
    if (steps == kMaxStepsPerFrame) {
      accumulator_ = 0.0;
      break;
    }
    accumulator_ -= fixedTimeStep_;
    StepOnce();
    ++steps;
  }
}

void PhysicsWorld::StepOnce() {
  PollShapesAndLayers();
  // Nothing moved since everything was last brought up to date (moves through TranslateObject
  // bring their object up to date at once): no collider can be out of step.
  if (Transform::ChangeCount() != seenChanges_) SyncTransforms();
  ApplyBodySettings();
  CreatePendingJoints();
  // With no rigid body and no shape in Box2D's broad phase that could meet one, a Box2D step moves
  // nothing and makes no contact; it only walks every body. It is skipped then, but never while a
  // shape built, destroyed or re-filed since the last step still waits for Box2D's broad phase.
  if (!bodies_.empty() || dynamicBodiesSeen_ || shapesEpoch_ != steppedEpoch_) {
    world_->Step(fixedTimeStep_, kVelocityIterations, kPositionIterations);
    steppedEpoch_ = shapesEpoch_;
  }
  ++stepCount_;
  WriteBackBodies();
  // Children of rigid bodies moved with them.
  if (Transform::ChangeCount() != seenChanges_) SyncTransforms();
  FindTriggerPairs();
  DiffPairs();
  DrainReports();
}

namespace {
b2BodyType ToBox2D(RigidbodyType2D type) {
  return type == RigidbodyType2D::Kinematic ? b2_kinematicBody : b2_dynamicBody;
}
}  // namespace

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
  if (rb.world_ != nullptr) return;
  rb.world_ = this;
  ++rb.gameObject().physicsParts_;
  rb.gameObject().transform().Watch();
  const Transform& t = rb.transform();
  const Vec3 p = t.Position();
  b2BodyDef def;
  def.type = ToBox2D(rb.bodyType);
  if (Finite(&rb, "position", {p.x, p.y, t.Rotation()})) {
    def.position = {p.x, p.y};
    def.angle = t.Rotation() * kDegToRad;
  }
  if (!Finite(&rb, "velocity", {rb.velocity.x, rb.velocity.y, rb.angularVelocity})) {
    rb.velocity = {};
    rb.angularVelocity = 0.0f;
  }
  if (!Finite(&rb, "gravity scale", {rb.gravityScale})) rb.gravityScale = 1.0f;
  def.linearVelocity = {rb.velocity.x, rb.velocity.y};
  def.angularVelocity = rb.angularVelocity * kDegToRad;
  def.gravityScale = rb.gravityScale;
  if (rb.bodyType == RigidbodyType2D::Dynamic) NoteDynamicBody();
  rb.body_ = world_->CreateBody(&def);
  rb.appliedType_ = rb.bodyType;
  rb.appliedGravityScale_ = rb.gravityScale;
  rb.readVelocity_ = rb.velocity;
  rb.readAngularVelocity_ = rb.angularVelocity;
  const Vec3 s = t.LossyScale();
  rb.appliedScale_ = {s.x, s.y};
  rb.syncedVersion_ = t.Version();
  rb.index_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&rb);
  // Colliders already registered on the object move onto the body; their contacts go on.
  for (const auto& component : rb.gameObject().Components()) {
    auto* c = dynamic_cast<Collider*>(component.get());
    if (c == nullptr || c->world_ != this || c->ownBody_ == nullptr || c->IsStaticGeometry()) continue;
    DestroyShapes(*c);
    // It no longer follows its transform; the last follower takes its place (and learns where).
    if (c->movingIndex_ >= 0) {
      Collider* last = moving_.back();
      moving_[static_cast<std::size_t>(c->movingIndex_)] = last;
      followers_[static_cast<std::size_t>(c->movingIndex_)] = followers_.back();
      last->movingIndex_ = c->movingIndex_;
      moving_.pop_back();
      followers_.pop_back();
      c->movingIndex_ = -1;
    }
    world_->DestroyBody(c->ownBody_);
    c->ownBody_ = nullptr;
    c->rigidbody_ = &rb;
    rb.colliders_.push_back(c);
    BuildShapes(*c);
  }
  RecomputeMass(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
  if (rb.world_ != this) return;
  DestroyJointsOf(rb);
  // The colliders stay in the world, following the transform again.
  std::vector<Collider*> attached;
  attached.swap(rb.colliders_);
  for (Collider* c : attached) {
    DestroyShapes(*c);
    c->rigidbody_ = nullptr;
    AttachToOwnBody(*c);
    BuildShapes(*c);
    NoteSynced(*c, c->transform().Version());
  }
  world_->DestroyBody(rb.body_);
  rb.body_ = nullptr;
  Rigidbody2D* last = bodies_.back();
  bodies_[rb.index_] = last;
  last->index_ = rb.index_;
  bodies_.pop_back();
  rb.index_ = -1;
  rb.world_ = nullptr;
  --rb.gameObject().physicsParts_;
}

void PhysicsWorld::ApplyBodySettings() {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (rb->bodyType != rb->appliedType_) {
      if (rb->bodyType == RigidbodyType2D::Dynamic) NoteDynamicBody();
      b->SetType(ToBox2D(rb->bodyType));
      rb->appliedType_ = rb->bodyType;
      RecomputeMass(*rb);
      RetuneJointsOf(*rb);
    }
    if (rb->mass != rb->appliedMass_) {
      RecomputeMass(*rb);
      RetuneJointsOf(*rb);
    }
    if (rb->gravityScale != rb->appliedGravityScale_) {
      if (Finite(rb, "gravity scale", {rb->gravityScale})) b->SetGravityScale(rb->gravityScale);
      else rb->gravityScale = rb->appliedGravityScale_;
      rb->appliedGravityScale_ = rb->gravityScale;
    }
    if (rb->velocity != rb->readVelocity_) {
      if (Finite(rb, "velocity", {rb->velocity.x, rb->velocity.y})) b->SetLinearVelocity({rb->velocity.x, rb->velocity.y});
      else rb->velocity = rb->readVelocity_;
      rb->readVelocity_ = rb->velocity;
    }
    if (rb->angularVelocity != rb->readAngularVelocity_) {
      if (Finite(rb, "angular velocity", {rb->angularVelocity})) b->SetAngularVelocity(rb->angularVelocity * kDegToRad);
      else rb->angularVelocity = rb->readAngularVelocity_;
      rb->readAngularVelocity_ = rb->angularVelocity;
    }
    // Box2D clears forces after each step, so a force given here acts over exactly one step.
    if (rb->pendingForce_ != Vec2{} && Finite(rb, "force", {rb->pendingForce_.x, rb->pendingForce_.y})) {
      b->ApplyForceToCenter({rb->pendingForce_.x, rb->pendingForce_.y}, true);
    }
    if (rb->pendingTorque_ != 0.0f && Finite(rb, "torque", {rb->pendingTorque_})) b->ApplyTorque(rb->pendingTorque_, true);
    rb->pendingForce_ = {};
    rb->pendingTorque_ = 0.0f;
  }
}

void PhysicsWorld::WriteBackBodies() {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    const b2Vec2 v = b->GetLinearVelocity();
    rb->velocity = rb->readVelocity_ = {v.x, v.y};
    rb->angularVelocity = rb->readAngularVelocity_ = b->GetAngularVelocity() * kRadToDeg;
    if (!b->IsAwake()) continue;
    Transform& t = rb->transform();
    const Vec3 old = t.Position();
    const b2Vec2 p = b->GetPosition();
    const float degrees = b->GetAngle() * kRadToDeg;
    if (p.x == old.x && p.y == old.y && degrees == t.Rotation()) continue;
    t.SetPosition({p.x, p.y, old.z});
    t.SetRotation(degrees);
    for (Collider* c : rb->colliders_) MoveProxies(*c, p - b2Vec2(old.x, old.y));
    rb->syncedVersion_ = t.Version();
  }
}

void PhysicsWorld::RecomputeMass(Rigidbody2D& rb) {
  if (!Finite(&rb, "mass", {rb.mass})) rb.mass = rb.appliedMass_;
  rb.appliedMass_ = rb.mass;
  b2Body* b = rb.body_;
  if (b->GetType() != b2_dynamicBody) return;
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  const float mass = std::max(rb.mass, 1e-4f);
  const float offCenter = b2Dot(md.center, md.center);
  if (!b->GetFixtureList() || md.mass <= 0.0f) {
    md = b2MassData{};
    md.mass = mass;
  } else {
    // Keep the shapes' own inertia, scaled to the requested mass. Box2D subtracts the offset part
    // again and aborts if nothing is left, so a negligible inertia means no turning at all.
    const float centerInertia = (md.I - md.mass * offCenter) * (mass / md.mass);
    md.I = centerInertia > 1e-6f * mass * (1.0f + offCenter) ? centerInertia + mass * offCenter : 0.0f;
    md.mass = mass;
  }
  b->SetMassData(&md);
}

void PhysicsWorld::AddJoint(SpringJoint2D& joint) {
  if (joint.world_ != nullptr) return;
  joint.world_ = this;
  joints_.push_back(&joint);
}

void PhysicsWorld::RemoveJoint(SpringJoint2D& joint) {
  if (joint.world_ != this) return;
  if (joint.joint_ != nullptr) world_->DestroyJoint(joint.joint_);
  joint.joint_ = nullptr;
  joints_.erase(std::remove(joints_.begin(), joints_.end(), &joint), joints_.end());
  joint.world_ = nullptr;
}

void PhysicsWorld::DestroyJointsOf(Rigidbody2D& rb) {
  for (SpringJoint2D* j : joints_) {
    if (j->joint_ == nullptr) continue;
    if (j->joint_->GetBodyA() == rb.body_ || j->joint_->GetBodyB() == rb.body_) {
      world_->DestroyJoint(j->joint_);
      j->joint_ = nullptr;  // made again once both bodies are back
    }
  }
}

namespace {
Vec2 LocalToWorld(const Transform& t, Vec2 local) {
  const Vec3 s = t.LossyScale();
  return Rotate({local.x * s.x, local.y * s.y}, t.Rotation()) + t.Position().XY();
}
Vec2 WorldToLocal(const Transform& t, Vec2 world) {
  const Vec3 s = t.LossyScale();
  const Vec2 turned = Rotate(world - t.Position().XY(), -t.Rotation());
  return {s.x != 0.0f ? turned.x / s.x : 0.0f, s.y != 0.0f ? turned.y / s.y : 0.0f};
}
}  // namespace

namespace {
// Units: a spring's length limit far beyond any level.
constexpr float kNoUpperLength = 1e5f;

// A spring's stiffness and damping come from the masses at its ends; a kinematic body has none, so
// they are worked out again whenever a body's kind or mass changes (a hanging monster released).
void TuneSpring(b2DistanceJoint& joint, const SpringJoint2D& j) {
  if (j.frequency <= 0.0f) return;
  float stiffness = 0.0f;
  float damping = 0.0f;
  b2LinearStiffness(stiffness, damping, j.frequency, j.dampingRatio, joint.GetBodyA(), joint.GetBodyB());
  joint.SetStiffness(stiffness);
  joint.SetDamping(damping);
}
}  // namespace

void PhysicsWorld::RetuneJointsOf(Rigidbody2D& rb) {
  for (SpringJoint2D* j : joints_) {
    if (j->joint_ == nullptr) continue;
    if (j->joint_->GetBodyA() != rb.body_ && j->joint_->GetBodyB() != rb.body_) continue;
    TuneSpring(*static_cast<b2DistanceJoint*>(j->joint_), *j);
  }
}

void PhysicsWorld::CreatePendingJoints() {
  for (SpringJoint2D* j : joints_) {
    if (j->joint_ != nullptr) continue;
    auto* rbA = j->gameObject().GetComponent<Rigidbody2D>();
    if (rbA == nullptr || rbA->body_ == nullptr) continue;
    b2Body* bodyB = groundBody_;
    const Transform* tB = nullptr;
    if (!(j->connectedBody == ObjectRef())) {
      GameObject* other = j->connectedBody.Get();
      auto* rbB = other != nullptr ? other->GetComponent<Rigidbody2D>() : nullptr;
      // A connected body that is gone or out of the world holds the joint back.
      if (rbB == nullptr || rbB->body_ == nullptr) continue;
      bodyB = rbB->body_;
      tB = &other->transform();
    }
    // A spring from a body to itself is meaningless (and Box2D aborts on it).
    if (bodyB == rbA->body_) continue;
    const Vec2 anchorA = LocalToWorld(rbA->transform(), j->anchor);
    if (j->autoConfigureConnectedAnchor) j->connectedAnchor = tB != nullptr ? WorldToLocal(*tB, anchorA) : anchorA;
    const Vec2 anchorB = tB != nullptr ? LocalToWorld(*tB, j->connectedAnchor) : j->connectedAnchor;
    if (j->autoConfigureDistance) j->distance = (anchorA - anchorB).Magnitude();
    b2DistanceJointDef def;
    def.bodyA = rbA->body_;
    def.bodyB = bodyB;
    def.localAnchorA = def.bodyA->GetLocalPoint({anchorA.x, anchorA.y});
    def.localAnchorB = def.bodyB->GetLocalPoint({anchorB.x, anchorB.y});
    def.length = std::max(j->distance, b2_linearSlop);
    def.collideConnected = j->enableCollision;
    if (j->frequency > 0.0f) {
      def.minLength = 0.0f;
      // No upper limit in practice; the float maximum would turn the upper limit's bias into an
      // infinity, and its impulse into NaN on a body without mass (a kinematic end).
      def.maxLength = kNoUpperLength;
      b2LinearStiffness(def.stiffness, def.damping, j->frequency, j->dampingRatio, def.bodyA, def.bodyB);
    } else {
      def.minLength = def.maxLength = def.length;
    }
    j->joint_ = world_->CreateJoint(&def);
  }
}

}  // namespace engine
