// Ray casts and overlap tests against a layer mask. Each walks only the query trees of the layers
// in the mask; none allocates once its scratch buffers are warm.

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/query_trees.h"
#include "engine/physics/shape_tests.h"

namespace engine {

namespace {

struct Ray {
  b2Vec2 origin;
  b2Vec2 dir;  // unit length
  float length = 0.0f;
  b2RayCastInput input;
};

// False for a ray of no length or no direction; those only test the origin. Inlined into the
// casts: built in place, the ray's points are read back without a round trip through memory.
[[gnu::always_inline]] inline bool MakeRay(Vec2 origin, Vec2 direction, float distance, Ray& ray, b2Vec2& p1,
                                           b2Vec2& p2) {
  const float m2 = direction.SqrMagnitude();
  // Most rays come with a unit direction: its length is exactly 1, and so is every quotient below.
  const float m = m2 == 1.0f ? 1.0f : std::sqrt(m2);
  if (!(m > 1e-12f) || !(distance > 0.0f)) return false;
  const b2Vec2 from(origin.x, origin.y);
  const b2Vec2 dir = m2 == 1.0f ? b2Vec2(direction.x, direction.y) : b2Vec2(direction.x / m, direction.y / m);
  const float length = std::min(distance, PhysicsWorld::kMaxRayDistance);
  const b2Vec2 to = from + length * dir;
  // The caller reads the ends from here, not back from the ray it was just given.
  p1 = from;
  p2 = to;
  ray.origin = from;
  ray.dir = dir;
  ray.length = length;
  ray.input.p1 = from;
  ray.input.p2 = to;
  ray.input.maxFraction = 1.0f;
  // Far from the origin of the world a very short ray may round to no length at all.
  return to.x != from.x || to.y != from.y;
}

// How far outside a gathered shape's box a ray still counts as touching it.
constexpr float kNearMargin = 1e-4f;

// The collider's layer is its object's (read here without a call).
bool InMask(const Collider& c, LayerMask mask) { return (mask & LayerBit(c.gameObject().layer())) != 0; }

RaycastHit2D MakeHit(const Ray& ray, Collider* collider, float fraction, b2Vec2 normal) {
  RaycastHit2D hit;
  hit.collider = collider;
  hit.object = &collider->gameObject();
  hit.fraction = fraction;
  hit.distance = fraction * ray.length;
  const b2Vec2 p = ray.origin + hit.distance * ray.dir;
  hit.point = {p.x, p.y};
  hit.normal = {normal.x, normal.y};
  return hit;
}

// The nearest hit along one ray, over as many trees as it is given. Only the nearest collider, its
// fraction and normal are kept; the hit record is made once, at the end.
struct FirstHit {
  const Ray* ray;
  LayerMask mask;
  const b2DynamicTree* tree = nullptr;
  Collider* collider = nullptr;
  b2Vec2 normal{0.0f, 0.0f};
  float best = 1.0f;
  bool inside = false;  // the origin is inside a collider: nothing can be nearer
  // Level geometry never changes layer; other objects may have since their shapes were filed.
  bool checkLayer = true;

