#pragma once
// Exact tests on Box2D shapes, without the 0.01 skin Box2D gives polygons for its solver: these
// agree with ray casts at contact distance (touching counts, any gap wider than float noise does
// not).

#include <algorithm>

#include <box2d/b2_collision.h>
#include <box2d/b2_shape.h>

#include "engine/physics/box_copy.h"

namespace engine {

struct ColliderShape;

// Distance below which two shapes count as touching: float noise only. Near the world's origin
// that is kTouchSlop; further out the floats themselves are further apart (at x = 145 the next
// float is 1.5e-5 away), so the slop grows with the distance from the origin, to eight
// to sixteen float steps there. Far less than Box2D's 0.01 skin either way.
constexpr float kTouchSlop = 1e-5f;
constexpr float kTouchSlopPerUnit = 1.0f / 1048576.0f;  // 2^-20
// The slop for shapes whose boxes reach no further from the origin than reach in x or y.
inline float TouchSlop(float reach) { return std::max(kTouchSlop, reach * kTouchSlopPerUnit); }
// Widens box by the slop around it, to look for shapes touching it, and returns that slop.
float WidenByTouchSlop(b2AABB& box);

// True when p lies inside the shape, or on its surface with dir pointing into it: where a ray
// from p along dir starts inside (Box2D reports no hit there).
bool StartsInside(const b2Shape& shape, const b2Transform& xf, b2Vec2 p, b2Vec2 dir);
// True when p lies inside the shape or on its surface.
bool ContainsPoint(const b2Shape& shape, const b2Transform& xf, b2Vec2 p);
// True when the two shapes overlap or are no further than slop apart.
bool ShapesTouch(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb, float slop);
// The same for two shapes of registered colliders at their bodies' places. A copied box
// (ColliderShape::isBox) lends its corners from the copy, which are the Box2D polygon's to the bit,
// so the test reads no Box2D shape for it (at 10,000 characters each such read is a cache miss).
// Two unturned boxes are compared side by side, without Box2D's distance search.
bool ShapesTouch(const ColliderShape& a, const ColliderShape& b, float slop);

}  // namespace engine
