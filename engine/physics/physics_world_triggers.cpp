// Trigger reports. Box2D makes no contacts between kinematic and static bodies, and it counts
// polygons 0.01 apart as touching, so reports come from our own exact overlap tests instead, run
// after every physics step on the current shapes: a pair of colliders of different objects, at
// least one a trigger area, touching (rays would hit). Reports go to both objects' behaviours.

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/query_trees.h"
#include "engine/physics/shape_tests.h"

namespace engine {

namespace {

// Walks one tree for shapes whose boxes overlap the query shape's box.
template <class F>
struct BoxQuery {
  const b2DynamicTree* tree;
  F* f;
  bool QueryCallback(int proxyId) {
    (*f)(QueryTrees::ShapeOf(*tree, proxyId));
    return true;
  }
};

template <class F>
void QueryTree(const b2DynamicTree& tree, const b2AABB& box, F& f) {
  BoxQuery<F> q{&tree, &f};
  tree.Query(&q, box);
}

}  // namespace

void PhysicsWorld::AddCandidate(Collider& a, Collider& b) {
  Pair p;
  if (a.id() < b.id()) {
    p = {&a, &b, a.registration_, b.registration_, false};
  } else {
    p = {&b, &a, b.registration_, a.registration_, false};
  }
  p.key = (std::uint64_t{p.a->id()} << 32) | p.b->id();
  candidates_.push_back(p);
}

namespace {
// Makes room for needed entries ahead of a step's lists, twice that when it must grow. The pair
// lists trade buffers every step (found_, live_ and merged_ swap): an exact fit would be outgrown
// again a few steps on, and steady frames would keep allocating while the number of pairs wavers.
template <class Entry>
void Room(std::vector<Entry>& list, std::size_t needed) {
  if (list.capacity() < needed) list.reserve(2 * needed);
}
}  // namespace

void PhysicsWorld::PrefetchPair(const Pair& p) {
  if (p.Ended()) return;
  __builtin_prefetch(&p.a->moved_);
  __builtin_prefetch(&p.b->moved_);
}

void PhysicsWorld::PrefetchPairColliders(const Pair& p) {
  if (p.Ended()) return;
  PrefetchCollider(*p.a);
  PrefetchCollider(*p.b);
}

void PhysicsWorld::PrefetchPairObjects(const Pair& p) {
  if (p.Ended()) return;
  PrefetchObject(&p.a->gameObject(), kObjectHead);
  PrefetchObject(&p.b->gameObject(), kObjectHead);
}

void PhysicsWorld::FindTriggerPairs() {
  candidates_.clear();
  // Pairs of two colliders that have not moved since the last step stand as they were (still in
  // key order). Copied whole, then thinned: quicker than a push of each.
  Room(found_, live_.size());
  found_.assign(live_.begin(), live_.end());
  // Each pair's colliders are a cache miss at 10,000 pairs: ask for them a few pairs ahead.
  const std::size_t pairsAhead = PrefetchLimit(found_.size());
  std::size_t at = 0;
  auto standing = [](const Pair& p) { return !p.Ended() && !p.a->moved_ && !p.b->moved_; };
  for (std::size_t k = 0; k < found_.size(); ++k) {
    if (k + kPrefetchAhead < pairsAhead) PrefetchPair(found_[k + kPrefetchAhead]);
    if (standing(found_[k])) found_[at++] = found_[k];
  }
  found_.resize(at);
  // Every collider that moved (or was rebuilt) searches for its partners: a trigger area searches
  // the trees of the layers it meets, any other collider the tree of all trigger shapes. Pairs of
  // two pieces of level geometry never count.
  const std::size_t n = colliders_.size();
  const std::size_t ahead = PrefetchLimit(n);
  for (std::size_t i = 0; i < n; ++i) {
    // The collider a few ahead, and the shapes of one half as far ahead, whose collider has
    // arrived by now.
    if (i + kPrefetchAhead < ahead) PrefetchCollider(*colliders_[i + kPrefetchAhead]);
    if (i + kPrefetchAhead / 2 < ahead) {
      const Collider& next = *colliders_[i + kPrefetchAhead / 2];
      if (next.moved_ && !next.shapes_.empty()) PrefetchObject(next.shapes_.data(), sizeof(ColliderShape));
    }
    Collider& a = *colliders_[i];
    if (!a.moved_) continue;
    // Registered colliders have their shapes built, and treeFixed_ says what IsStaticGeometry() does.
    const bool aStatic = a.treeFixed_;
    const GameObject* objectA = &a.gameObject();
    for (const ColliderShape& sa : a.shapes_) {
      // A collider on its own body has its box from its last filing, at the place it still has; a
      // rigid body may have moved a little in Box2D without its object seeing it.
      b2AABB box = sa.aabb;
      if (a.rigidbody_ != nullptr) sa.shape->ComputeAABB(&box, *sa.xf, 0);
      // Touching counts, so widen the box by the slop.
      const float slop = WidenByTouchSlop(box);
      auto consider = [&](const ColliderShape& sb) {
        Collider& b = *sb.collider;
        if (&b == &a || &b.gameObject() == objectA) return;
        if (aStatic && b.treeFixed_) return;
        if (!a.treeTrigger_ && !b.treeTrigger_) return;
        if (!LayersCollide(a.treeLayer_, b.treeLayer_)) return;
        if (ShapesTouch(sa, sb, slop)) AddCandidate(a, b);
      };
      // The grids hold the trees' shapes under the trees' boxes: the shapes whose boxes overlap,
      // as a walk of the tree finds them (the order does not matter, the pairs are sorted).
      auto nearOnGrid = [&](const ColliderShape& sb, const b2AABB& b) {
        if (b2TestOverlap(b, box)) consider(sb);
      };
      if (a.treeTrigger_) {
        ForEachLayer(trees_->Occupied() & layerCollides_[a.treeLayer_], [&](int layer) {
          if (!aStatic && trees_->Count(layer, true) > 0 &&
              !trees_->Grid(layer).ForEachInBox(box, [&](const ColliderShape& sb, const b2AABB&) { consider(sb); })) {
            QueryTree(trees_->Tree(layer, true), box, consider);
          }
          if (trees_->Count(layer, false) > 0 && !trees_->Moving(layer).ForEachNear(box, nearOnGrid)) {
            QueryTree(trees_->Tree(layer, false), box, consider);
          }
          return true;
        });
      } else if (trees_->TriggerCount() > 0 && !trees_->TriggerGrid().ForEachNear(box, nearOnGrid)) {
        QueryTree(trees_->Triggers(), box, consider);
      }
    }
    a.moved_ = false;
  }
  // Two colliders that both moved find each other twice. Each pair found has a collider that
  // moved, so none is also a standing pair: sorting the few found and merging them into the
  // standing ones gives the list a sort of all would.
  if (candidates_.empty()) return;
  const auto byKey = [](const Pair& x, const Pair& y) { return x.Key() < y.Key(); };
  const auto sameKey = [](const Pair& x, const Pair& y) { return x.Key() == y.Key(); };
  // Often already in order: colliders search in the order they registered, mostly that of their ids.
  if (!std::is_sorted(candidates_.begin(), candidates_.end(), byKey)) {
    std::sort(candidates_.begin(), candidates_.end(), byKey);
  }
  candidates_.erase(std::unique(candidates_.begin(), candidates_.end(), sameKey), candidates_.end());
  Room(merged_, found_.size() + candidates_.size());
  merged_.resize(found_.size() + candidates_.size());
  std::merge(found_.begin(), found_.end(), candidates_.begin(), candidates_.end(), merged_.begin(), byKey);
  found_.swap(merged_);
}

void PhysicsWorld::DiffPairs() {
  // Both lists are sorted by key: one merge gives enters, stays and exits in a stable order.
  // Reports are written in place: one built aside and copied in stalled on its own fresh bytes.
  const auto report = [this](ReportKind kind, const Pair& pair, std::size_t at = 0) {
    Report& r = reports_.emplace_back();
    r.kind = kind;
    r.pair = pair;
    r.removal = false;
    r.at = static_cast<std::uint32_t>(at);
    return &r;
  };
  bool changed = false;  // a pair began, ended or was dropped
  // A stay that neither object takes is only noted (by its index in the new list), as long as the
  // step's reports start the queue: see DrainReports.
  const bool noteQuiet = reports_.empty();
  const int stay = static_cast<int>(ReportKind::Stay);
  quietStays_.clear();
  Room(quietStays_, found_.size());
  // An object comes to take a kind of report only when a component is added to some object, so
  // with none added since the last step a pair that was quiet then is quiet still (and its objects
  // need not be read).
  const bool quietStands = attachedAtDiff_ == GameObject::ComponentsAttached();
  attachedAtDiff_ = GameObject::ComponentsAttached();
  std::size_t i = 0, j = 0;
  while (i < live_.size() || j < found_.size()) {
    if (i < live_.size() && live_[i].Ended()) {
      ++i;  // its exit, if owed, went out when it ended
      changed = true;
      continue;
    }
    if (j == found_.size() || (i < live_.size() && live_[i].Key() < found_[j].Key())) {
      if (live_[i].entered) report(ReportKind::Exit, live_[i]);
      ++i;
      changed = true;
    } else if (i == live_.size() || found_[j].Key() < live_[i].Key()) {
      report(ReportKind::Enter, found_[j], j);
      ++j;
      changed = true;
    } else {
      const bool entered = live_[i].entered;
      Pair& p = found_[j];
      p.entered = entered;
      p.quiet = entered && noteQuiet &&
                ((live_[i].quiet && quietStands) || (!p.a->gameObject().TakesTriggerReport(stay) &&
                                                     !p.b->gameObject().TakesTriggerReport(stay)));
      if (p.quiet) {
        quietStays_.push_back(static_cast<std::uint32_t>(j));
      } else {
        report(entered ? ReportKind::Stay : ReportKind::Enter, p, j)->pair.entered = entered;
      }
      ++i;
      ++j;
    }
  }
  live_.swap(found_);
  // The same pairs as at the last step: every collider's keys still stand.
  if (!changed) return;
  // Each collider knows its pairs, so one leaving finds them without a search of every pair.
  const std::size_t oldAhead = PrefetchLimit(found_.size());
  for (std::size_t k = 0; k < found_.size(); ++k) {
    if (k + kPrefetchAhead < oldAhead) PrefetchPair(found_[k + kPrefetchAhead]);
    const Pair& p = found_[k];
    if (p.Ended()) continue;
    p.a->pairKeys_.clear();
    p.b->pairKeys_.clear();
  }
  const std::size_t newAhead = PrefetchLimit(live_.size());
  for (std::size_t k = 0; k < live_.size(); ++k) {
    if (k + kPrefetchAhead < newAhead) PrefetchPair(live_[k + kPrefetchAhead]);
    const Pair& p = live_[k];
    p.a->pairKeys_.push_back(p.key);
    p.b->pairKeys_.push_back(p.key);
  }
}

PhysicsWorld::Pair* PhysicsWorld::LivePair(std::uint64_t key) {
  auto at = std::lower_bound(live_.begin(), live_.end(), key, [](const Pair& p, std::uint64_t k) { return p.Key() < k; });
  return at != live_.end() && at->Key() == key ? &*at : nullptr;
}

void PhysicsWorld::EndPairsOf(Collider& c, bool report) {
  // The pairs stay in place, marked ended, so that live_ stays sorted and nothing is moved; the
  // next step drops them.
  for (std::uint64_t key : c.pairKeys_) {
    Pair* at = LivePair(key);
    if (at == nullptr || at->Ended()) continue;
    if (report && at->entered) reports_.push_back({ReportKind::Exit, *at, true});
    at->a = nullptr;
    at->b = nullptr;
  }
  c.pairKeys_.clear();
}

void PhysicsWorld::DrainReports() {
  // Behaviours may disable colliders while receiving reports; their exits join the queue.
  if (dispatching_) return;
  dispatching_ = true;
  std::size_t quiet = 0;
  for (std::size_t i = 0; i < reports_.size(); ++i) {
    // Delivering reads both colliders and both objects: ask for them a few reports ahead (a
    // receiver may take reports off the queue, so the list is read afresh each time).
    const std::size_t ahead = PrefetchLimit(reports_.size());
    if (i + kPrefetchAhead < ahead) PrefetchPairColliders(reports_[i + kPrefetchAhead].pair);
    if (i + kPrefetchAhead / 2 < ahead) PrefetchPairObjects(reports_[i + kPrefetchAhead / 2].pair);
    // The step's quiet stays go at their place in key order among its reports, and before any
    // report queued while they are delivered (those are all exits of colliders leaving).
    if (quiet < quietStays_.size()) {
      const Report& next = reports_[i];
      PassQuietStays(next.removal, next.pair.Key(), quiet);
    }
    const Report report = reports_[i];
    Deliver(report);
  }
  PassQuietStays(true, 0, quiet);
  quietStays_.clear();
  reports_.clear();
  dispatching_ = false;
}

void PhysicsWorld::PassQuietStays(bool all, std::uint64_t beforeKey, std::size_t& next) {
  for (; next < quietStays_.size(); ++next) {
    const Pair& p = live_[quietStays_[next]];
    if (!all && p.Key() >= beforeKey) return;
    // Neither object took stays when the step began: unless a component was added since, a
    // report would reach no one. A pair ended since would have been dropped on delivery.
    if (GameObject::ComponentsAttached() == attachedAtDiff_ || p.Ended()) continue;
    Deliver({ReportKind::Stay, p, false});
  }
}

namespace {
void Send(GameObject& object, Collider& other, int kind) {
  // Components known to ignore the report are passed over (their call would do nothing).
  if (object.IsDestroying() || !object.TakesTriggerReport(kind)) return;
  const auto& components = object.Components();
  // Index loop: a receiver may add components.
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component& c = *components[i];
    if (c.IgnoresTriggerReport(kind) || !c.IsActiveAndEnabled()) continue;
    if (kind == 0) c.OnTriggerEnter(other);
    else if (kind == 1) c.OnTriggerStay(other);
    else c.OnTriggerExit(other);
  }
}
}  // namespace

void PhysicsWorld::Deliver(const Report& report) {
  Collider& a = *report.pair.a;
  Collider& b = *report.pair.b;
  if (!report.removal) {
    // A collider that left (or left and came back) during this dispatch drops its older reports.
    if (a.world_ != this || a.registration_ != report.pair.registrationA) return;
    if (b.world_ != this || b.registration_ != report.pair.registrationB) return;
  }
  const int kind = static_cast<int>(report.kind);
  if (report.kind == ReportKind::Enter) {
    // From now on this pair is owed an exit, however it ends. DiffPairs noted where the pair sits
    // in live_; should the list have changed since (it does not until the next step), a search finds
    // it (keys are unique there).
    const std::uint64_t key = report.pair.Key();
    Pair* at = report.at < live_.size() && live_[report.at].Key() == key ? &live_[report.at] : LivePair(key);
    if (at != nullptr && !at->Ended()) at->entered = true;
  }
  Send(a.gameObject(), b, kind);
  Send(b.gameObject(), a, kind);
}

}  // namespace engine