  float RayCastCallback(const b2RayCastInput& input, int proxyId) {
    return Visit(QueryTrees::ShapeOf(*tree, proxyId), input);
  }
  [[gnu::always_inline]] float Visit(const ColliderShape& s, const b2RayCastInput& input) {
    if (checkLayer && !InMask(*s.collider, mask)) return -1.0f;
    b2RayCastOutput out;
    if (s.shape->RayCast(&out, input, *s.xf, 0)) return Take(s.collider, out);
    if (StartsInside(*s.shape, *s.xf, ray->origin, ray->dir)) return TakeInside(s.collider);
    return -1.0f;
  }
  // Visit for a box through its copy (ColliderShape::box), with the same answer: the two tests
  // only compute, so the layer is looked at only for a shape the ray meets.
  [[gnu::always_inline]] float VisitBox(const BoxCopy& box, const ColliderShape& s, const b2RayCastInput& input) {
    b2RayCastOutput out;
    if (RayCastBox(box, input, &out)) {
      if (checkLayer && !InMask(*s.collider, mask)) return -1.0f;
      return Take(s.collider, out);
    }
    if (StartsInsideBox(box, ray->origin, ray->dir)) {
      if (checkLayer && !InMask(*s.collider, mask)) return -1.0f;
      return TakeInside(s.collider);
    }
    return -1.0f;
  }
  // The ray meets c nearer than anything so far (as the tree walk's shortened ray says).
  [[gnu::always_inline]] float Take(Collider* c, const b2RayCastOutput& out) {
    best = out.fraction;
    collider = c;
    normal = out.normal;
    return out.fraction;
  }
  // The ray starts inside c: nothing can be nearer.
  [[gnu::always_inline]] float TakeInside(Collider* c) {
    best = 0.0f;
    inside = true;
    collider = c;
    normal = -ray->dir;
    return 0.0f;
  }
  // Field by field: a copy of a whole record costs more than making it in place.
  void Write(RaycastHit2D& hit) const {
    if (collider == nullptr) return;
    hit.collider = collider;
    hit.object = &collider->gameObject();
    hit.fraction = best;
    hit.distance = best * ray->length;
    const b2Vec2 p = ray->origin + hit.distance * ray->dir;
    hit.point = {p.x, p.y};
    hit.normal = {normal.x, normal.y};
  }
};

// Every collider along the ray, keeping the nearest hit of each.
struct AllHits {
  const Ray* ray;
  LayerMask mask;
  std::uint32_t stamp;
  std::vector<RaycastHit2D>* hits;
  const b2DynamicTree* tree = nullptr;

  void Note(Collider* c, float fraction, b2Vec2 normal) {
    if (c->queryMark().stamp != stamp) {
      c->queryMark().stamp = stamp;
      c->queryMark().index = static_cast<int>(hits->size());
      hits->push_back(MakeHit(*ray, c, fraction, normal));
    } else if (fraction < (*hits)[c->queryMark().index].fraction) {
      (*hits)[c->queryMark().index] = MakeHit(*ray, c, fraction, normal);
    }
  }
  float RayCastCallback(const b2RayCastInput& input, int proxyId) {
    const ColliderShape& s = QueryTrees::ShapeOf(*tree, proxyId);
    if (!InMask(*s.collider, mask)) return -1.0f;
    b2RayCastOutput out;
    if (s.shape->RayCast(&out, input, *s.xf, 0)) Note(s.collider, out.fraction, out.normal);
    else if (StartsInside(*s.shape, *s.xf, ray->origin, ray->dir)) Note(s.collider, 0.0f, -ray->dir);
    return input.maxFraction;
  }
};

// Colliders whose shapes pass a test, each once.
template <class Test>
struct Collect {
  LayerMask mask;
  std::uint32_t stamp;
  std::vector<Collider*>* out;
  Test* test;
  const b2DynamicTree* tree = nullptr;
  bool QueryCallback(int proxyId) {
    const ColliderShape& s = QueryTrees::ShapeOf(*tree, proxyId);
    Collider* c = s.collider;
    if (c->queryMark().stamp == stamp || !InMask(*c, mask)) return true;
    if ((*test)(s)) {
      c->queryMark().stamp = stamp;
      out->push_back(c);
    }
    return true;
  }
};

bool ById(const Collider* a, const Collider* b) { return a->id() < b->id(); }

}  // namespace

template <class Query>
void PhysicsWorld::QueryOverlaps(const b2AABB& box, LayerMask mask, Query& query) {
  ForEachLayer(mask & trees_->Occupied(), [&](int layer) {
    for (bool fixed : {true, false}) {
      if (trees_->Count(layer, fixed) == 0) continue;
      query.tree = &trees_->Tree(layer, fixed);
      query.tree->Query(&query, box);
    }
    return true;
  });
}

PhysicsWorld::NearShape PhysicsWorld::NearShape::Of(const ColliderShape& s, const b2AABB& b, bool checkLayer) {
  return {&s, b.lowerBound.x, b.lowerBound.y, b.upperBound.x, b.upperBound.y, checkLayer, false, s.isBox, s.box};
}

void PhysicsWorld::PrepareRays(const Bounds& area, LayerMask mask) {
  EnsureSynced();
  near_.valid = true;
  near_.mask = mask;
  near_.area = area;
  near_.changes = Transform::ChangeCount();
  near_.epoch = shapesEpoch_;
  near_.shapes.clear();
  b2AABB box;
  box.lowerBound = {area.min.x, area.min.y};
  box.upperBound = {area.max.x, area.max.y};
  struct Gather {
    std::vector<NearShape>* out;
    const b2DynamicTree* tree;
    bool checkLayer;
    bool QueryCallback(int proxyId) {
      const ColliderShape& s = QueryTrees::ShapeOf(*tree, proxyId);
      // The tree's (fattened) box holds the shape: good enough to skip it for rays far from it.
      const b2AABB& b = tree->GetFatAABB(proxyId);
      out->push_back(NearShape::Of(s, b, checkLayer));
      return true;
    }
  };
  ForEachLayer(mask & trees_->Occupied(), [&](int layer) {
    for (bool fixed : {true, false}) {
      if (trees_->Count(layer, fixed) == 0) continue;
      const std::size_t before = near_.shapes.size();
      auto note = [&](const ColliderShape& s, const b2AABB& b) {
        near_.shapes.push_back(NearShape::Of(s, b, false));
      };
      bool gathered = false;
      if (fixed) {
        gathered = trees_->Grid(layer).ForEachInBox(box, note);
      } else {
        gathered = trees_->Moving(layer).ForEachNear(box, [&](const ColliderShape& shape, const b2AABB& fat) {
          if (!b2TestOverlap(fat, box)) return;
          // Rays test the shape's own box where that holds it (it is current: EnsureSynced above).
          const b2AABB& b = shape.aabbHoldsShape ? shape.aabb : fat;
          near_.shapes.push_back(NearShape::Of(shape, b, true));
        });
      }
      if (!gathered) {
        Gather g{&near_.shapes, &trees_->Tree(layer, fixed), !fixed};
        g.tree->Query(&g, box);
      }
      if (near_.shapes.size() > before) near_.shapes.back().lastOfTree = true;
    }
    return true;
  });
}

bool PhysicsWorld::RaysMayHit(const Bounds& area, LayerMask mask) {
  EnsureSynced();
  // Room for the rounding of a ray's end as Raycast works it out (a few units in the last place).
  const float reach = std::max(std::max(std::fabs(area.min.x), std::fabs(area.max.x)),
                               std::max(std::fabs(area.min.y), std::fabs(area.max.y)));
  const float slack = 1e-3f + reach * 1e-6f;
  const Vec2 lo{area.min.x - slack, area.min.y - slack};
  const Vec2 hi{area.max.x + slack, area.max.y + slack};
  if (!(std::isfinite(slack) && NearCovers(lo, hi, mask))) return true;
  // Such a ray takes the prepared list and tests there only the shapes its box touches (with the
  // same margin), all of them touching lo..hi as well.
  for (const NearShape& n : near_.shapes) {
    if (lo.x <= n.maxX + kNearMargin && hi.x >= n.minX - kNearMargin && lo.y <= n.maxY + kNearMargin &&
        hi.y >= n.minY - kNearMargin) {
      return true;
    }
  }
  return false;
}

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
  // An endless ray (a distance of infinity) is fine: it stops at kMaxRayDistance.
  RaycastHit2D result;
  if (!(std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(direction.x) && std::isfinite(direction.y) &&
        !std::isnan(distance))) {
    Finite(nullptr, "ray", {origin.x, origin.y, direction.x, direction.y, std::isnan(distance) ? distance : 0.0f});
    return result;
  }
  EnsureSynced();
  Ray ray;
  b2Vec2 p1, p2;
  if (!MakeRay(origin, direction, distance, ray, p1, p2)) {
    result.collider = OverlapPoint(origin, mask);
    if (result.collider != nullptr) result.object = &result.collider->gameObject();
    result.point = origin;
    result.normal = -direction.Normalized();
    return result;
  }
  if (NearCovers({std::min(p1.x, p2.x), std::min(p1.y, p2.y)}, {std::max(p1.x, p2.x), std::max(p1.y, p2.y)}, mask)) {
    // Every shape the tree walks would test overlaps the area, so it is on the list: testing the
    // list in the trees' order, with the trees' rules for shortening the ray, finds the same hit.
    // A shape whose box the ray misses cannot be hit (nor hold the ray's start), so it is passed
    // over; where its own box holds it, that is the box tested (see ColliderShape::aabbHoldsShape).
    // (A search of its own, apart from the tree walk's below, so that it can live in registers.)
    FirstHit cast{&ray, mask};
    bool treeDone = false;
    for (const NearShape& n : near_.shapes) {
      if (!treeDone) {
        // The part of the ray still in play, against the shape's box.
        const b2Vec2 end = p1 + cast.best * (p2 - p1);
        // One test of all four sides (no branch on each).
        const bool touches =
            (std::min(p1.x, end.x) <= n.maxX + kNearMargin) & (std::max(p1.x, end.x) >= n.minX - kNearMargin) &
            (std::min(p1.y, end.y) <= n.maxY + kNearMargin) & (std::max(p1.y, end.y) >= n.minY - kNearMargin);
        if (touches) {
          cast.tree = nullptr;
          cast.checkLayer = n.checkLayer;
          ray.input.maxFraction = cast.best;
          // A box is tested through the copy in the list, touching neither the shape nor its body.
          const float value = n.isBox ? cast.VisitBox(n.box, *n.shape, ray.input) : cast.Visit(*n.shape, ray.input);
          if (cast.inside) break;
          // A hit at the very start ends the walk of that tree.
          if (value == 0.0f) treeDone = true;
        }
      }
      if (n.lastOfTree) treeDone = false;
    }
    cast.Write(result);
    return result;
  }
  FirstHit cast{&ray, mask};
  ForEachLayer(mask & trees_->Occupied(), [&](int layer) {
    for (bool fixed : {true, false}) {
      if (trees_->Count(layer, fixed) == 0) continue;
      cast.checkLayer = !fixed;
      ray.input.maxFraction = cast.best;
      if (fixed) {
        // A short ray looks only at the grid cells it crosses; a hit at its very start ends the
        // layer's static shapes, as it would end the walk of their tree.
        const b2Vec2 end = p1 + cast.best * (p2 - p1);
        constexpr float kMargin = 1e-4f;
        b2AABB segment;
        segment.lowerBound = b2Min(p1, end) - b2Vec2(kMargin, kMargin);
        segment.upperBound = b2Max(p1, end) + b2Vec2(kMargin, kMargin);
        bool ended = false;
        const bool covered = trees_->Grid(layer).ForEachInBox(segment, [&](const ColliderShape& s, const b2AABB&) {
          if (ended) return;
          ray.input.maxFraction = cast.best;
          if (cast.Visit(s, ray.input) == 0.0f) ended = true;
        });
        if (covered) {
          if (cast.inside) return false;
          continue;
        }
      }
      cast.tree = &trees_->Tree(layer, fixed);
      cast.tree->RayCast(&cast, ray.input);
      if (cast.inside) return false;
    }
    return true;
  });
  cast.Write(result);
  return result;
}

int PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                             std::span<RaycastHit2D> results) {
  // An endless ray (a distance of infinity) is fine: it stops at kMaxRayDistance.
  if (!Finite(nullptr, "ray", {origin.x, origin.y, direction.x, direction.y, std::isnan(distance) ? distance : 0.0f})) return 0;
  EnsureSynced();
  Ray ray;
  b2Vec2 p1, p2;
  if (!MakeRay(origin, direction, distance, ray, p1, p2)) {
    if (results.empty()) return 0;
    RaycastHit2D hit = Raycast(origin, direction, 0.0f, mask);
    if (!hit) return 0;
    results[0] = hit;
    return 1;
  }
  hitScratch_.clear();
  AllHits cast{&ray, mask, ++queryStamp_, &hitScratch_};
  ForEachLayer(mask & trees_->Occupied(), [&](int layer) {
    for (bool fixed : {true, false}) {
      if (trees_->Count(layer, fixed) == 0) continue;
      cast.tree = &trees_->Tree(layer, fixed);
      cast.tree->RayCast(&cast, ray.input);
    }
    return true;
  });
  std::sort(hitScratch_.begin(), hitScratch_.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id() < b.collider->id();
  });
  const std::size_t n = std::min(results.size(), hitScratch_.size());
  std::copy_n(hitScratch_.begin(), n, results.begin());
  return static_cast<int>(n);
}

int PhysicsWorld::CollectOverlaps(int shapeKind, Vec2 center, Vec2 size, float angle, LayerMask mask,
                                  std::span<Collider*> results) {
  if (!Finite(nullptr, "query area", {center.x, center.y, size.x, size.y, angle})) return 0;
  EnsureSynced();
  colliderScratch_.clear();
  const b2Transform identity(b2Vec2_zero, b2Rot(0.0f));
  const b2Vec2 c(center.x, center.y);
  b2AABB box;
  if (shapeKind == 0) {
    // A point: inside or on the surface.
    box.lowerBound = box.upperBound = c;
    auto test = [&c](const ColliderShape& s) { return ContainsPoint(*s.shape, *s.xf, c); };
    Collect<decltype(test)> q{mask, ++queryStamp_, &colliderScratch_, &test};
    QueryOverlaps(box, mask, q);
  } else if (shapeKind == 1) {
    b2CircleShape circle;
    circle.m_p = c;
    circle.m_radius = std::max(size.x, 0.0f);
    circle.ComputeAABB(&box, identity, 0);
    const float slop = WidenByTouchSlop(box);
    auto test = [&](const ColliderShape& s) { return ShapesTouch(circle, identity, *s.shape, *s.xf, slop); };
    Collect<decltype(test)> q{mask, ++queryStamp_, &colliderScratch_, &test};
    QueryOverlaps(box, mask, q);
  } else {
    b2PolygonShape rect;
    rect.SetAsBox(std::max(size.x * 0.5f, 1e-6f), std::max(size.y * 0.5f, 1e-6f), c, angle * kDegToRad);
    rect.ComputeAABB(&box, identity, 0);
    const float slop = WidenByTouchSlop(box);
    auto test = [&](const ColliderShape& s) { return ShapesTouch(rect, identity, *s.shape, *s.xf, slop); };
    Collect<decltype(test)> q{mask, ++queryStamp_, &colliderScratch_, &test};
    QueryOverlaps(box, mask, q);
  }
  std::sort(colliderScratch_.begin(), colliderScratch_.end(), ById);
  const std::size_t n = std::min(results.size(), colliderScratch_.size());
  std::copy_n(colliderScratch_.begin(), n, results.begin());
  return static_cast<int>(colliderScratch_.size());
}

Collider* PhysicsWorld::OverlapPoint(Vec2 point, LayerMask mask) {
  Collider* first = nullptr;
  return CollectOverlaps(0, point, {}, 0.0f, mask, {&first, 1}) > 0 ? first : nullptr;
}

Collider* PhysicsWorld::OverlapCircle(Vec2 center, float radius, LayerMask mask) {
  Collider* first = nullptr;
  return CollectOverlaps(1, center, {radius, radius}, 0.0f, mask, {&first, 1}) > 0 ? first : nullptr;
}

int PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, LayerMask mask, std::span<Collider*> results) {
  return std::min<int>(CollectOverlaps(1, center, {radius, radius}, 0.0f, mask, results), static_cast<int>(results.size()));
}

Collider* PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, float angle, LayerMask mask) {
  Collider* first = nullptr;
  return CollectOverlaps(2, center, size, angle, mask, {&first, 1}) > 0 ? first : nullptr;
}

int PhysicsWorld::OverlapBoxAll(Vec2 center, Vec2 size, float angle, LayerMask mask, std::span<Collider*> results) {
  return std::min<int>(CollectOverlaps(2, center, size, angle, mask, results), static_cast<int>(results.size()));
}

}  // namespace engine
